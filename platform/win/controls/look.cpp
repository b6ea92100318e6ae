/*
 * Paints edges, focus dots and arrows entirely out of filled boxes, and finds the window a control
 * reports to and a window's text. The drawing functions keep no state; y grows upward, and a
 * rectangle's right and top bounds lie just outside it. Both lookups read the window inside
 * WithWindow.
 */
#include "platform/win/controls/look.h"

#include <algorithm>

namespace pm::win {

void DrawSunkenEdge(HPS hps, const RECTL& r) {
    FillBox(hps, r.xLeft, r.yTop - 1, r.xRight, r.yTop, SYSCLR_BUTTONDARK);
    FillBox(hps, r.xLeft, r.yBottom, r.xLeft + 1, r.yTop, SYSCLR_BUTTONDARK);
    // The light strips stop short of the dark ones, so the bottom left and top right corners stay
    // dark.
    FillBox(hps, r.xLeft + 1, r.yBottom, r.xRight, r.yBottom + 1, SYSCLR_BUTTONLIGHT);
    FillBox(hps, r.xRight - 1, r.yBottom + 1, r.xRight, r.yTop - 1, SYSCLR_BUTTONLIGHT);
}

void DrawFocusDots(HPS hps, const RECTL& r) {
    for (LONG x = r.xLeft; x < r.xRight; x += 2) {
        FillBox(hps, x, r.yBottom, x + 1, r.yBottom + 1, SYSCLR_WINDOWTEXT);
        FillBox(hps, x, r.yTop - 1, x + 1, r.yTop, SYSCLR_WINDOWTEXT);
    }
    // Starts two pels up because the bottom row already has its corner dot, and stops below the
    // top row.
    for (LONG y = r.yBottom + 2; y < r.yTop - 1; y += 2) {
        FillBox(hps, r.xLeft, y, r.xLeft + 1, y + 1, SYSCLR_WINDOWTEXT);
        FillBox(hps, r.xRight - 1, y, r.xRight, y + 1, SYSCLR_WINDOWTEXT);
    }
}

void DrawArrow(HPS hps, const RECTL& r, ArrowWay way, LONG color) {
    const LONG cx = r.xRight - r.xLeft;
    const LONG cy = r.yTop - r.yBottom;
    const bool across = way == ArrowWay::Left || way == ArrowWay::Right;
    // A triangle of `depth` rows, each two pels shorter than the one before:
    // its base at most two thirds of the side it stands on.
    const LONG depth =
        std::max<LONG>(1, across ? std::min(cy / 3, cx * 2 / 5) : std::min(cx / 3, cy * 2 / 5));
    const LONG xMid = r.xLeft + cx / 2;
    const LONG yMid = r.yBottom + cy / 2;
    for (LONG i = 0; i < depth; ++i) {
        // With a 16 by 16 box, depth is 5: the base row has half 4, so 9 pels, and the tip half 0,
        // one pel.
        const LONG half = depth - 1 - i; // the row's half length, the base row first
        switch (way) {
            case ArrowWay::Up: {
                // The base lies lowest and later rows climb to the tip.
                const LONG y = yMid - depth / 2 + i;
                FillBox(hps, xMid - half, y, xMid + half + 1, y + 1, color);
                break;
            }
            case ArrowWay::Down: {
                const LONG y = yMid + depth / 2 - i;
                FillBox(hps, xMid - half, y, xMid + half + 1, y + 1, color);
                break;
            }
            case ArrowWay::Right: {
                const LONG x = xMid - depth / 2 + i;
                FillBox(hps, x, yMid - half, x + 1, yMid + half + 1, color);
                break;
            }
            case ArrowWay::Left: {
                const LONG x = xMid + depth / 2 - i;
                FillBox(hps, x, yMid - half, x + 1, yMid + half + 1, color);
                break;
            }
        }
    }
}

HWND NotifyTarget(HWND hwnd) {
    HWND to = WinQueryWindow(hwnd, QW_OWNER);
    // An owner handle that no longer names a window counts as no owner.
    if (!to || !WinIsWindow(0, to)) {
        to = WinQueryWindow(hwnd, QW_PARENT);
    }
    if (!to) {
        return 0;
    }
    return WithWindow(to, HWND(0), [&](System& sys, Window& w) {
        return &w == sys.desktop || &w == sys.objectWindow ? HWND(0) : to;
    });
}

std::string WindowText(HWND hwnd) {
    // The lambda returns by value, so the caller gets its own copy.
    return WithWindow(hwnd, std::string(), [](System&, Window& w) { return w.text; });
}

} // namespace pm::win
