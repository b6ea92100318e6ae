// The Help dialog: the 28 help lines of the string table in a list box.
#include "dialogs/dialogs.h"

MRESULT HELPDLGPROC(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
        case WM_INITDLG: {
            const HWND hwndList = WinWindowFromID(hwnd, IDC_HELPLIST);
            CenterDialog(hwnd, WinQueryWindow(hwnd, QW_OWNER, FALSE));
            for (USHORT id = IDS_HELPFIRST; id <= IDS_HELPLAST; ++id) {
                CHAR szLine[256];
                WinLoadString(dlgenv.hab, 0, id, sizeof szLine, szLine);
                WinSendMsg(hwndList, LM_INSERTITEM, MPFROMSHORT(LIT_END), MPFROMP(szLine));
            }
            PlaceCornerIcon(hwnd);
            return MRFROMLONG(FALSE);
        }
        case WM_COMMAND: // Ok, Enter and Escape alike
            WinDismissDlg(hwnd, TRUE);
            return nullptr;
        default:
            return WinDefDlgProc(hwnd, msg, mp1, mp2);
    }
}
