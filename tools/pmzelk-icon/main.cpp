// pmzelk-icon: draws the program's icon resource at a size of the desktop's
// icon themes into a PNG file, its background transparent. The build runs it
// for the installed icons, so they always show the icon the program shows.
//
//   pmzelk-icon SIZE FILE.png
//
// The icon is scaled by repeating its pels (nearest pel), so its outlines
// stay sharp; sizes that are no whole multiple of the icon repeat some rows
// and columns once more than others.
#include <charconv>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "platform/gpi/colors.h"
#include "platform/gpi/png.h"
#include "resources/resources.h"

namespace {

constexpr int kMinSize = 16;
constexpr int kMaxSize = 1024;
constexpr std::uint32_t kOpaque = 0xFF000000u;

int Usage(const char* pszWhy) {
    std::fprintf(stderr, "pmzelk-icon: %s\nusage: pmzelk-icon SIZE FILE.png (SIZE %d to %d)\n",
                 pszWhy, kMinSize, kMaxSize);
    return 2;
}

// The pel of the icon at (x, y) of an n × n picture, top row first.
std::uint32_t IconPel(const ICONDATA& icon, int n, int x, int y) {
    const int sx = x * icon.cx / n;
    const int sy = y * icon.cy / n;
    const char* pszRow = icon.apszRows[sy];
    if (!pszRow || static_cast<int>(std::strlen(pszRow)) <= sx || pszRow[sx] == 0) {
        return 0;
    }
    const char* pKey = std::strchr(icon.pszKeys, pszRow[sx]);
    std::uint32_t rgb = 0;
    if (!pKey || !pm::gpi::ResolveColor(icon.alColors[pKey - icon.pszKeys],
                                        pm::gpi::ColorRole::Foreground, rgb)) {
        return 0; // any other character is transparent
    }
    return kOpaque | rgb;
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc != 3) {
        return Usage("a size and a file name are needed");
    }
    const std::string_view svSize = argv[1];
    int n = 0;
    const auto [p, ec] = std::from_chars(svSize.data(), svSize.data() + svSize.size(), n);
    if (ec != std::errc() || p != svSize.data() + svSize.size() || n < kMinSize || n > kMaxSize) {
        return Usage("the size is not a whole number in range");
    }
    pm::PixelBuffer picture(n, n);
    const pm::PixelView view = picture.View();
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            view.At(x, n - 1 - y) = IconPel(iconZelk, n, x, y); // the view's rows go up
        }
    }
    if (!pm::gpi::WritePngWithAlpha(argv[2], view)) {
        std::fprintf(stderr, "pmzelk-icon: cannot write '%s'\n", argv[2]);
        return 1;
    }
    return 0;
}
