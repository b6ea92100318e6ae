// Background Mode: the frame stretched so that its sizing border, title bar
// and menu bar lie just outside the screen, held at the bottom of the z-order,
// never activated, transparent to the mouse unless Shift or button 1 or 2 is
// held, out of the switch list, with pop-up menu 60 in place of the menu bar
// and the desktop in the window's background colour.
//
// Our choices where the behaviour is left open:
// - A switch that stops part-way never leaves the program half switched
//   (for instance with the client hidden, or in the mode without a pop-up menu
//   to leave it by). Entering puts back what it had done, so the program
//   stays a normal window, shown and usable. Leaving, once the shell's windows
//   are known, goes through to the end: without a switch entry when the
//   switch list refuses one (as start-up goes on after 706), and without
//   the colour's restore when the pop-up menu has gone, since a window held
//   in the background is not one the user can get back. Either way
//   SETTINGS.fBackground is then set to the mode in force (Background exactly
//   while hwndPopupMenu is nonzero), so that the frame subclass and the
//   client never act on a mode the window is not in, whoever called the
//   switch. The caller still reports the failure (711).
// - In a host window of its own the mode moves the screen onto the real
//   desktop's wallpaper (SV_HOSTWALLPAPER) after the restore placement is
//   saved and before the frame is placed, so that it covers the new
//   screen; leaving moves it back before the frame gets its old placement.
//   The screen keeps its pels where they still fit (the picture is then
//   cleared as every switch clears it).
// - The pop-up menu's window ULONG starts out holding the desktop colour in
//   force when the menu is made, so that leaving after a failed
//   ApplyDesktopColor puts back the colour the desktop already had.
#include "shell/background.h"

#include "core/settings.h"
#include "shell/app.h"
#include "shell/commands.h"
#include "shell/hostmode.h"
#include "shell/paintthread.h"

HWND hwndPopupMenu = 0;
USHORT fInSysColorChange = 0;
SWP swpBackground{};
SWP swpRestore{};

namespace {

constexpr USHORT ID_POPUPMENU = 60;

// The window words of the pop-up menu: the desktop colour to restore.
constexpr LONG QWL_SAVEDCOLOR = 0;

void ShowClientAgain(HWND hwndClient) {
    WinInvalidateRect(hwndClient, nullptr, FALSE);
    WinShowWindow(hwndClient, TRUE);
}

// What every failure ends with: the mode in force becomes the recorded one.
BOOL Stopped(HWND hwndClient) {
    SETTINGS.fBackground = hwndPopupMenu ? 1 : 0;
    ShowClientAgain(hwndClient);
    return FALSE;
}

void PlaceFrame(SWP* pswp, ULONG fs) {
    pswp->fs = fs;
    WinSetMultWindowPos(hab, pswp, 1);
}

// The host window back from the wallpaper, with the screen of its size,
// before the frame takes its old placement there.
void LeaveWallpaper(void) {
    if (WinQuerySysValue(HWND_DESKTOP, SV_HOSTWALLPAPER)) {
        WinSetSysValue(HWND_DESKTOP, SV_HOSTWALLPAPER, FALSE);
    }
}

BOOL EnterBackground(HWND hwndClient) {
    WinQueryWindowPos(hwndFrame, &swpRestore);
    if ((swpRestore.fs & SWP_HIDE) || swpRestore.cx == 0 || swpRestore.cy == 0 || !fInitialized) {
        DefaultRestorePos(&swpRestore);
    }
    const bool fWasShown = WinIsWindowVisible(hwndFrame);
    // A host window of its own moves the screen onto the real desktop's
    // wallpaper when it can (it says why when it cannot, and the mode then
    // stays in the window); the frame covers the screen there.
    if (usHostMode == HOSTMODE_WINDOW && WinSetSysValue(HWND_DESKTOP, SV_HOSTWALLPAPER, TRUE)) {
        CalcBackgroundPos(hwndFrame);
    }
    PlaceFrame(&swpBackground, SWP_SIZE | SWP_MOVE | SWP_ZORDER | SWP_SHOW);
    swpBackground.fs = SWP_ZORDER;
    WinRemoveSwitchEntry(hswitch);

    hwndPopupMenu = LoadBackgroundMenu(hwndClient);
    if (!hwndPopupMenu) {
        // Back to the window as it was: placement, visibility, switch entry.
        SETTINGS.fBackground = 0; // lets the frame take its old placement
        LeaveWallpaper();
        PlaceFrame(&swpRestore, SWP_SIZE | SWP_MOVE | SWP_ZORDER);
        if (!fWasShown) {
            WinShowWindow(hwndFrame, FALSE);
        }
        hswitch = WinAddSwitchEntry(&swctl);
        return Stopped(hwndClient);
    }
    WinSetActiveWindow(HWND_DESKTOP, hwndShellMain);
    ChangeDesktopColor(hwndClient, TRUE);
    ShowClientAgain(hwndClient);
    return TRUE;
}

BOOL LeaveBackground(HWND hwndClient) {
    hswitch = WinAddSwitchEntry(&swctl);
    const BOOL fWhole = hswitch && hwndPopupMenu;
    LeaveWallpaper();
    PlaceFrame(&swpRestore, SWP_SIZE | SWP_MOVE | SWP_ZORDER);
    if (hwndPopupMenu) {
        ChangeDesktopColor(hwndClient, FALSE);
        WinDestroyWindow(hwndPopupMenu);
        hwndPopupMenu = 0;
    }
    WinSetActiveWindow(HWND_DESKTOP, hwndFrame);
    if (!fWhole) {
        return Stopped(hwndClient);
    }
    ShowClientAgain(hwndClient);
    return TRUE;
}

} // namespace

