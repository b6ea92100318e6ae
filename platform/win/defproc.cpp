// What a window does with a message its procedure passes on.
//
// Keys and system commands that nobody handled travel up to the owner (or,
// without one, the parent), so that a frame sees what its client did not
// want; the mouse wheel travels up to the parent, the window around the
// pointer. WM_CLOSE posts WM_QUIT to the window's queue.
#include "platform/win/internal.h"

using namespace pm;
using namespace pm::win;

namespace {

HWND Upward(HWND hwnd) {
    HWND up = WinQueryWindow(hwnd, QW_OWNER);
    if (!up) {
        up = WinQueryWindow(hwnd, QW_PARENT);
    }
    System* sys = Current();
    if (!sys || !up) {
        return 0;
    }
    auto lock = LockSystem(*sys);
    return up == sys->desktop->hwnd || up == sys->objectWindow->hwnd ? 0 : up;
}

// The parent, unless that is the desktop or the object window.
HWND ParentUp(HWND hwnd) {
    const HWND up = WinQueryWindow(hwnd, QW_PARENT);
    System* sys = Current();
    if (!sys || !up) {
        return 0;
    }
    auto lock = LockSystem(*sys);
    return up == sys->desktop->hwnd || up == sys->objectWindow->hwnd ? 0 : up;
}

} // namespace

MRESULT WinDefWindowProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
        case WM_PAINT: {
            HPS hps = WinBeginPaint(hwnd, 0, nullptr);
            WinEndPaint(hps);
            return nullptr;
        }
        case WM_HITTEST:
            return MRFROMLONG(static_cast<ULONG>(WinIsWindowEnabled(hwnd) ? HT_NORMAL : HT_ERROR));
        case WM_WINDOWPOSCHANGED: {
            const SWP* now = static_cast<const SWP*>(mp1);
            const SWP* was = static_cast<const SWP*>(mp2);
            if (!now || !was) {
                return nullptr;
            }
            if (now->fs & SWP_SIZE) {
                WinSendMsg(
                    hwnd, WM_SIZE,
                    MPFROM2SHORT(static_cast<USHORT>(was->cx), static_cast<USHORT>(was->cy)),
                    MPFROM2SHORT(static_cast<USHORT>(now->cx), static_cast<USHORT>(now->cy)));
            }
            if (now->fs & SWP_MOVE) {
                WinSendMsg(hwnd, WM_MOVE, nullptr, nullptr);
            }
            if (now->fs & (SWP_SHOW | SWP_HIDE)) {
                WinSendMsg(hwnd, WM_SHOW, MPFROMSHORT((now->fs & SWP_SHOW) ? TRUE : FALSE),
                           nullptr);
            }
            return nullptr;
        }
        case WM_CLOSE:
            WinPostMsg(hwnd, WM_QUIT, nullptr, nullptr);
            return nullptr;
        case WM_MOUSEWHEEL: {
            const HWND parent = ParentUp(hwnd);
            if (!parent) {
                return nullptr;
            }
            POINTL p{SHORT1FROMMP_SIGNED(mp1), SHORT2FROMMP_SIGNED(mp1)};
            WinMapWindowPoints(hwnd, parent, &p, 1);
            return WinSendMsg(
                parent, msg, MPFROM2SHORT(static_cast<USHORT>(p.x), static_cast<USHORT>(p.y)), mp2);
        }
        case WM_CHAR:
        case WM_SYSCOMMAND:
            if (HWND up = Upward(hwnd)) {
                return WinSendMsg(up, msg, mp1, mp2);
            }
            return nullptr;
        case WM_QUERYTRACKINFO:
        case WM_TRACKFRAME:
        case WM_ERASEBACKGROUND:
        case WM_ADJUSTWINDOWPOS:
        default:
            return nullptr;
    }
}
