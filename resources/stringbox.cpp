#include "resources/stringbox.h"

BOOL StringBox(HAB hab, PCSZ pszCaption, USHORT idString) {
    CHAR szText[80];
    WinLoadString(hab, 0, idString, sizeof szText, szText);
    // Parent and owner are the desktop, so the box shows whichever window
    // is up.
    const USHORT r =
        WinMessageBox(HWND_DESKTOP, HWND_DESKTOP, szText, pszCaption, 0, MB_OKCANCEL | MB_ICONHAND);
    return r == MBID_OK ? TRUE : FALSE;
}
