// The dialog folder owns what is modal in the window system:
// - modal.*: the one modal loop, run by dialogs, the message box, menu mode
//   and frame tracking;
// - dialog.cpp: the dialog manager: dialogs made from templates, their
//   modal run (WinDlgBox, WinProcessDlg, WinDismissDlg) and their state;
// - dlgproc.cpp: WinDefDlgProc and the dialog keyboard;
// - dlgitems.cpp: the item helpers (WinSendDlgItemMsg, the numbers of
//   WinSetDlgItemShort and WinQueryDlgItemShort) and dialog units;
// - msgbox*.cpp: WinMessageBox, a dialog of the manager built at run time.
// The API is in dlg.h; this header is what the folder's files share.
#pragma once

#include <memory>
#include <vector>

#include "platform/win/dialog/dlg.h"
#include "platform/win/dialog/modal.h"
#include "platform/win/internal.h"

namespace pm::win {

// The dialog manager's record of one dialog.
struct Dialog {
    PFNWP frameProc = nullptr; // the frame's own procedure, under the dialog's
    std::vector<HWND> items;   // every item, in template order
    HWND defaultButton = 0;    // the template's default push button
    HWND shownDefault = 0;     // the push button drawn as the default now
    HWND focusOnShow = 0;      // where the focus goes when the dialog shows
    HWND lastFocus = 0;        // the item that had the focus last
    // The active window and the focus before the dialog was made (giving an
    // item the focus at WM_INITDLG activates the dialog already); they come
    // back when the dialog ends.
    HWND prevActive = 0;
    HWND prevFocus = 0;
    ModalLoop* loop = nullptr; // while WinProcessDlg runs
    bool dismissed = false;
    ULONG result = DID_ERROR;
};

// The record of a dialog, or null. Lock NOT held.
std::shared_ptr<Dialog> DialogOf(HWND hwndDlg);
// Drops the record (the dialog is being destroyed).
void ForgetDialog(HWND hwndDlg);

// WinProcessDlg, telling whether a WM_QUIT ended the dialog; the windows of
// alsoDisable are disabled with the owner for the dialog's length (those
// that were enabled).
ULONG ProcessDialog(HWND hwndDlg, bool* pfQuit, const std::vector<HWND>& alsoDisable = {});

// The dialog's items that can take the focus by Tab.
bool IsTabStop(HWND hwnd);
// A WC_BUTTON of style BS_PUSHBUTTON.
bool IsPushButton(HWND hwnd);
// Moves the default emphasis to the focused push button, or back to the
// default push button.
void FollowFocus(HWND hwndDlg, Dialog& dlg);

// The largest frame of the program's dialog templates (RT_DIALOG), in pels:
// the widest width and the tallest height, which may come from two
// templates; 0 x 0 when there is none. Lock NOT held.
SIZEL LargestDialog();

// Conversion of dialog units to pels by the system font.
LONG DlgUnitsToPelsX(LONG x);
LONG DlgUnitsToPelsY(LONG y);

} // namespace pm::win
