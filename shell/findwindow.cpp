// Finding a top-level window by its title, for the single-instance check and
// the shell's windows.
#include "shell/app.h"

int CompareTitle(PCSZ pszPattern, PCSZ pszText) {
    // Compare from the start; stop at the first difference, or right after
    // an agreeing position where either text ends next. The titles match when
    // the last characters compared are equal.
    int i = 0;
    for (;;) {
        if (pszPattern[i] != pszText[i]) {
            return 1;
        }
        if (pszPattern[i] == 0) {
            return 1; // both empty
        }
        if (pszPattern[i + 1] == 0 || pszText[i + 1] == 0) {
            return 0;
        }
        ++i;
    }
}

HWND FindTopWindow(PCSZ pszText) {
    HWND hwndFound = 0;
    HENUM henum = WinBeginEnumWindows(HWND_DESKTOP);
    HWND hwnd;
    while ((hwnd = WinGetNextWindow(henum)) != 0) {
        WinLockWindow(hwnd, FALSE);
        if (!hwndFound) {
            CHAR szText[80];
            WinQueryWindowText(hwnd, sizeof szText, szText);
            if (CompareTitle(pszText, szText) == 0) {
                hwndFound = hwnd;
            }
        }
    }
    WinEndEnumWindows(henum);
    return hwndFound;
}
