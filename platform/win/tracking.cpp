// Interactive move and size of a frame. The whole drag runs inside
// WM_TRACKFRAME: the frame captures the pointer and runs the modal loop, in
// which the pointer's moves place the frame live; releasing button 1
// ends the drag, Escape puts the frame back where it was. The limits come from
// WM_QUERYTRACKINFO, sent to the frame first.
#include <algorithm>

#include "platform/win/dialog/modal.h"
#include "platform/win/frame.h"

namespace pm::win {

BOOL TrackFrame(HWND hwndFrame, ULONG flTrack) {
    System* sys = Current();
    auto fd = ControlState<FrameData>(hwndFrame);
    if (!sys || !fd || fd->tracking || !(flTrack & TF_MOVE)) {
        return FALSE;
    }
    TRACKINFO ti{};
    WinSendMsg(hwndFrame, WM_QUERYTRACKINFO, MPFROMLONG(flTrack), &ti);
    const RECTL start = ti.rclTrack;
    POINTL anchor;
    WinQueryPointerPos(HWND_DESKTOP, &anchor);

    bool moved = false;
    bool cancelled = false;
    auto place = [&](POINTL p) {
        const LONG dx = p.x - anchor.x;
        const LONG dy = p.y - anchor.y;
        RECTL r = start;
        if ((flTrack & TF_MOVE) == TF_MOVE) {
            WinOffsetRect(0, &r, dx, dy);
        } else {
            if (flTrack & TF_LEFT) {
                r.xLeft = std::clamp(start.xLeft + dx, start.xRight - ti.ptlMaxTrackSize.x,
                                     start.xRight - ti.ptlMinTrackSize.x);
            }
            if (flTrack & TF_RIGHT) {
                r.xRight = std::clamp(start.xRight + dx, start.xLeft + ti.ptlMinTrackSize.x,
                                      start.xLeft + ti.ptlMaxTrackSize.x);
            }
            if (flTrack & TF_BOTTOM) {
                r.yBottom = std::clamp(start.yBottom + dy, start.yTop - ti.ptlMaxTrackSize.y,
                                       start.yTop - ti.ptlMinTrackSize.y);
            }
            if (flTrack & TF_TOP) {
                r.yTop = std::clamp(start.yTop + dy, start.yBottom + ti.ptlMinTrackSize.y,
                                    start.yBottom + ti.ptlMaxTrackSize.y);
            }
        }
        SWP now;
        WinQueryWindowPos(hwndFrame, &now);
        if (now.x != r.xLeft || now.y != r.yBottom || now.cx != r.xRight - r.xLeft ||
            now.cy != r.yTop - r.yBottom) {
            WinSetWindowPos(hwndFrame, 0, r.xLeft, r.yBottom, r.xRight - r.xLeft,
                            r.yTop - r.yBottom, SWP_MOVE | SWP_SIZE);
            moved = true;
        }
    };

    {
        auto lock = LockSystem(*sys);
        if (!CurrentQueue(*sys)) {
            return FALSE;
        }
        fd->tracking = true;
    }
    ModalLoop loop([&](const QMSG& m) {
        if (m.msg == WM_MOUSEMOVE) {
            place(m.ptl);
            return true;
        }
        if (m.msg == WM_BUTTON1UP) {
            place(m.ptl);
            loop.End();
            return true;
        }
        if (m.msg == WM_CHAR) {
            if (SHORT2FROMMP(m.mp2) == VK_ESC && !(SHORT1FROMMP(m.mp1) & KC_KEYUP)) {
                cancelled = true;
                loop.End();
            }
            return true;
        }
        return m.msg >= WM_BUTTON1DOWN && m.msg <= WM_BUTTON3DBLCLK;
    });
    WinSetCapture(HWND_DESKTOP, hwndFrame);
    loop.Run(); // a WM_QUIT is passed on to the outer loop
    WinSetCapture(HWND_DESKTOP, 0);
    {
        auto lock = LockSystem(*sys);
        fd->tracking = false;
    }
    if (cancelled && moved) {
        WinSetWindowPos(hwndFrame, 0, start.xLeft, start.yBottom, start.xRight - start.xLeft,
                        start.yTop - start.yBottom, SWP_MOVE | SWP_SIZE);
    }
    return cancelled ? FALSE : TRUE;
}

} // namespace pm::win
