// A small memory bitmap with its device context and presentation space, and
// pictures of its pels as text, top row first, for pixel-exact tests.
#pragma once

#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/gpi/bitmap.h"
#include "platform/gpi/gpi.h"

namespace gpitest {

using Picture = std::vector<std::string>;

// '.' white, '#' black, 'r' red, 'g' green, 'b' blue, 'y' yellow, 'd' dark
// green; anything else '?'.
inline char PelChar(std::uint32_t pel) {
    static const std::map<std::uint32_t, char> legend = {
        {0xFFFFFF, '.'}, {0x000000, '#'}, {0xFF0000, 'r'}, {0x00FF00, 'g'},
        {0x0000FF, 'b'}, {0xFFFF00, 'y'}, {0x008000, 'd'},
    };
    auto it = legend.find(pel & 0x00FFFFFF);
    return it == legend.end() ? '?' : it->second;
}

inline Picture PictureOf(const pm::PixelView& v, pm::Rect r) {
    r = r.Intersect(v.Bounds());
    Picture p;
    for (int y = r.y1 - 1; y >= r.y0; --y) {
        std::string row;
        for (int x = r.x0; x < r.x1; ++x) {
            row += PelChar(v.At(x, y));
        }
        p.push_back(row);
    }
    return p;
}

inline Picture PictureOf(const pm::PixelView& v) {
    return PictureOf(v, v.Bounds());
}

inline std::string Show(const Picture& p) {
    std::string s = "\n";
    for (const std::string& row : p) {
        s += row + "\n";
    }
    return s;
}

#define EXPECT_PICTURE(actual, expected)                                                           \
    EXPECT_EQ(::gpitest::Show(actual), ::gpitest::Show(expected))

// A memory device context, a presentation space in pels (or arbitrary units
// on a page of the caller's) and a selected bitmap, cleared to white.
class MemoryCanvas {
  public:
    explicit MemoryCanvas(int cx = 16, int cy = 16, USHORT bits = 24, ULONG units = PU_PELS,
                          SIZEL page = {0, 0}) {
        hdc = DevOpenDC(0, OD_MEMORY, "*", 0, nullptr, 0);
        SIZEL size = page.cx == 0 ? SIZEL{cx, cy} : page;
        hps = GpiCreatePS(0, hdc, &size, units | GPIT_MICRO | GPIA_ASSOC);
        BITMAPINFOHEADER bmp{12, static_cast<USHORT>(cx), static_cast<USHORT>(cy), 1, bits};
        hbm = GpiCreateBitmap(hps, &bmp, 0, nullptr, nullptr);
        EXPECT_NE(hdc, 0u);
        EXPECT_NE(hps, 0u);
        EXPECT_NE(hbm, 0u);
        EXPECT_EQ(GpiSetBitmap(hps, hbm), 0u);
        Clear(bits == 1 ? CLR_FALSE : CLR_WHITE);
    }
    ~MemoryCanvas() {
        GpiSetBitmap(hps, 0);
        GpiDeleteBitmap(hbm);
        GpiDestroyPS(hps);
        DevCloseDC(hdc);
    }
    MemoryCanvas(const MemoryCanvas&) = delete;
    MemoryCanvas& operator=(const MemoryCanvas&) = delete;

    pm::PixelView View() const { return pm::gpi::FindBitmap(hbm)->View(); }
    std::uint32_t At(int x, int y) const { return View().At(x, y) & 0x00FFFFFF; }
    Picture Pic() const { return PictureOf(View()); }
    Picture Pic(pm::Rect r) const { return PictureOf(View(), r); }
    void Clear(LONG color) {
        RECTL all{0, 0, View().width, View().height};
        WinFillRect(hps, &all, color);
    }

    HDC hdc = 0;
    HPS hps = 0;
    HBITMAP hbm = 0;
};

} // namespace gpitest
