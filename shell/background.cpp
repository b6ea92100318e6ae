// Background Mode is not in this version yet: the switch answers FALSE (and
// the caller reports it), the frame subclass passes every message on except
// that an interactive move or size pauses the drawing, and the desktop
// colour is never changed. The placement is computed already, since the
// start-up and the client's WM_SYSVALUECHANGED keep it up to date.
#include "shell/background.h"

#include "core/settings.h"
#include "shell/app.h"
#include "shell/paintthread.h"

HWND hwndPopupMenu = 0;
USHORT fInSysColorChange = 0;
SWP swpBackground{};
SWP swpRestore{};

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

BOOL SetBackgroundMode(HWND hwndClient, BOOL fEnter) {
    (void)hwndClient;
    (void)fEnter;
    return FALSE;
}

BOOL ApplyDesktopColor(HWND hwndClient) {
    (void)hwndClient;
    return FALSE;
}

BOOL ChangeDesktopColor(HWND hwndClient, BOOL fApply) {
    fInSysColorChange = 1;
    return fApply ? ApplyDesktopColor(hwndClient) : TRUE;
}

void KeepFrameAtBottom(void) {
    if (WinQueryWindow(HWND_DESKTOP, QW_BOTTOM, FALSE) != hwndFrame) {
        WinSetMultWindowPos(hab, &swpBackground, 1);
    }
}

MRESULT FRAMESUBWNDPROC(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_TRACKFRAME) {
        // The frame in progress is finished first; nothing moves during the
        // drag.
        DosSemSet(&semPause);
        MRESULT mr = pfnOldFrameProc(hwnd, msg, mp1, mp2);
        if (!SETTINGS.fPaused) {
            DosSemClear(&semPause);
        }
        return mr;
    }
    return pfnOldFrameProc(hwnd, msg, mp1, mp2);
}
