/*
 * Runs two client windows of the shell: a list of the running programs with three buttons, and a
 * launcher whose button brings that list up. No entries are kept between messages: painting,
 * selecting, switching and closing each take a fresh snapshot through Rows() and share only the
 * index g_selected, which has to be checked against each new snapshot. Enter, the mnemonic letters
 * and the buttons all end in the list's WM_COMMAND, while a double click and Delete call the same
 * helpers directly. RegisterShellClasses must run before a window of either class is created.
 */
#include "platform/desktop/tasklist.h"

#include <algorithm>
#include <vector>

#include "platform/gpi/surface.h"
#include "platform/win/controls.h"
#include "platform/win/frame.h"
#include "platform/win/switchlist.h"

namespace pm::desktop {

namespace {

constexpr USHORT ID_SWITCH = 1;
constexpr USHORT ID_CLOSE = 2;
constexpr USHORT ID_HIDE = 3;
constexpr USHORT ID_OPEN = 4; // the launcher's button
constexpr LONG BUTTON_CY = 24;
constexpr LONG MARGIN = 4;

// The selected row of the one task list; desktop thread only.
std::size_t g_selected = 0;

// Row numbers, g_selected among them, are positions in this filtered snapshot, not in the whole
// switch list, so an index must not be used on SwitchEntries() directly.
std::vector<std::pair<HSWITCH, SWCNTRL>> Rows() {
    auto all = win::SwitchEntries();
    all.erase(std::remove_if(all.begin(), all.end(),
                             [](const auto& e) { return e.second.uchVisibility != SWL_VISIBLE; }),
              all.end());
    return all;
}

LONG RowHeight() {
    return 20;
}

// The procedures here get the client's handle, but showing, hiding and activating concern the
// whole window, which is the client's parent.
HWND FrameOf(HWND client) {
    return WinQueryWindow(client, QW_PARENT);
}

// Leaves the choice of the next active window to the caller: SwitchTo activates its target itself,
// Hide looks for one.
void HideOnly(HWND client) {
    WinShowWindow(FrameOf(client), FALSE);
}

// Hides the list; when it was active, the window under it becomes active,
// so that the keys reach a window that can be seen.
void Hide(HWND client) {
    const HWND frame = FrameOf(client);
    // Asked before the frame is hidden, so that the answer does not depend on what hiding does to
    // the activation.
    const bool wasActive = WinQueryActiveWindow(HWND_DESKTOP) == frame;
    HideOnly(client);
    if (!wasActive) {
        return;
    }
    // QW_NEXT walks down the z-order from the list's own frame. The first window that is both
    // visible and enabled wins; when there is none, no window is activated here.
    for (HWND h = WinQueryWindow(frame, QW_NEXT); h; h = WinQueryWindow(h, QW_NEXT)) {
        if (WinIsWindowVisible(h) && WinIsWindowEnabled(h)) {
            WinSetActiveWindow(HWND_DESKTOP, h);
            return;
        }
    }
}

// Tab and Shift+Tab go round the list and its buttons.
void MoveFocus(HWND client, bool back) {
    const HWND ring[] = {client, WinWindowFromID(client, ID_SWITCH),
                         WinWindowFromID(client, ID_CLOSE), WinWindowFromID(client, ID_HIDE)};
    const HWND focus = WinQueryFocus(HWND_DESKTOP);
    std::size_t at = 0;
    // Leaves at equal to the size of the ring when the focus is on none of the four windows.
    while (at < std::size(ring) && ring[at] != focus) {
        ++at;
    }
    const std::size_t n = std::size(ring);
    // Going back adds n - 1 instead of subtracting 1, as the index is unsigned. With n = 4, back
    // from the list gives (0 + 3) % 4 = 3, the Hide button, and forward from there gives 4 % 4 =
    // 0, the list. A focus outside the ring goes to the list.
    at = at == n ? 0 : (back ? at + n - 1 : at + 1) % n;
    WinSetFocus(HWND_DESKTOP, ring[at]);
}

// The button whose underlined letter is ch, 0 for none.
USHORT MnemonicButton(USHORT ch) {
    // These letters must match the ones marked by "~" in the button texts of WM_CREATE; nothing
    // else ties them together.
    switch (ch) {
        case 's':
        case 'S':
            return ID_SWITCH;
        case 'c':
        case 'C':
            return ID_CLOSE;
        case 'h':
        case 'H':
            return ID_HIDE;
        default:
            return 0;
    }
}

void SwitchTo(HWND client) {
    const auto rows = Rows();
    // The list may have shrunk since the row was selected. Here, and for an entry that cannot be
    // jumped to, the list stays up and nothing changes.
    if (g_selected >= rows.size()) {
        return;
    }
    const SWCNTRL& e = rows[g_selected].second;
    if (!(e.fbJump & SWL_JUMPABLE)) {
        return;
    }
    HideOnly(client);
    SWP swp;
    ULONG fs = SWP_SHOW | SWP_ZORDER | SWP_ACTIVATE;
    // Restoring is asked for only when the frame is minimised, so that a maximised one keeps its
    // size. The zero position and size passed below have no effect, since neither SWP_MOVE nor
    // SWP_SIZE is set.
    if (WinQueryWindowPos(e.hwnd, &swp) && (swp.fs & SWP_MINIMIZE)) {
        fs |= SWP_RESTORE;
    }
    WinSetWindowPos(e.hwnd, HWND_TOP, 0, 0, 0, 0, fs);
}

void CloseProgram() {
    const auto rows = Rows();
    if (g_selected < rows.size()) {
        // Posted, not sent, so the shell does not wait while the program deals with the request,
        // which it may also refuse.
        WinPostMsg(rows[g_selected].second.hwnd, WM_CLOSE, nullptr, nullptr);
    }
}

void PlaceButtons(HWND client, LONG cx) {
    // Three buttons and four margins share the width: cx = 316 gives (316 - 16) / 3 = 100, with
    // buttons at 4, 108 and 212. A remainder of one or two pels is left at the right edge.
    const LONG cxButton = (cx - 4 * MARGIN) / 3;
    const USHORT ids[] = {ID_SWITCH, ID_CLOSE, ID_HIDE};
    for (int i = 0; i < 3; ++i) {
        WinSetWindowPos(WinWindowFromID(client, ids[i]), HWND_TOP, MARGIN + i * (cxButton + MARGIN),
                        MARGIN, cxButton, BUTTON_CY, SWP_MOVE | SWP_SIZE);
    }
}

void Paint(HWND client) {
    RECTL all;
    HPS hps = WinBeginPaint(client, 0, nullptr);
    WinQueryWindowRect(client, &all);
    WinFillRect(hps, &all, SYSCLR_WINDOW);
    const auto rows = Rows();
    // Window coordinates grow upwards, so the first row hangs from the top edge and top decreases
    // by one row height each time.
    LONG top = all.yTop - MARGIN;
    for (std::size_t i = 0; i < rows.size(); ++i, top -= RowHeight()) {
        RECTL r{MARGIN, top - RowHeight(), all.xRight - MARGIN, top};
        // The strip below 24 + 2 * 4 = 32 belongs to the buttons, and the first row that would
        // reach into it ends the drawing. With yTop = 200 the row bottoms are 176, 156 and so on
        // to 36, which makes eight rows; a ninth would end at 16.
        if (r.yBottom < BUTTON_CY + 2 * MARGIN) {
            break;
        }
        const bool sel = i == g_selected;
        if (sel) {
            WinFillRect(hps, &r, SYSCLR_HILITEBACKGROUND);
        }
        RECTL text{r.xLeft + 4, r.yBottom, r.xRight, r.yTop};
        WinDrawText(hps, -1, rows[i].second.szSwtitle, &text,
                    sel ? SYSCLR_HILITEFOREGROUND : SYSCLR_WINDOWTEXT, 0, DT_LEFT | DT_VCENTER);
    }
    if (rows.empty()) {
        const RECTL r{MARGIN, top - RowHeight(), all.xRight - MARGIN, top};
        RECTL text{r.xLeft + 4, r.yBottom, r.xRight, r.yTop};
        WinDrawText(hps, -1, "(no programs)", &text, SYSCLR_BUTTONDARK, 0, DT_LEFT | DT_VCENTER);
    }
    WinEndPaint(hps);
}

void Select(HWND client, std::size_t row) {
    const auto n = Rows().size();
    // Also keeps n - 1 below from wrapping round to a huge number when the list is empty.
    if (n == 0) {
        return;
    }
    // Callers may pass a row past the end and rely on this: with three rows, Down on row 2 asks
    // for row 3 and stays on 2.
    g_selected = std::min(row, n - 1);
    WinInvalidateRect(client, nullptr, FALSE);
}

MRESULT TaskListProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
        case WM_CREATE: {
            const char* texts[] = {"~Switch to", "~Close", "~Hide"};
            const USHORT ids[] = {ID_SWITCH, ID_CLOSE, ID_HIDE};
            for (int i = 0; i < 3; ++i) {
                // Created with no size, since WM_SIZE places them. The client is their owner as
                // well as their parent, so their WM_COMMAND comes to this procedure.
                WinCreateWindow(hwnd, WC_BUTTON, texts[i], WS_VISIBLE | BS_PUSHBUTTON, 0, 0, 0, 0,
                                hwnd, HWND_TOP, ids[i], nullptr, nullptr);
            }
            return nullptr;
        }
        case WM_SIZE:
            PlaceButtons(hwnd, SHORT1FROMMP(mp2));
            return nullptr;
        case WM_PAINT:
            Paint(hwnd);
            return nullptr;
        case WM_BUTTON1DOWN:
        case WM_BUTTON1DBLCLK: {
            RECTL all;
            WinQueryWindowRect(hwnd, &all);
            const LONG y = SHORT2FROMMP_SIGNED(mp1);
            // The reverse of the layout in Paint. With yTop = 200, a click at y = 170 is 26 below
            // the first row's top, and 26 / 20 = 1 is the second row, drawn from 156 to 176.
            const LONG fromTop = all.yTop - MARGIN - y;
            WinSetFocus(HWND_DESKTOP, hwnd);
            // Leaves out the top margin, where fromTop is negative and would become a huge row
            // number in the cast, and the button strip.
            if (fromTop >= 0 && y >= BUTTON_CY + 2 * MARGIN) {
                Select(hwnd, static_cast<std::size_t>(fromTop / RowHeight()));
                if (msg == WM_BUTTON1DBLCLK) {
                    SwitchTo(hwnd);
                }
            }
            return MRFROMLONG(TRUE);
        }
        case WM_CHAR: {
            const USHORT fs = SHORT1FROMMP(mp1);
            // Acting on the press alone keeps one keystroke from being carried out twice.
            if (fs & KC_KEYUP) {
                return MRFROMLONG(FALSE);
            }
            // A plain letter is enough, without Alt, because the list takes no text input. Ctrl
            // combinations and virtual keys go on to the switch below.
            if ((fs & KC_CHAR) && !(fs & KC_CTRL) && !(fs & KC_VIRTUALKEY)) {
                if (const USHORT id = MnemonicButton(SHORT1FROMMP(mp2))) {
                    WinSendMsg(hwnd, WM_COMMAND, MPFROMSHORT(id),
                               MPFROM2SHORT(CMDSRC_PUSHBUTTON, FALSE));
                    return MRFROMLONG(TRUE);
                }
            }
            switch (SHORT2FROMMP(mp2)) {
                case VK_TAB:
                case VK_BACKTAB:
                    // Going back is recognised in both forms, as a key of its own and as Tab with
                    // Shift held.
                    MoveFocus(hwnd, SHORT2FROMMP(mp2) == VK_BACKTAB || (fs & KC_SHIFT));
                    return MRFROMLONG(TRUE);
                case VK_UP:
                    Select(hwnd, g_selected ? g_selected - 1 : 0);
                    return MRFROMLONG(TRUE);
                case VK_DOWN:
                    Select(hwnd, g_selected + 1);
                    return MRFROMLONG(TRUE);
                case VK_NEWLINE:
                case VK_ENTER: {
                    // On a button Enter presses it; on the list it switches.
                    const USHORT id = WinQueryWindowUShort(WinQueryFocus(HWND_DESKTOP), QWS_ID);
                    // The list itself is ruled out by its handle, so its own window id is never
                    // taken for a button's. With the focus on any other window, Enter means Switch
                    // to.
                    const bool onButton = WinQueryFocus(HWND_DESKTOP) != hwnd &&
                                          (id == ID_SWITCH || id == ID_CLOSE || id == ID_HIDE);
                    WinSendMsg(hwnd, WM_COMMAND, MPFROMSHORT(onButton ? id : ID_SWITCH),
                               MPFROM2SHORT(CMDSRC_PUSHBUTTON, FALSE));
                    return MRFROMLONG(TRUE);
                }
                case VK_DELETE:
                    CloseProgram();
                    return MRFROMLONG(TRUE);
                case VK_ESC:
                    Hide(hwnd);
                    return MRFROMLONG(TRUE);
                default:
                    break;
            }
            return WinDefWindowProc(hwnd, msg, mp1, mp2);
        }
        case WM_COMMAND:
            switch (SHORT1FROMMP(mp1)) {
                case ID_SWITCH:
                    SwitchTo(hwnd);
                    break;
                case ID_CLOSE:
                    CloseProgram();
                    break;
                case ID_HIDE:
                    Hide(hwnd);
                    break;
                default:
                    break;
            }
            return nullptr;
        case WM_SYSCOMMAND:
            if (SHORT1FROMMP(mp1) == SC_TASKMANAGER) {
                ShowTaskList(FrameOf(hwnd));
                return nullptr;
            }
            return WinDefWindowProc(hwnd, msg, mp1, mp2);
        case WM_CLOSE:
            Hide(hwnd); // the shell outlives the programs: closing only hides it
            return nullptr;
        default:
            return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

// The launcher: the button that brings up the task list.
MRESULT LauncherProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
        case WM_CREATE:
            WinCreateWindow(hwnd, WC_BUTTON, "~Task List", WS_VISIBLE | BS_PUSHBUTTON, 0, 0, 0, 0,
                            hwnd, HWND_TOP, ID_OPEN, nullptr, nullptr);
            return nullptr;
        case WM_SIZE:
            // The button fills the client but for a margin on each side: 200 by 60 leaves 192 by
            // 52.
            WinSetWindowPos(WinWindowFromID(hwnd, ID_OPEN), HWND_TOP, MARGIN, MARGIN,
                            SHORT1FROMMP(mp2) - 2 * MARGIN, SHORT2FROMMP(mp2) - 2 * MARGIN,
                            SWP_MOVE | SWP_SIZE);
            return nullptr;
        case WM_PAINT: {
            RECTL r;
            HPS hps = WinBeginPaint(hwnd, 0, &r);
            WinFillRect(hps, &r, SYSCLR_WINDOW);
            WinEndPaint(hps);
            return nullptr;
        }
        case WM_COMMAND:
            if (SHORT1FROMMP(mp1) == ID_OPEN) {
                // Posted, so the button's own message is finished before the list takes the
                // activation, and the request then takes the same path as any other
                // SC_TASKMANAGER.
                WinPostMsg(hwnd, WM_SYSCOMMAND, MPFROMSHORT(SC_TASKMANAGER), nullptr);
            }
            return nullptr;
        case WM_SYSCOMMAND:
            if (SHORT1FROMMP(mp1) == SC_TASKMANAGER) {
                ShowTaskList(win::TaskListWindow());
                return nullptr;
            }
            return WinDefWindowProc(hwnd, msg, mp1, mp2);
        case WM_CLOSE:
            return nullptr; // the shell outlives the programs
        default:
            return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

} // namespace

void RegisterShellClasses(HAB hab) {
    WinRegisterClass(hab, TASKLIST_CLASS, TaskListProc, 0, 0);
    WinRegisterClass(hab, LAUNCHER_CLASS, LauncherProc, 0, 0);
}

void ShowTaskList(HWND hwndTasksFrame) {
    if (!hwndTasksFrame) {
        return;
    }
    const HWND client = WinWindowFromID(hwndTasksFrame, FID_CLIENT);
    // The selection outlives the hiding of the list, but programs may have ended meanwhile; an
    // index past the end goes back to the first row.
    if (g_selected >= Rows().size()) {
        g_selected = 0;
    }
    WinSetWindowPos(hwndTasksFrame, HWND_TOP, 0, 0, 0, 0, SWP_SHOW | SWP_ZORDER | SWP_ACTIVATE);
    // Puts the keys on the rows and not on a button that had the focus when the list was last
    // hidden.
    WinSetFocus(HWND_DESKTOP, client);
    WinInvalidateRect(client, nullptr, FALSE);
}

} // namespace pm::desktop
