// The system menu button of a frame: a press opens the system menu, a double
// click closes the frame.
#include "platform/win/controls/control.h"
#include "platform/win/frame.h"

namespace pm::win {

MRESULT SysMenuProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
        case WM_PAINT: {
            HPS hps = WinBeginPaint(hwnd, 0, nullptr);
            RECTL r;
            WinQueryWindowRect(hwnd, &r);
            DrawRaisedBox(hps, r, SYSCLR_BUTTONMIDDLE);
            const LONG w = r.xRight, h = r.yTop;
            FillBox(hps, w / 4, h / 2 - 1, w - w / 4, h / 2 + 2, SYSCLR_BUTTONDARK);
            WinEndPaint(hps);
            return nullptr;
        }
        case WM_BUTTON1DOWN:
            OpenSystemMenu(FrameOf(hwnd), hwnd);
            return MRFROMLONG(TRUE);
        case WM_BUTTON1DBLCLK:
            WinPostMsg(FrameOf(hwnd), WM_SYSCOMMAND, MPFROMSHORT(SC_CLOSE), MPFROM2SHORT(0, TRUE));
            return MRFROMLONG(TRUE);
        default:
            return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

} // namespace pm::win
