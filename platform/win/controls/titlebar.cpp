// The title bar (WC_TITLEBAR): the frame's text on the title colour of an
// active or inactive frame; a press drags the frame, a double click
// maximises or restores a frame that has a maximise button.
#include "platform/win/controls/control.h"
#include "platform/win/frame.h"

namespace pm::win {

MRESULT TitleBarProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
        case WM_PAINT: {
            HPS hps = WinBeginPaint(hwnd, 0, nullptr);
            RECTL r;
            WinQueryWindowRect(hwnd, &r);
            const bool active = IsActiveFrame(FrameOf(hwnd));
            WinFillRect(hps, &r, active ? SYSCLR_ACTIVETITLE : SYSCLR_INACTIVETITLE);
            char title[256];
            WinQueryWindowText(FrameOf(hwnd), sizeof title, title);
            WinDrawText(hps, -1, title, &r,
                        active ? SYSCLR_ACTIVETITLETEXT : SYSCLR_INACTIVETITLETEXT, 0,
                        DT_CENTER | DT_VCENTER | DT_MNEMONIC);
            WinEndPaint(hps);
            return nullptr;
        }
        case WM_BUTTON1DOWN:
            WinSendMsg(FrameOf(hwnd), WM_TRACKFRAME, MPFROMLONG(TF_MOVE), nullptr);
            return MRFROMLONG(TRUE);
        case WM_BUTTON1DBLCLK: {
            SWP s;
            WinQueryWindowPos(FrameOf(hwnd), &s);
            auto fd = ControlState<FrameData>(FrameOf(hwnd));
            if (fd && (fd->fcf & FCF_MAXBUTTON)) {
                WinSendMsg(FrameOf(hwnd), WM_SYSCOMMAND,
                           MPFROMSHORT((s.fs & SWP_MAXIMIZE) ? SC_RESTORE : SC_MAXIMIZE), nullptr);
            }
            return MRFROMLONG(TRUE);
        }
        default:
            return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

} // namespace pm::win
