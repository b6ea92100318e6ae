// The Help dialog: the 28 help lines of the string table in a list box,
// scrolled by its scroll bar, the wheel and the keys.
#include <climits>

#include "dialogs/dialogs.h"

// The list is no tab stop and Ok keeps the focus, so the dialog takes the
// arrows, the page keys, Home and End to scroll the list.
static BOOL ScrollHelpByKey(HWND hwndList, MPARAM mp1, MPARAM mp2) {
    const USHORT fsKey = SHORT1FROMMP(mp1);
    if (!(fsKey & KC_VIRTUALKEY) || (fsKey & (KC_CTRL | KC_ALT))) {
        return FALSE;
    }
    USHORT usCmd;
    switch (SHORT2FROMMP(mp2)) {
        case VK_DOWN:
            usCmd = SB_LINEDOWN;
            break;
        case VK_UP:
            usCmd = SB_LINEUP;
            break;
        case VK_PAGEDOWN:
            usCmd = SB_PAGEDOWN;
            break;
        case VK_PAGEUP:
            usCmd = SB_PAGEUP;
            break;
        case VK_HOME:
        case VK_END:
            usCmd = SB_SLIDERPOSITION;
            break;
        default:
            return FALSE;
    }
    if (!(fsKey & KC_KEYUP)) {
        // End asks for the last line at the top; the list stops at its last page.
        const SHORT sTo = SHORT2FROMMP(mp2) == VK_END ? SHRT_MAX : 0;
        WinSendMsg(hwndList, WM_VSCROLL, MPFROMSHORT(LIST_SCROLLBARID),
                   MPFROM2SHORT(static_cast<USHORT>(sTo), usCmd));
    }
    return TRUE;
}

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
        case WM_CHAR:
            if (ScrollHelpByKey(WinWindowFromID(hwnd, IDC_HELPLIST), mp1, mp2)) {
                return MRFROMLONG(TRUE);
            }
            return WinDefDlgProc(hwnd, msg, mp1, mp2);
        case WM_COMMAND: // Ok, Enter and Escape alike
            WinDismissDlg(hwnd, TRUE);
            return nullptr;
        default:
            return WinDefDlgProc(hwnd, msg, mp1, mp2);
    }
}
