// The dialog manager's API: dialog templates, modal dialogs and the dialog
// procedure's defaults.
//
// A dialog is a frame window (FS_DLGBORDER; a title bar only when the
// template's frame asks for one) whose children are the template's items.
// Its dialog procedure is the frame's window procedure; what the procedure
// does not handle goes to WinDefDlgProc, which hands the rest on to the
// frame.
//
// Our choices (values not the program's are ours):
// - Positions and sizes in a template are dialog units: a horizontal unit is
//   a quarter of the system font's average character width, a vertical unit
//   an eighth of its character height (lMaxBaselineExt). x * cx / 4 and
//   y * cy / 8, truncated. A template with DTF_PELS is in pels.
// - The frame's position is relative to the parent (HWND_DESKTOP: the
//   screen), the items' positions to the frame's lower-left corner.
// - WM_INITDLG: mp1 the item that is to get the focus (the first enabled
//   WS_TABSTOP item), mp2 pCreateParams. A FALSE result gives that item the
//   focus when the dialog shows; TRUE means the procedure set the focus.
// - Keyboard (WinDefDlgProc, keys that the focused item passed on): Tab and
//   Shift+Tab (VK_BACKTAB) move to the next and previous enabled, visible
//   WS_TABSTOP item in template order, wrapping; the arrow keys move inside
//   the focused item's WS_GROUP (Left and Up back, Right and Down on),
//   skipping items that answer DLGC_STATIC; Escape sends WM_COMMAND
//   DID_CANCEL; Enter and keypad Enter press the focused push button (a
//   WC_BUTTON of style BS_PUSHBUTTON) and otherwise the default push button
//   (the template's item that answers DLGC_DEFAULT). The default emphasis
//   follows the focus from push button to push button and goes back to the
//   default push button when the focus leaves them. A button's mnemonic
//   letter (with Alt, or alone unless the focus is in an entry field)
//   presses it. Controls pass the keys they do not use to their owner (the
//   dialog) through WinDefWindowProc, so Enter in an entry field means the
//   default push button.
// - WinDefDlgProc: WM_COMMAND dismisses the dialog with the command's id,
//   WM_CLOSE sends WM_COMMAND DID_CANCEL, WM_INITDLG answers FALSE.
// - A dialog is modal to its owner's top-level window, which is disabled
//   while WinProcessDlg runs; messages sent to the thread, posted messages,
//   paints and timers of every window go on. A WM_QUIT met in the loop ends
//   the dialog with DID_CANCEL and is posted again for the loop outside; a
//   dialog destroyed from outside ends it with DID_ERROR.
#pragma once

#include "platform/win/win.h"

// One item of a template. The items of a template follow their parent, each
// subtree in order: an item's cChildren next subtrees are its children.
struct DLGTITEM {
    PCSZ pszClass; // WC_* or a registered class
    ULONG flStyle;
    USHORT id;
    SHORT x;
    SHORT y;
    SHORT cx;
    SHORT cy;
    PCSZ pszText; // static icons: "#id" of the icon resource
    USHORT cChildren;
    PVOID pCtlData; // the frame's FCF_* set (a PULONG) for item 0, else WM_CREATE's mp1
};
using PDLGTITEM = DLGTITEM*;

inline constexpr USHORT DTF_PELS = 0x0001; // positions and sizes are pels

// Item 0 is the dialog's frame; its children follow in template order, which
// is the order of the tab stops.
struct DLGTEMPLATE {
    USHORT codepage;
    USHORT fs; // DTF_*
    ULONG cItems;
    const DLGTITEM* aItems;
};
using PDLGTEMPLATE = DLGTEMPLATE*;

inline constexpr USHORT DID_OK = 1;
inline constexpr USHORT DID_CANCEL = 2;
inline constexpr USHORT DID_ERROR = 0xFFFF;

// The dialog of template idDlg (an RT_DIALOG resource of the program),
// modal, until WinDismissDlg; its result, or DID_ERROR when it cannot be
// made (no such template, an unknown class, no message queue).
ULONG WinDlgBox(HWND hwndParent, HWND hwndOwner, PFNWP pfnDlgProc, HMODULE hmod, ULONG idDlg,
                PVOID pCreateParams);
// Makes the dialog (hidden) and sends it WM_INITDLG; 0 on failure.
HWND WinLoadDlg(HWND hwndParent, HWND hwndOwner, PFNWP pfnDlgProc, HMODULE hmod, ULONG idDlg,
                PVOID pCreateParams);
HWND WinCreateDlg(HWND hwndParent, HWND hwndOwner, PFNWP pfnDlgProc, const DLGTEMPLATE* pdlgt,
                  PVOID pCreateParams);
// Shows the dialog and runs its modal loop until it is dismissed; the dialog
// is hidden, not destroyed, when it returns.
ULONG WinProcessDlg(HWND hwndDlg);
// Ends the dialog with usResult (from any thread; the dialog's own thread
// carries it out). Dismissed during WM_INITDLG, the dialog never shows.
BOOL WinDismissDlg(HWND hwndDlg, ULONG usResult);
MRESULT WinDefDlgProc(HWND hwndDlg, ULONG msg, MPARAM mp1, MPARAM mp2);

MRESULT WinSendDlgItemMsg(HWND hwndDlg, ULONG idItem, ULONG msg, MPARAM mp1, MPARAM mp2);
BOOL WinSetDlgItemText(HWND hwndDlg, ULONG idItem, PCSZ pszText);
LONG WinQueryDlgItemText(HWND hwndDlg, ULONG idItem, LONG cchBufferMax, PSZ pchBuffer);
// The value in decimal; fSigned: as a SHORT.
BOOL WinSetDlgItemShort(HWND hwndDlg, ULONG idItem, USHORT usValue, BOOL fSigned);
// The item's text as a number: blanks, with fSigned an optional '-', digits,
// blanks, and nothing else, inside -32768 ... 32767 (fSigned) or 0 ... 65535.
// FALSE otherwise (empty text, a '+', a '-' where unsigned is asked, any
// other character, out of range); *psResult is then left as it was.
BOOL WinQueryDlgItemShort(HWND hwndDlg, ULONG idItem, PSHORT psResult, BOOL fSigned);

// Dialog units to pels (fCalcWindowCoords TRUE) or back, by the system font.
BOOL WinMapDlgPoints(HWND hwndDlg, PPOINTL prgwptl, ULONG cwpt, BOOL fCalcWindowCoords);
