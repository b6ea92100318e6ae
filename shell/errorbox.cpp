#include "shell/app.h"

BOOL ErrorBox(USHORT idString) {
    CHAR szText[80];
    WinLoadString(hab, 0, idString, sizeof szText, szText);
    // Parent and owner are the desktop; before the title is loaded the
    // caption is null and the platform's default caption shows.
    const USHORT r =
        WinMessageBox(HWND_DESKTOP, HWND_DESKTOP, szText, pszTitle, 0, MB_OKCANCEL | MB_ICONHAND);
    return r == MBID_OK ? TRUE : FALSE;
}