BOOL CalcBackgroundPos(HWND hwndFrame) {
    const LONG cxB = WinQuerySysValue(HWND_DESKTOP, SV_CXSIZEBORDER);
    const LONG cyB = WinQuerySysValue(HWND_DESKTOP, SV_CYSIZEBORDER);
    const LONG cyBars =
        WinQuerySysValue(HWND_DESKTOP, SV_CYMENU) + WinQuerySysValue(HWND_DESKTOP, SV_CYTITLEBAR);
    swpBackground.x = -cxB;
    swpBackground.y = -cyB;
    swpBackground.cx = WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN) + 2 * cxB;
    swpBackground.cy = WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN) + 2 * cyB + cyBars + 1;
    swpBackground.fs = SWP_ZORDER;
    swpBackground.hwndInsertBehind = HWND_BOTTOM;
    swpBackground.hwnd = hwndFrame;
    return TRUE;
}

void DefaultRestorePos(PSWP pswp) {
    // Six times the truncated eighth: a little under three quarters of the
    // screen when its size is not a multiple of 8.
    pswp->x = WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN) / 8;
    pswp->y = WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN) / 8;
    pswp->cx = 6 * pswp->x;
    pswp->cy = 6 * pswp->y;
    pswp->hwndInsertBehind = HWND_TOP;
    pswp->fs = SWP_SIZE | SWP_MOVE | SWP_ZORDER | SWP_SHOW;
}

BOOL SetBackgroundMode(HWND hwndClient, BOOL fEnter) {
    DoCommand(hwndClient, IDM_CLEARWINDOW);
    WinShowWindow(hwndClient, FALSE);
    if (!hwndShellTasks || !hwndShellMain) {
        ErrorBox(714);
        return Stopped(hwndClient); // nothing else was done yet
    }
    return fEnter ? EnterBackground(hwndClient) : LeaveBackground(hwndClient);
}

BOOL ApplyDesktopColor(HWND hwndClient) {
    HPS hps = WinGetPS(hwndClient);
    if (!hps) {
        ErrorBox(703);
        return FALSE;
    }
    const LONG lOld = WinQuerySysColor(HWND_DESKTOP, SYSCLR_BACKGROUND, 0);
    LONG lRgb = 0;
    const LONG lColor = SETTINGS.lBackgroundColor;
    if (lColor == CLR_WHITE) {
        lRgb = 0x00FFFFFF;
    } else if (lColor == CLR_BLACK) {
        lRgb = 0x00000000;
    } else {
        GpiQueryLogColorTable(hps, 0, lColor, 1, &lRgb);
    }
    WinSetSysColors(HWND_DESKTOP, LCOL_PURECOLOR, LCOLF_CONSECRGB, SYSCLR_BACKGROUND, 1, &lRgb);
    WinReleasePS(hps);
    WinSetWindowULong(hwndPopupMenu, QWL_SAVEDCOLOR, static_cast<ULONG>(lOld));
    return TRUE;
}

