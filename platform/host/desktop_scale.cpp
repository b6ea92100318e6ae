/*
 * Works out the whole-number scale an X11 desktop asks for. X11DesktopScale collects the two
 * inputs, the display's resource text and GDK_SCALE, and DesktopScale decides from them alone,
 * without touching the display. An unusable GDK_SCALE falls through to the resources, and what
 * those cannot settle gives 1.
 */
#include "platform/host/desktop_scale.h"

#include <X11/Xlib.h>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <string>

namespace pm::host {

namespace {

constexpr int kMaxScale = 8;
constexpr int kDpiStep = 96;

// A whole number from the start of `text` (after blanks), or -1.
int WholeNumber(std::string_view text, bool wholly) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    int n = -1;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    if (ec != std::errc() || (wholly && end != text.data() + text.size())) {
        return -1;
    }
    return n;
}

} // namespace

int DesktopScale(const char* gdkScale, std::string_view resources) {
    if (gdkScale && *gdkScale) {
        const int n = WholeNumber(gdkScale, true);
        if (n >= 1 && n <= kMaxScale) {
            return n;
        }
    }
    while (!resources.empty()) {
        const std::size_t end = resources.find('\n');
        const std::string_view line = resources.substr(0, end);
        // Moved past this line before it is looked at, so that `continue` makes progress; a last
        // line without a newline leaves nothing and ends the loop.
        resources = end == std::string_view::npos ? std::string_view() : resources.substr(end + 1);
        constexpr std::string_view kName = "Xft.dpi:";
        if (line.substr(0, kName.size()) != kName) {
            continue;
        }
        // Xft.dpi may be fractional (192.5): its whole part counts.
        const int dpi = WholeNumber(line.substr(kName.size()), false);
        if (dpi >= 2 * kDpiStep) {
            // 240 dpi gives 240 / 96 = 2; 960 gives 10, held to 8.
            return std::min(dpi / kDpiStep, kMaxScale);
        }
        // The first Xft.dpi line decides, even when its value is unreadable (-1).
        return 1;
    }
    return 1;
}

int X11DesktopScale() {
    std::string resources;
    if (Display* d = XOpenDisplay(nullptr)) {
        if (const char* r = XResourceManagerString(d)) {
            // Copied because Xlib owns the string and frees it when the display is closed.
            resources = r;
        }
        XCloseDisplay(d);
    }
    return DesktopScale(std::getenv("GDK_SCALE"), resources);
}

} // namespace pm::host
