// The dialog runner and the layout routines of every dialog.
//
// The runner suspends the paint thread with the shell's bracket (semDraw
// taken first, so the thread never stops inside a frame) and releases
// semDraw before the dialog starts, since the Memory Pig switch of the
// Options dialog takes it again.
#include "dialogs/rundialog.h"

#include "core/arith.h"
#include "dialogs/options.h"
#include "dialogs/shapes.h"
#include "shell/app.h"
#include "shell/paintthread.h"

namespace {

PFNWP DialogProcOf(USHORT idDlg) {
    switch (idDlg) {
        case IDD_ABOUT:
            return ABOUTDLGPROC;
        case IDD_OPTIONS:
            return OPTIONSDLGPROC;
        case IDD_HELP:
            return HELPDLGPROC;
        case IDD_SHAPES:
            return SHAPEDLGPROC;
        default:
            return nullptr;
    }
}

} // namespace

void RunDialog(USHORT idDlg, HWND hwndOwner) {
    const PFNWP pfnDlgProc = DialogProcOf(idDlg);
    if (!pfnDlgProc) {
        WinMessageBox(HWND_DESKTOP, HWND_DESKTOP, "Bad Dialog Proc", "PM ZELK!", 0,
                      MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    SuspendPainting();
    fInDialog = 1;
    const ULONG ulResult = WinDlgBox(HWND_DESKTOP, hwndOwner, pfnDlgProc, 0, idDlg, nullptr);
    if (ulResult == DID_ERROR) {
        ErrorBox(703);
    }
    fInDialog = 0;
    ResumePainting();
}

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
        y = TruncShort(y - (cxAveChar + over));
    }
    over = TruncShort(x + cxDlg - cxScreen);
    if (over > 0) {
        x = TruncShort(x - (cyEm + over));
    }

    swpDlg.hwnd = hwndDlg;
    swpDlg.x = x;
    swpDlg.y = y;
    swpDlg.fs = SWP_MOVE;
    WinSetMultWindowPos(hab, &swpDlg, 1);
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
    swpIcon.x = swpDlg.cx - cxAveChar - swpIcon.cx;
    swpIcon.y = swpDlg.cy - cyEm / 2 - swpIcon.cy;
    swpIcon.fs = SWP_MOVE;
    WinSetMultWindowPos(hab, &swpIcon, 1);
}
