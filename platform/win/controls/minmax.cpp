// The minimise and maximise buttons of a frame, side by side in one window.
// Glyphs, ours: minimise a small bar low in the button, maximise one large
// window with a thick title edge, and on a maximised frame restore, two
// windows one in front of the other.
#include <algorithm>

#include "platform/win/controls/control.h"
#include "platform/win/frame.h"

namespace pm::win {

MRESULT MinMaxProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    auto buttons = [&](bool& hasMin, bool& hasMax) {
        auto fd = ControlState<FrameData>(FrameOf(hwnd));
        hasMin = fd && (fd->fcf & FCF_MINBUTTON);
        hasMax = fd && (fd->fcf & FCF_MAXBUTTON);
    };
    switch (msg) {
        case WM_PAINT: {
            HPS hps = WinBeginPaint(hwnd, 0, nullptr);
            RECTL r;
            WinQueryWindowRect(hwnd, &r);
            bool hasMin, hasMax;
            buttons(hasMin, hasMax);
            SWP s;
            WinQueryWindowPos(FrameOf(hwnd), &s);
            const LONG n = (hasMin ? 1 : 0) + (hasMax ? 1 : 0);
            const LONG bw = n ? r.xRight / n : 0;
            LONG x = 0;
            if (hasMin) {
                RECTL b{x, 0, x + bw, r.yTop};
                DrawRaisedBox(hps, b, SYSCLR_BUTTONMIDDLE);
                FillBox(hps, x + bw / 2 - 2, r.yTop / 3, x + bw / 2 + 2, r.yTop / 3 + 3,
                        SYSCLR_BUTTONDARK);
                x += bw;
            }
            if (hasMax) {
                RECTL b{x, 0, x + bw, r.yTop};
                DrawRaisedBox(hps, b, SYSCLR_BUTTONMIDDLE);
                const LONG h = r.yTop;
                if (s.fs & SWP_MAXIMIZE) {
                    // Restore: a window in front of another, up and to the right.
                    const LONG d = std::max<LONG>(2, bw / 7);
                    RECTL back{x + bw / 4 + d, h / 4 + d, x + bw - bw / 4, h - h / 4};
                    RECTL front{x + bw / 4, h / 4, x + bw - bw / 4 - d, h - h / 4 - d};
                    WinDrawBorder(hps, &back, 1, 1, SYSCLR_BUTTONDARK, 0, DB_STANDARD);
                    WinFillRect(hps, &front, SYSCLR_BUTTONMIDDLE);
                    WinDrawBorder(hps, &front, 1, 2, SYSCLR_BUTTONDARK, 0, DB_STANDARD);
                } else {
                    // Maximise: one large window with its title bar.
                    RECTL g{x + bw / 4, h / 4, x + bw - bw / 4, h - h / 4};
                    WinDrawBorder(hps, &g, 1, 1, SYSCLR_BUTTONDARK, 0, DB_STANDARD);
                    FillBox(hps, g.xLeft, g.yTop - 3, g.xRight, g.yTop, SYSCLR_BUTTONDARK);
                }
            }
            WinEndPaint(hps);
            return nullptr;
        }
        case WM_BUTTON1DOWN: {
            RECTL r;
            WinQueryWindowRect(hwnd, &r);
            bool hasMin, hasMax;
            buttons(hasMin, hasMax);
            const LONG n = (hasMin ? 1 : 0) + (hasMax ? 1 : 0);
            const LONG x = SHORT1FROMMP_SIGNED(mp1);
            const bool onMin = hasMin && (!hasMax || x < r.xRight / n);
            SWP s;
            WinQueryWindowPos(FrameOf(hwnd), &s);
            USHORT cmd = onMin ? SC_MINIMIZE : ((s.fs & SWP_MAXIMIZE) ? SC_RESTORE : SC_MAXIMIZE);
            WinPostMsg(FrameOf(hwnd), WM_SYSCOMMAND, MPFROMSHORT(cmd), MPFROM2SHORT(0, TRUE));
            return MRFROMLONG(TRUE);
        }
        default:
            return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

} // namespace pm::win