BOOL ChangeDesktopColor(HWND hwndClient, BOOL fApply) {
    fInSysColorChange = 1;
    if (fApply) {
        return ApplyDesktopColor(hwndClient);
    }
    LONG lSaved = static_cast<LONG>(WinQueryWindowULong(hwndPopupMenu, QWL_SAVEDCOLOR));
    return WinSetSysColors(HWND_DESKTOP, LCOL_PURECOLOR, LCOLF_CONSECRGB, SYSCLR_BACKGROUND, 1,
                           &lSaved);
}

HWND LoadBackgroundMenu(HWND hwndClient) {
    HWND hwndMenu = WinLoadMenu(hwndClient, 0, ID_POPUPMENU);
    if (!hwndMenu) {
        return 0;
    }
    WinSetOwner(hwndMenu, hwndClient);
    WinSetParent(hwndMenu, HWND_DESKTOP, FALSE);
    WinSendMsg(hwndMenu, MM_SETITEMATTR, MPFROM2SHORT(IDM_PAUSE, TRUE),
               MPFROM2SHORT(MIA_CHECKED, SETTINGS.fPaused ? MIA_CHECKED : 0));
    if (BackgroundOnly()) {
        WinSendMsg(hwndMenu, MM_SETITEMATTR, MPFROM2SHORT(IDM_BACKGROUND, TRUE),
                   MPFROM2SHORT(MIA_DISABLED, MIA_DISABLED));
    }
    WinSetWindowULong(hwndMenu, QWL_SAVEDCOLOR,
                      static_cast<ULONG>(WinQuerySysColor(HWND_DESKTOP, SYSCLR_BACKGROUND, 0)));
    return hwndMenu;
}

void KeepFrameAtBottom(void) {
    if (WinQueryWindow(HWND_DESKTOP, QW_BOTTOM, FALSE) != hwndFrame) {
        WinSetMultWindowPos(hab, &swpBackground, 1);
    }
}

MRESULT FRAMESUBWNDPROC(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
        case WM_ADJUSTWINDOWPOS:
            if (SETTINGS.fBackground) {
                SWP* pswp = static_cast<SWP*>(mp1);
                pswp->hwndInsertBehind = HWND_BOTTOM;
                pswp->fs = (pswp->fs & ~SWP_ACTIVATE) | SWP_ZORDER;
                if (pswp->fs & (SWP_MOVE | SWP_SIZE)) {
                    pswp->x = swpBackground.x;
                    pswp->y = swpBackground.y;
                    pswp->cx = swpBackground.cx;
                    pswp->cy = swpBackground.cy;
                }
            }
            return pfnOldFrameProc(hwnd, msg, mp1, mp2);
        case WM_HITTEST:
            if (SETTINGS.fBackground && !(WinGetKeyState(HWND_DESKTOP, VK_BUTTON1) & 0x8000) &&
                !(WinGetKeyState(HWND_DESKTOP, VK_BUTTON2) & 0x8000) &&
                !(WinGetKeyState(HWND_DESKTOP, VK_SHIFT) & 0x8000)) {
                return MRFROMLONG(static_cast<ULONG>(HT_TRANSPARENT));
            }
            return pfnOldFrameProc(hwnd, msg, mp1, mp2);
        case WM_TRACKFRAME: {
            // The frame in progress is finished first; nothing moves during
            // the drag.
            DosSemSet(&semPause);
            MRESULT mr = pfnOldFrameProc(hwnd, msg, mp1, mp2);
            if (!SETTINGS.fPaused) {
                DosSemClear(&semPause);
            }
            return mr;
        }
        case WM_QUERYTRACKINFO: {
            MRESULT mr = pfnOldFrameProc(hwnd, msg, mp1, mp2);
            if (TRACKINFO* pti = static_cast<TRACKINFO*>(mp2)) {
                pti->ptlMaxTrackSize.x = swpBackground.cx;
                pti->ptlMaxTrackSize.y = swpBackground.cy;
            }
            return mr;
        }
        default:
            return pfnOldFrameProc(hwnd, msg, mp1, mp2);
    }
}
