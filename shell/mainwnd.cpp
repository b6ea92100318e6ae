// Everything the user does to the program's window arrives here; commands go
// on to DoCommand.
#include "shell/mainwnd.h"

#include "core/settings.h"
#include "render/surfaces.h"
#include "shell/app.h"
#include "shell/background.h"
#include "shell/commands.h"
#include "shell/paintthread.h"

namespace {

// A click on the background (Background Mode only) sends the task list away.
MRESULT BackgroundClick(void) {
    // Activation moves to the shell's main window only if the task list is the active window; any
    // other click changes nothing. The null result keeps the click from the default procedure in
    // both cases.
    if ((usDosVersion & 0xFF) > 10 && WinQueryActiveWindow(HWND_DESKTOP) == hwndShellTasks) {
        WinSetActiveWindow(HWND_DESKTOP, hwndShellMain);
    }
    return nullptr;
}

MRESULT PopupMenu(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (!WinIsWindow(hab, hwndPopupMenu)) {
        ErrorBox(710);
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
    // In Background Mode the borders lie just outside the screen, so the click's client
    // coordinates serve as desktop coordinates. They are taken as signed, and y grows upwards: a
    // click at (200, 300) with a menu height of 20 puts the menu's lower left corner at (200,
    // 320). Without SWP_SIZE the two zeros are ignored.
    WinSetWindowPos(hwndPopupMenu, HWND_TOP, SHORT1FROMMP_SIGNED(mp1),
                    SHORT2FROMMP_SIGNED(mp1) + WinQuerySysValue(HWND_DESKTOP, SV_CYMENU), 0, 0,
                    SWP_MOVE | SWP_SHOW);
    // Posted, so that menu mode starts only after the handling of this button press has returned.
    WinPostMsg(hwndPopupMenu, MM_STARTMENUMODE, MPFROM2SHORT(TRUE, FALSE), nullptr);
    return nullptr;
}

MRESULT MinMax(const SWP* pswp) {
    if (pswp->fs & SWP_MINIMIZE) {
        // The user's own pause has to be saved before the next line overwrites it. A running
        // program saves 0 and is started again by the restore; one already paused saves 1, and the
        // restore leaves it paused.
        fPausedBeforeMinimize = static_cast<USHORT>(SETTINGS.fPaused);
        SETTINGS.fPaused = 1;
        DosSemSet(&semPause);
    }
    if (!fPausedBeforeMinimize && (pswp->fs & (SWP_RESTORE | SWP_MAXIMIZE))) {
        DosSemClear(&semPause);
        SETTINGS.fPaused = 0;
        fPausedBeforeMinimize = 0;
    }
    return nullptr;
}

// WM_SYSVALUECHANGED names the first and last value that changed.
BOOL IsScreenSize(LONG lFirst, LONG lLast) {
    // Tests whether two ranges overlap, so a change that spans many values and merely includes the
    // screen's width or height counts too. It relies on SV_CXSCREEN not being greater than
    // SV_CYSCREEN.
    return lFirst <= SV_CYSCREEN && lLast >= SV_CXSCREEN;
}

} // namespace

MRESULT MAINWNDPROC(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
        case WM_COMMAND:
            if (!DoCommand(hwnd, SHORT1FROMMP(mp1))) {
                return WinDefWindowProc(hwnd, msg, mp1, mp2);
            }
            return nullptr;
        case WM_HELP:
            DoCommand(hwnd, IDM_HELP);
            return nullptr;
        case WM_PAINT:
            PaintClient();
            return nullptr;
        case WM_TIMER:
            AutoRestartTick(hwnd, SHORT1FROMMP(mp1));
            return nullptr;
        case WM_CLOSE:
            WinPostMsg(hwnd, WM_QUIT, nullptr, nullptr);
            return nullptr;
        case WM_SYSCOLORCHANGE:
            // The flag stops a loop: if applying the colour raises this message again, the inner
            // one finds the flag set, skips the call and clears the flag.
            if (hwndPopupMenu && !fInSysColorChange) {
                fInSysColorChange = 1;
                ApplyDesktopColor(hwnd);
            }
            fInSysColorChange = 0;
            return nullptr;
        case WM_SYSVALUECHANGED:
            // The bitmap first, so that a resize of the client that follows
            // clears all of it.
            if (SETTINGS.fMemPig && IsScreenSize(LONGFROMMP(mp1), LONGFROMMP(mp2)) &&
                ResizeMemPig()) {
                WinInvalidateRect(hwnd, nullptr, FALSE);
            }
            CalcBackgroundPos(hwndFrame);
            if (SETTINGS.fBackground) {
                // New border or bar sizes wait for the frame's next move or
                // size; a new screen size (the host window resized) is
                // followed at once, or the picture would no longer cover the
                // screen.
                const LONG svFirst = LONGFROMMP(mp1);
                const LONG svLast = LONGFROMMP(mp2);
                if (svFirst <= SV_CYSCREEN && svLast >= SV_CXSCREEN) {
                    // Move and size are asked for in this one call only.
                    swpBackground.fs = SWP_MOVE | SWP_SIZE | SWP_ZORDER;
                }
                WinSetMultWindowPos(hab, &swpBackground, 1);
                // Back to the stacking order alone, so that a later use of the structure does not
                // move or size the frame by itself.
                swpBackground.fs = SWP_ZORDER;
            }
            return nullptr;
        case WM_MINMAXFRAME:
            return MinMax(static_cast<const SWP*>(mp1));
        case WM_ERASEBACKGROUND:
            // This message also serves as the occasion to put the frame back at the bottom. The
            // FALSE result tells the system not to erase the client, so the picture stays until it
            // is drawn over.
            if (SETTINGS.fBackground) {
                KeepFrameAtBottom();
            }
            return MRFROMLONG(FALSE);
        case WM_WINDOWPOSCHANGED: {
            const SWP* pswp = static_cast<const SWP*>(mp1);
            // Sizes that arrive before start-up is complete are passed over, and so are plain
            // moves, which leave the viewport valid.
            if (fInitialized && pswp && (pswp->fs & SWP_SIZE)) {
                // The paint thread must stand between frames while the viewport changes.
                // SuspendPainting releases semDraw again before it returns, so the lock is free
                // for the work inside the bracket. A failed reset is reported, but the clearing
                // and the resume still follow.
                SuspendPainting();
                if (!ResetViewport(pswp->cx, pswp->cy)) {
                    ErrorBox(709);
                }
                DoCommand(hwnd, IDM_CLEARWINDOW);
                ResumePainting();
            }
            return nullptr;
        }
        case WM_BUTTON1DOWN:
        case WM_BUTTON1UP:
        case WM_BUTTON2UP:
        case WM_BUTTON2DBLCLK:
        case WM_BUTTON3UP:
        case WM_BUTTON3DBLCLK:
            if (!SETTINGS.fBackground) {
                return WinDefWindowProc(hwnd, msg, mp1, mp2);
            }
            return BackgroundClick();
        case WM_BUTTON1DBLCLK:
            DoCommand(hwnd, IDM_BACKGROUND);
            // Read after the command, so this is the new mode: on entering, the double click ends
            // here; on leaving, it goes on to the default procedure.
            if (SETTINGS.fBackground) {
                return nullptr;
            }
            return WinDefWindowProc(hwnd, msg, mp1, mp2);
        case WM_BUTTON2DOWN:
            if (!SETTINGS.fBackground) {
                return WinDefWindowProc(hwnd, msg, mp1, mp2);
            }
            return PopupMenu(hwnd, msg, mp1, mp2);
        case WM_CHAR:
            // The second half of mp2 is the virtual key. Esc closes the pop-up menu only in
            // Background Mode; otherwise it gets the default handling like other keys.
            if (SETTINGS.fBackground && SHORT2FROMMP(mp2) == VK_ESC && hwndPopupMenu) {
                WinSendMsg(hwndPopupMenu, MM_ENDMENUMODE, MPFROM2SHORT(TRUE, TRUE), nullptr);
                return nullptr;
            }
            return WinDefWindowProc(hwnd, msg, mp1, mp2);
        default:
            return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}
