// WinDefDlgProc: what a dialog does with the messages its procedure passes
// on, the dialog keyboard above all (the rules are in dlg.h).
#include <algorithm>

#include "platform/win/controls.h"
#include "platform/win/dialog/dialog.h"

namespace pm::win {

namespace {

ULONG DlgCode(HWND hwnd) {
    return LONGFROMMR(WinSendMsg(hwnd, WM_QUERYDLGCODE, nullptr, nullptr));
}

bool HasStyle(HWND hwnd, ULONG style) {
    return (WinQueryWindowULong(hwnd, QWL_STYLE) & style) != 0;
}

// Where the keyboard is in the dialog: the focused item, else the last one.
int Current(const Dialog& dlg) {
    // The real focus wins; lastFocus stands in when the focus is on a window that is not one of
    // the items. The result is an index into dlg.items, or -1 when neither is found there, which
    // callers must test before indexing.
    const HWND focus = WinQueryFocus(HWND_DESKTOP);
    for (HWND h : {focus, dlg.lastFocus}) {
        auto it = std::find(dlg.items.begin(), dlg.items.end(), h);
        if (h && it != dlg.items.end()) {
            return static_cast<int>(it - dlg.items.begin());
        }
    }
    return -1;
}

void Focus(Dialog& dlg, HWND hwnd) {
    WinSetFocus(HWND_DESKTOP, hwnd);
    dlg.lastFocus = hwnd;
}

void MoveTab(Dialog& dlg, int step) {
    const int n = static_cast<int>(dlg.items.size());
    if (n == 0) {
        return;
    }
    int i = Current(dlg);
    if (i < 0) {
        // With no current item, start one step short of the end to be reached: forward, n - 1
        // wraps to item 0; backward, 0 wraps to n - 1.
        i = step > 0 ? n - 1 : 0;
    }
    // At most n steps, so the search ends even when there is no tab stop. The last step comes back
    // to the starting item, which keeps the focus if it is the only one. Adding n before the
    // remainder keeps a step of -1 from going negative.
    for (int k = 0; k < n; ++k) {
        i = (i + step + n) % n;
        const HWND h = dlg.items[static_cast<std::size_t>(i)];
        if (IsTabStop(h)) {
            Focus(dlg, h);
            return;
        }
    }
}

void MoveInGroup(Dialog& dlg, int step) {
    const int at = Current(dlg);
    if (at < 0) {
        return;
    }
    const int n = static_cast<int>(dlg.items.size());
    // A group runs from the nearest WS_GROUP item at or before the current one up to, but not
    // including, the next. With the style on items 0 and 3 of six, item 4 gives first = 3, end = 6
    // and size = 3.
    int first = at;
    while (first > 0 && !HasStyle(dlg.items[static_cast<std::size_t>(first)], WS_GROUP)) {
        --first;
    }
    int end = at + 1;
    while (end < n && !HasStyle(dlg.items[static_cast<std::size_t>(end)], WS_GROUP)) {
        ++end;
    }
    const int size = end - first;
    int i = at;
    for (int k = 1; k < size; ++k) {
        // Wraps inside the group by working on the offset from first: in the group 3 to 5, a step
        // of 1 from 5 gives 3 + (2 + 1 + 3) % 3 = 3. Counting k from 1 leaves out the current
        // item, so a group of one moves nothing.
        i = first + (i - first + step + size) % size;
        const HWND h = dlg.items[static_cast<std::size_t>(i)];
        if (WinIsWindowVisible(h) && WinIsWindowEnabled(h) && !(DlgCode(h) & DLGC_STATIC)) {
            Focus(dlg, h);
            return;
        }
    }
}

// A character that is an item's mnemonic (Alt with it, or alone when the
// focus is not in an entry field) presses a push button, and focuses and
// presses a check box.
bool Mnemonic(Dialog& dlg, USHORT fs, USHORT ch) {
    // Blanks and control characters are not mnemonics, so a space stays available to the controls.
    if (ch <= ' ' || (fs & KC_CTRL)) {
        return false;
    }
    const int at = Current(dlg);
    if (!(fs & KC_ALT) && at >= 0 &&
        (DlgCode(dlg.items[static_cast<std::size_t>(at)]) & DLGC_ENTRYFIELD)) {
        return false;
    }
    // The first match in template order wins; a later item with the same letter is not reached
    // while the earlier one is visible and enabled.
    for (HWND h : dlg.items) {
        if (!WinIsWindowVisible(h) || !WinIsWindowEnabled(h) ||
            !WinSendMsg(h, WM_MATCHMNEMONIC, MPFROMSHORT(ch), nullptr)) {
            continue;
        }
        if (!IsPushButton(h)) {
            Focus(dlg, h);
        }
        // An item that matches but does not answer DLGC_BUTTON only receives the focus.
        if (DlgCode(h) & DLGC_BUTTON) {
            WinSendMsg(h, BM_CLICK, nullptr, nullptr);
        }
        return true;
    }
    return false;
}

// True means the key is used up; false makes WinDefDlgProc pass it on to the frame. Tab, the
// arrows and Enter count as used even when there was nothing to move to or press.
bool DialogKey(HWND hwnd, Dialog& dlg, MPARAM mp1, MPARAM mp2) {
    const USHORT fs = SHORT1FROMMP(mp1);
    if (fs & KC_KEYUP) {
        return false;
    }
    if (!(fs & KC_VIRTUALKEY)) {
        return (fs & KC_CHAR) && Mnemonic(dlg, fs, SHORT1FROMMP(mp2));
    }
    // Virtual keys with Ctrl or Alt are left to the frame; Shift is let through because it
    // reverses Tab.
    if (fs & (KC_CTRL | KC_ALT)) {
        return false;
    }
    switch (SHORT2FROMMP(mp2)) {
        case VK_TAB:
            MoveTab(dlg, (fs & KC_SHIFT) ? -1 : 1);
            return true;
        case VK_BACKTAB:
            MoveTab(dlg, -1);
            return true;
        case VK_LEFT:
        case VK_UP:
            MoveInGroup(dlg, -1);
            return true;
        case VK_RIGHT:
        case VK_DOWN:
            MoveInGroup(dlg, 1);
            return true;
        case VK_ESC:
            // Sent to the dialog window rather than dismissing here, so that the dialog's own
            // procedure sees the command first and may keep the dialog open.
            WinSendMsg(hwnd, WM_COMMAND, MPFROMSHORT(DID_CANCEL),
                       MPFROM2SHORT(CMDSRC_OTHER, FALSE));
            return true;
        case VK_NEWLINE:
        case VK_ENTER: {
            const int at = Current(dlg);
            const HWND focus = at >= 0 ? dlg.items[static_cast<std::size_t>(at)] : 0;
            // Current may answer with the item that had the focus last, so a push button
            // remembered that way is pressed ahead of the default one. If the chosen button is
            // disabled, nothing is pressed and no other is tried.
            const HWND press = focus && IsPushButton(focus) ? focus : dlg.defaultButton;
            if (press && WinIsWindowEnabled(press)) {
                WinSendMsg(press, BM_CLICK, nullptr, nullptr);
            }
            return true;
        }
        default:
            return false;
    }
}

} // namespace

} // namespace pm::win

