// The layout routines of every dialog, and what the program hands the
// dialogs.
#include "core/arith.h"
#include "dialogs/dialogs.h"

DLGENV dlgenv = {0, 0, nullptr, 0, 0};

// All in 16-bit signed arithmetic, as the screen coordinates of the time
// were. The margins are crossed on purpose: one average character width at
// the top, one em height at the right.
void CenterDialog(HWND hwndDlg, HWND hwndOwner) {
    const SHORT cxScreen = TruncShort(WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN));
    const SHORT cyScreen = TruncShort(WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN));
    SWP swpOwner{};
    SWP swpDlg{};
    WinQueryWindowPos(hwndOwner, &swpOwner);
    WinQueryWindowPos(hwndDlg, &swpDlg);
    const SHORT cxDlg = TruncShort(swpDlg.cx);
    const SHORT cyDlg = TruncShort(swpDlg.cy);

    SHORT x = TruncShort(TruncShort(swpOwner.cx - cxDlg) / 2 + swpOwner.x);
    SHORT y = TruncShort(TruncShort(swpOwner.cy - cyDlg) / 2 + swpOwner.y);
    if (x < 0) {
        x = TruncShort(-x);
    }
    if (y < 0) {
        y = TruncShort(-y);
    }
    SHORT over = TruncShort(y + cyDlg - cyScreen);
    if (over > 0) {
        y = TruncShort(y - (dlgenv.cxAveChar + over));
    }
    over = TruncShort(x + cxDlg - cxScreen);
    if (over > 0) {
        x = TruncShort(x - (dlgenv.cyEm + over));
    }

    swpDlg.hwnd = hwndDlg;
    swpDlg.x = x;
    swpDlg.y = y;
    swpDlg.fs = SWP_MOVE;
    WinSetMultWindowPos(dlgenv.hab, &swpDlg, 1);
}

void PlaceCornerIcon(HWND hwndDlg) {
    SWP swpDlg{};
    SWP swpIcon{};
    const HWND hwndIcon = WinWindowFromID(hwndDlg, IDC_CORNERICON);
    WinQueryWindowPos(hwndDlg, &swpDlg);
    if (!WinQueryWindowPos(hwndIcon, &swpIcon)) {
        return;
    }
    swpIcon.hwnd = hwndIcon;
    swpIcon.x = swpDlg.cx - dlgenv.cxAveChar - swpIcon.cx;
    swpIcon.y = swpDlg.cy - dlgenv.cyEm / 2 - swpIcon.cy;
    swpIcon.fs = SWP_MOVE;
    WinSetMultWindowPos(dlgenv.hab, &swpIcon, 1);
}
