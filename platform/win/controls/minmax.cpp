// The minimise and maximise buttons of a frame, side by side in one window.
#include "platform/win/controls/control.h"
#include "platform/win/frame.h"

namespace pm::win {

MRESULT MinMaxProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    // Asked afresh for each paint and click, so a change of the frame's flags takes effect at
    // once. A frame without FrameData counts as having neither button.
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
            // The buttons share the width equally; the test avoids dividing by zero when there are
            // none.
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
                RECTL g{x + bw / 4, r.yTop / 4, x + bw - bw / 4, r.yTop - r.yTop / 4};
                if (s.fs & SWP_MAXIMIZE) {
                    // A smaller box marks a maximised frame, whose button restores: on a button 20
                    // by 20 it spans 6 to 14 instead of 5 to 15.
                    g = {x + bw / 3, r.yTop / 3, x + bw - bw / 3, r.yTop - r.yTop / 3};
                }
                WinDrawBorder(hps, &g, 1, 2, SYSCLR_BUTTONDARK, 0, DB_STANDARD);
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
            // A lone button takes the whole window. With both, n is 2: in a window 40 wide, x = 12
            // minimises and x = 25 maximises or restores.
            const bool onMin = hasMin && (!hasMax || x < r.xRight / n);
            SWP s;
            WinQueryWindowPos(FrameOf(hwnd), &s);
            USHORT cmd = onMin ? SC_MINIMIZE : ((s.fs & SWP_MAXIMIZE) ? SC_RESTORE : SC_MAXIMIZE);
            // Posted, so this procedure returns before the frame acts on the command. TRUE marks
            // the command as coming from the pointer.
            WinPostMsg(FrameOf(hwnd), WM_SYSCOMMAND, MPFROMSHORT(cmd), MPFROM2SHORT(0, TRUE));
            return MRFROMLONG(TRUE);
        }
        default:
            return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

} // namespace pm::win
