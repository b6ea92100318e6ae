// The runner suspends the paint thread with the shell's bracket (semDraw
// taken first, so the thread never stops inside a frame) and releases
// semDraw before the dialog starts, since the Memory Pig switch of the
// Options dialog takes it again.
#include "shell/rundialog.h"

#include "dialogs/dialogs.h"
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
    dlgenv = {hab, hwndClient, pszTitle, cyEm, cxAveChar};
    const ULONG ulResult = WinDlgBox(HWND_DESKTOP, hwndOwner, pfnDlgProc, 0, idDlg, nullptr);
    if (ulResult == DID_ERROR) {
        ErrorBox(703);
    }
    fInDialog = 0;
    ResumePainting();
}