using namespace pm;
using namespace pm::win;

MRESULT WinDefDlgProc(HWND hwndDlg, ULONG msg, MPARAM mp1, MPARAM mp2) {
    auto dlg = DialogOf(hwndDlg);
    // Copied out up front so that passOn can still reach the frame's procedure in WM_DESTROY,
    // after ForgetDialog has run. A window without a dialog record falls back to WinDefWindowProc.
    const PFNWP frameProc = dlg ? dlg->frameProc : nullptr;
    auto passOn = [&] {
        return frameProc ? frameProc(hwndDlg, msg, mp1, mp2)
                         : WinDefWindowProc(hwndDlg, msg, mp1, mp2);
    };
    switch (msg) {
        case WM_INITDLG:
            return MRFROMLONG(FALSE);
        case WM_COMMAND:
            // The command id becomes the dialog's result, so a procedure that wants a button to
            // leave the dialog open must handle WM_COMMAND itself.
            WinDismissDlg(hwndDlg, SHORT1FROMMP(mp1));
            return nullptr;
        case WM_CLOSE:
            WinSendMsg(hwndDlg, WM_COMMAND, MPFROMSHORT(DID_CANCEL),
                       MPFROM2SHORT(CMDSRC_OTHER, FALSE));
            return nullptr;
        case WM_CONTROL:
            // Notifications from the items stop here and are not handed to the frame.
            return nullptr;
        case WM_CHAR:
            if (dlg && DialogKey(hwndDlg, *dlg, mp1, mp2)) {
                return MRFROMLONG(TRUE);
            }
            return passOn();
        case WM_SETFOCUS:
            // The dialog hands the focus on to the item that had it last, or
            // to its first tab stop.
            if (dlg && SHORT1FROMMP(mp2)) {
                // The remembered item may have been destroyed, disabled or hidden since it had the
                // focus, so it is checked before use; otherwise the first tab stop in template
                // order takes its place.
                HWND to = dlg->lastFocus;
                if (!to || !WinIsWindow(0, to) || !WinIsWindowEnabled(to) ||
                    !WinIsWindowVisible(to)) {
                    to = 0;
                    for (HWND h : dlg->items) {
                        if (IsTabStop(h)) {
                            to = h;
                            break;
                        }
                    }
                }
                if (to) {
                    WinSetFocus(HWND_DESKTOP, to);
                    return nullptr;
                }
            }
            // Reached when the dialog is losing the focus or has no item that can take it; the
            // frame then handles the message.
            return passOn();
        case WM_DESTROY:
            if (dlg) {
                // A result already set by a dismissal is kept; only a dialog destroyed while still
                // undecided reports DID_ERROR.
                if (!dlg->dismissed) {
                    dlg->dismissed = true;
                    dlg->result = DID_ERROR;
                }
                if (dlg->loop) {
                    // Ends the modal loop and wakes it if it is waiting for a message; otherwise
                    // WinProcessDlg would go on waiting for a window that is gone.
                    dlg->loop->End();
                }
                ForgetDialog(hwndDlg);
            }
            return passOn();
        default:
            return passOn();
    }
}
