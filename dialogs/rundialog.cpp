// The dialogs themselves are not in this version yet: the runner knows the
// program's dialog ids and shows nothing for them; any other id is reported.
#include "dialogs/rundialog.h"

void RunDialog(USHORT idDlg, HWND hwndOwner) {
    (void)hwndOwner;
    switch (idDlg) {
        case 100: // About
        case 200: // Options
        case 503: // Help
        case 600: // Active Shapes
            return;
        default:
            WinMessageBox(HWND_DESKTOP, HWND_DESKTOP, "Bad Dialog Proc", "PM ZELK!", 0,
                          MB_OK | MB_ICONEXCLAMATION);
            return;
    }
}
