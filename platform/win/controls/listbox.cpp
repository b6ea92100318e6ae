// The list box control (WC_LISTBOX): a column of one-line text items inside a
// sunken edge, at most one selected, and a vertical scroll bar of its own
// (a WC_SCROLLBAR child, owned by the list box) shown while the items do not
// all fit.
//
// - Button 1 on an item selects it (LN_SELECT to the owner) and takes the
//   focus; dragging carries the selection along, scrolling one item every
//   TIMER_REPEAT_MS while the pointer is above or below the items. A double
//   click sends LN_ENTER as well.
// - Keys, with the focus: Up and Down select the item before or after the
//   selected one, Page Up and Page Down a page (the items shown, less one)
//   away, Home and End the first and the last; with nothing selected they
//   start from the top item. The selected item is scrolled into view. Other
//   keys (Enter, Tab, Escape ...) go on to the owner.
// - The mouse wheel scrolls LIST_WHEELLINES items a notch, over the items or
//   over the scroll bar, and leaves the selection where it is.
// - The selected item shows in the highlight colours; the focus as a dotted
//   frame around the selected item (the top one when none is).
#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

#include "platform/base/mutex.h"
#include "platform/win/controls/look.h"
#include "platform/win/text.h"

namespace pm::win {

namespace {

struct ListBox {
    // What the window list shows, read there under the window-system lock
    // from another thread: changed under `published`.
    mutable Mutex<LockRank::ControlItems> published;
    std::vector<std::string> items;
    // An index into items or LIT_NONE, which is negative, so "nothing selected" is tested as < 0.
    // Inserting or deleting in front of the selected item moves the index along with it.
    int selected = LIT_NONE;
    // The first item shown. SetTop keeps it between 0 and MaxTop, so after the item count or the
    // window height changes it has to be clamped again.
    int top = 0;

    HWND bar = 0;
    bool tracking = false; // button 1 went down on the items; capture held
    int dragStep = 0;      // -1 or +1 while the pointer is above or below

    int Count() const { return static_cast<int>(items.size()); }
};

using State = std::shared_ptr<ListBox>;

// The result is a divisor in PageSize and RowAt, hence the lower limit of 1.
LONG ItemHeight() {
    return std::max<LONG>(1, LineHeight());
}

// Inside the sunken edge, less the scroll bar when it shows.
RECTL ItemArea(HWND hwnd, const ListBox& lb) {
    RECTL r;
    WinQueryWindowRect(hwnd, &r);
    WinInflateRect(0, &r, -1, -1);
    // Depends on the bar's current visibility, so UpdateBar must have shown or hidden it before
    // rows are measured or painted.
    if (lb.bar && WinIsWindowVisible(lb.bar)) {
        r.xRight -= WinQuerySysValue(HWND_DESKTOP, SV_CXVSCROLL);
    }
    // A window smaller than its edges and bar would give an inverted rectangle; these two lines
    // make it empty instead.
    r.xRight = std::max(r.xRight, r.xLeft);
    r.yTop = std::max(r.yTop, r.yBottom);
    return r;
}

// Items that fit whole (at least one).
int PageSize(HWND hwnd) {
    RECTL r;
    WinQueryWindowRect(hwnd, &r);
    // The 2 is the top and bottom edge. With a window 64 high and items of 15, 62 / 15 gives 4,
    // and the 2 pels left over show a sliver of a fifth item that does not count.
    return std::max<int>(1, static_cast<int>((r.yTop - 2) / ItemHeight()));
}

int MaxTop(HWND hwnd, const ListBox& lb) {
    // The top that puts the last item on the last whole row: 10 items and a page of 4 give 6. It
    // is 0 when they all fit.
    return std::max(0, lb.Count() - PageSize(hwnd));
}

// Sent rather than posted, so the owner runs before this returns and may send list box messages
// from inside its handler. Select therefore stores the new selection and drops the lock before it
// calls this.
void Notify(HWND hwnd, USHORT code) {
    if (const HWND to = NotifyTarget(hwnd)) {
        WinSendMsg(to, WM_CONTROL, MPFROM2SHORT(WinQueryWindowUShort(hwnd, QWS_ID), code),
                   MPFROMHWND(hwnd));
    }
}

// Shows or hides the scroll bar, and sets it to the items and the top.
void UpdateBar(HWND hwnd, ListBox& lb) {
    if (!lb.bar) {
        return;
    }
    const int page = PageSize(hwnd);
    const bool need = lb.Count() > page;
    RECTL r;
    WinQueryWindowRect(hwnd, &r);
    const LONG cx = WinQuerySysValue(HWND_DESKTOP, SV_CXVSCROLL);
    // Inside the one-pel edge: in a window 100 wide with a bar of 16, the bar covers x from 83 up
    // to 99. Without SWP_ZORDER the second argument has no effect.
    WinSetWindowPos(lb.bar, 0, r.xRight - 1 - cx, 1, cx, std::max<LONG>(0, r.yTop - 2),
                    SWP_MOVE | SWP_SIZE | (need ? SWP_SHOW : SWP_HIDE));
    // The bar's range is that of the top index, 0 to MaxTop, not that of the items, so a bar
    // position can be used as a top without conversion.
    WinSendMsg(lb.bar, SBM_SETSCROLLBAR, MPFROMSHORT(static_cast<USHORT>(lb.top)),
               MPFROM2SHORT(0, static_cast<USHORT>(MaxTop(hwnd, lb))));
    WinSendMsg(lb.bar, SBM_SETTHUMBSIZE,
               MPFROM2SHORT(static_cast<USHORT>(page), static_cast<USHORT>(lb.Count())), nullptr);
}

void Repaint(HWND hwnd) {
    WinInvalidateRect(hwnd, nullptr, FALSE);
}

// Every change of the top goes through here except the reset in LM_DELETEALL. Any int is accepted
// and clamped, so callers can pass lb.top - 1 or a whole page past the end. Nothing is sent or
// repainted when the clamped value is the present top.
void SetTop(HWND hwnd, ListBox& lb, int top) {
    top = std::clamp(top, 0, MaxTop(hwnd, lb));
    if (top == lb.top) {
        return;
    }
    {
        // The inner block ends the lock before the message to the bar goes out.
        std::lock_guard guard(lb.published);
        lb.top = top;
    }
    if (lb.bar) {
        WinSendMsg(lb.bar, SBM_SETPOS, MPFROMSHORT(static_cast<USHORT>(top)), nullptr);
    }
    Repaint(hwnd);
}

// Scrolls by the least that shows the item whole. With top 3 and a page of 5 (items 3 to 7), index
// 12 gives top 12 - 5 + 1 = 8, which puts it on the last row; an index above the top becomes the
// top.
void ScrollIntoView(HWND hwnd, ListBox& lb, int index) {
    if (index < 0) {
        return;
    }
    const int page = PageSize(hwnd);
    if (index < lb.top) {
        SetTop(hwnd, lb, index);
    } else if (index >= lb.top + page) {
        SetTop(hwnd, lb, index - page + 1);
    }
}

// Selects index (LIT_NONE: nothing); `user` tells the owner.
void Select(HWND hwnd, ListBox& lb, int index, bool user) {
    // An empty list or a negative index means no selection, and an index past the end becomes the
    // last item.
    index = lb.Count() == 0 || index < 0 ? LIT_NONE : std::min(index, lb.Count() - 1);
    ScrollIntoView(hwnd, lb, index);
    if (index != lb.selected) {
        {
            std::lock_guard guard(lb.published);
            lb.selected = index;
        }
        Repaint(hwnd);
    }
    // Outside the test for a change, so a click on the item already selected is reported again.
    // Selections made by message pass `user` as false and stay silent.
    if (user && index != LIT_NONE) {
        Notify(hwnd, LN_SELECT);
    }
}

// The item under y (window coordinates), unclamped: negative above the
// first item shown's row 0 is the top item.
int RowAt(HWND hwnd, const ListBox& lb, LONG y) {
    const RECTL area = ItemArea(hwnd, lb);
    // Window y grows upwards and yTop is exclusive, so the first row's top pel is yTop - 1. With
    // yTop 99, items of 15 and top 4, y = 70 gives down = 28, row 1, item 5.
    const LONG down = area.yTop - 1 - y;
    // The explicit -1 matters because -3 / 15 would truncate to 0 and take a point above the items
    // for the top item. The result can also lie past the last item, so callers check it against
    // Count().
    return lb.top + static_cast<int>(down >= 0 ? down / ItemHeight() : -1);
}

void TrackTo(HWND hwnd, ListBox& lb, LONG y) {
    const RECTL area = ItemArea(hwnd, lb);
    // Outside the items just the direction is noted; the selection then moves on the timer, at an
    // even pace however the mouse moves.
    lb.dragStep = y >= area.yTop ? -1 : y < area.yBottom ? 1 : 0;
    if (lb.dragStep == 0) {
        // Holds the row to the last whole one. Selecting the partly visible item below it would
        // scroll the list while the pointer is still inside.
        const int row = std::min(RowAt(hwnd, lb, y), lb.top + PageSize(hwnd) - 1);
        // Selecting just on a change gives the owner one LN_SELECT per item crossed, not one per
        // mouse move. Over the blank space below the last item the selection stays.
        if (row < lb.Count() && row != lb.selected) {
            Select(hwnd, lb, row, true);
        }
    }
}

// Called on button up, loss of focus, disabling and destruction; when no drag is under way it does
// nothing.
void EndTracking(HWND hwnd, ListBox& lb) {
    if (!lb.tracking) {
        return;
    }
    // Cleared before the capture is released, so the WM_CAPTURECHANGED this brings finds no drag
    // to end.
    lb.tracking = false;
    lb.dragStep = 0;
    WinStopTimer(0, hwnd, TID_CONTROLREPEAT);
    if (WinQueryCapture(HWND_DESKTOP) == hwnd) {
        WinSetCapture(HWND_DESKTOP, 0);
    }
}

// Returns whether the key belongs to the list box, not whether anything moved; false makes
// ListBoxProc pass it to WinDefWindowProc. Combinations with Ctrl or Alt are not taken.
bool Key(HWND hwnd, ListBox& lb, USHORT fs, USHORT vk) {
    if (!(fs & KC_VIRTUALKEY) || (fs & (KC_CTRL | KC_ALT))) {
        return false;
    }
    // One item less than a page, so the item at one end of the view stays visible at the other:
    // with 5 shown, Page Down from 4 goes to 8.
    const int page = std::max(1, PageSize(hwnd) - 1);
    const int last = lb.Count() - 1;
    const int from = lb.selected;
    int to;
    switch (vk) {
        case VK_UP:
            to = from < 0 ? lb.top : from - 1;
            break;
        case VK_DOWN:
            to = from < 0 ? lb.top : from + 1;
            break;
        case VK_PAGEUP:
            to = from < 0 ? lb.top : from - page;
            break;
        case VK_PAGEDOWN:
            to = from < 0 ? lb.top : from + page;
            break;
        case VK_HOME:
            to = 0;
            break;
        case VK_END:
            to = last;
            break;
        default:
            return false;
    }
    // The release of a handled key is consumed without effect. On an empty list last is -1, and
    // std::clamp needs its lower bound not above its upper one.
    if (!(fs & KC_KEYUP) && last >= 0) {
        Select(hwnd, lb, std::clamp(to, 0, last), true);
    }
    return true;
}

// Carries out what the bar reports. The bar does not move itself; it follows when SetTop sends it
// the new position. SB_ENDSCROLL needs no action and ends in the default case.
void Scroll(HWND hwnd, ListBox& lb, USHORT command, SHORT slider) {
    const int page = std::max(1, PageSize(hwnd) - 1);
    switch (command) {
        case SB_LINEUP:
            SetTop(hwnd, lb, lb.top - 1);
            break;
        case SB_LINEDOWN:
            SetTop(hwnd, lb, lb.top + 1);
            break;
        case SB_PAGEUP:
            SetTop(hwnd, lb, lb.top - page);
            break;
        case SB_PAGEDOWN:
            SetTop(hwnd, lb, lb.top + page);
            break;
        case SB_SLIDERTRACK:
        case SB_SLIDERPOSITION:
            SetTop(hwnd, lb, slider);
            if (lb.bar) {
                // SetTop sends nothing when the top does not change, so the position is sent here
                // in any case and the bar ends up at the clamped top.
                WinSendMsg(lb.bar, SBM_SETPOS, MPFROMSHORT(static_cast<USHORT>(lb.top)), nullptr);
            }
            break;
        default:
            break;
    }
}

void Paint(HWND hwnd, const ListBox& lb) {
    HPS hps = WinBeginPaint(hwnd, 0, nullptr);
    if (!hps) {
        return;
    }
    RECTL all;
    WinQueryWindowRect(hwnd, &all);
    const bool enabled = WinIsWindowEnabled(hwnd);
    const bool focused = enabled && WinQueryFocus(HWND_DESKTOP) == hwnd;
    const RECTL area = ItemArea(hwnd, lb);
    WinFillRect(hps, const_cast<RECTL*>(&area), SYSCLR_WINDOW);
    const LONG h = ItemHeight();
    // With a selection scrolled out of view the loop never reaches this index, and no focus frame
    // is drawn.
    const int cursor = lb.selected >= 0 ? lb.selected : lb.top;
    for (int i = lb.top; i < lb.Count(); ++i) {
        // Rows go down from the top of the area: with yTop 99 and items of 15, the third row shown
        // spans y 54 to 69. The loop stops at the first row wholly below the area, so a partly
        // visible one is still drawn.
        const LONG yTop = area.yTop - (i - lb.top) * h;
        if (yTop <= area.yBottom) {
            break;
        }
        RECTL row{area.xLeft, yTop - h, area.xRight, yTop};
        const bool selected = i == lb.selected;
        if (selected) {
            WinFillRect(hps, &row, SYSCLR_HILITEBACKGROUND);
        }
        RECTL text = row;
        text.xLeft += 2;
        const LONG fore = !enabled   ? SYSCLR_BUTTONDARK
                          : selected ? SYSCLR_HILITEFOREGROUND
                                     : SYSCLR_WINDOWTEXT;
        WinDrawText(hps, static_cast<LONG>(lb.items[static_cast<std::size_t>(i)].size()),
                    lb.items[static_cast<std::size_t>(i)].c_str(), &text, fore, 0,
                    DT_LEFT | DT_VCENTER);
        if (focused && i == cursor) {
            DrawFocusDots(hps, row);
        }
    }
    // An empty list has no row to frame, so the focus shows where the first item would stand.
    if (focused && lb.Count() == 0) {
        DrawFocusDots(hps, RECTL{area.xLeft, area.yTop - h, area.xRight, area.yTop});
    }
    // Text that ran past its row's end is covered by the edge.
    FillBox(hps, all.xRight - 1, all.yBottom, all.xRight, all.yTop, SYSCLR_WINDOW);
    // Drawn after the rows, because a partly visible last row runs over the bottom edge.
    DrawSunkenEdge(hps, all);
    WinEndPaint(hps);
}

MRESULT Create(HWND hwnd) {
    auto lb = std::make_shared<ListBox>();
    // Attached before the bar is created, so that messages reaching the list box meanwhile find
    // their state.
    SetControlState(hwnd, lb);
    // The list box is parent and owner of the bar, so the bar's WM_VSCROLL comes back to
    // ListBoxProc, which recognises it by LIST_SCROLLBARID.
    lb->bar = WinCreateWindow(hwnd, WC_SCROLLBAR, nullptr, SBS_VERT, 0, 0, 0, 0, hwnd, HWND_TOP,
                              LIST_SCROLLBARID, nullptr, nullptr);
    if (!lb->bar) {
        // TRUE from WM_CREATE makes the creation of the window fail.
        return MRFROMLONG(TRUE);
    }
    UpdateBar(hwnd, *lb);
    return nullptr;
}

MRESULT Press(HWND hwnd, ListBox& lb, bool dbl, MPARAM mp1) {
    if (!WinIsWindowEnabled(hwnd)) {
        return MRFROMLONG(TRUE);
    }
    if (WinQueryFocus(HWND_DESKTOP) != hwnd) {
        WinSetFocus(HWND_DESKTOP, hwnd);
    }
    const LONG y = SHORT2FROMMP_SIGNED(mp1);
    const int row = RowAt(hwnd, lb, y);
    if (row < lb.top || row >= lb.Count()) {
        return MRFROMLONG(TRUE); // on the edge, or below the last item
    }
    Select(hwnd, lb, row, true);
    if (dbl) {
        Notify(hwnd, LN_ENTER);
        return MRFROMLONG(TRUE);
    }
    lb.tracking = true;
    WinSetCapture(HWND_DESKTOP, hwnd);
    WinStartTimer(0, hwnd, TID_CONTROLREPEAT, TIMER_REPEAT_MS);
    return MRFROMLONG(TRUE);
}

// A drag above or below the items moves the selection on, one row a tick.
void DragRepeat(HWND hwnd, ListBox& lb) {
    if (lb.tracking && lb.dragStep != 0 && lb.Count() > 0) {
        const int from = lb.selected < 0 ? lb.top : lb.selected;
        Select(hwnd, lb, std::clamp(from + lb.dragStep, 0, lb.Count() - 1), true);
    }
}

void CaptureChanged(HWND hwnd, ListBox& lb) {
    if (lb.tracking && WinQueryCapture(HWND_DESKTOP) != hwnd) {
        lb.tracking = false;
        lb.dragStep = 0;
        WinStopTimer(0, hwnd, TID_CONTROLREPEAT);
    }
}

MRESULT InsertItem(HWND hwnd, ListBox& lb, SHORT at, const char* text) {
    if (at != LIT_END && (at < 0 || at > lb.Count())) {
        return MRFROMSHORT(static_cast<USHORT>(LIT_ERROR));
    }
    const int index = at == LIT_END ? lb.Count() : at;
    {
        std::lock_guard guard(lb.published);
        lb.items.insert(lb.items.begin() + index, text ? text : "");
        if (lb.selected >= index) {
            ++lb.selected;
        }
    }
    UpdateBar(hwnd, lb);
    Repaint(hwnd);
    return MRFROMSHORT(static_cast<USHORT>(index));
}

MRESULT DeleteItem(HWND hwnd, ListBox& lb, SHORT at) {
    if (at < 0 || at >= lb.Count()) {
        return MRFROMSHORT(static_cast<USHORT>(LIT_ERROR));
    }
    {
        std::lock_guard guard(lb.published);
        lb.items.erase(lb.items.begin() + at);
        if (lb.selected == at) {
            lb.selected = LIT_NONE;
        } else if (lb.selected > at) {
            --lb.selected;
        }
    }
    UpdateBar(hwnd, lb);
    SetTop(hwnd, lb, lb.top);
    Repaint(hwnd);
    return MRFROMSHORT(static_cast<USHORT>(lb.Count()));
}

MRESULT DeleteAll(HWND hwnd, ListBox& lb) {
    {
        std::lock_guard guard(lb.published);
        lb.items.clear();
        lb.selected = LIT_NONE;
        lb.top = 0;
    }
    UpdateBar(hwnd, lb);
    Repaint(hwnd);
    return MRFROMLONG(TRUE);
}

MRESULT QueryItemText(const ListBox& lb, SHORT at, LONG cchMax, char* buffer) {
    if (!buffer || cchMax <= 0) {
        return MRFROMSHORT(0);
    }
    buffer[0] = 0;
    if (at < 0 || at >= lb.Count()) {
        return MRFROMSHORT(0);
    }
    const std::string& text = lb.items[static_cast<std::size_t>(at)];
    const auto n = std::min<std::size_t>(text.size(), static_cast<std::size_t>(cchMax - 1));
    text.copy(buffer, n);
    buffer[n] = 0;
    return MRFROMSHORT(static_cast<USHORT>(n));
}

MRESULT QueryItemTextLength(const ListBox& lb, SHORT at) {
    if (at < 0 || at >= lb.Count()) {
        return MRFROMSHORT(static_cast<USHORT>(LIT_ERROR));
    }
    return MRFROMSHORT(static_cast<USHORT>(lb.items[static_cast<std::size_t>(at)].size()));
}

MRESULT SelectItem(HWND hwnd, ListBox& lb, SHORT at, bool select) {
    if (!select && (at == LIT_NONE || at == lb.selected)) {
        Select(hwnd, lb, LIT_NONE, false);
        return MRFROMLONG(TRUE);
    }
    if (at < 0 || at >= lb.Count()) {
        return MRFROMLONG(FALSE);
    }
    if (select) {
        Select(hwnd, lb, at, false);
    }
    return MRFROMLONG(TRUE);
}

} // namespace

MRESULT ListBoxProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_CREATE) {
        return Create(hwnd);
    }
    const State lb = ControlState<ListBox>(hwnd);
    if (!lb) {
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
    switch (msg) {
        case WM_PAINT:
            Paint(hwnd, *lb);
            return nullptr;
        case WM_SIZE:
            UpdateBar(hwnd, *lb);
            SetTop(hwnd, *lb, lb->top);
            Repaint(hwnd);
            return nullptr;
        case WM_BUTTON1DOWN:
        case WM_BUTTON1DBLCLK:
            return Press(hwnd, *lb, msg == WM_BUTTON1DBLCLK, mp1);
        case WM_MOUSEMOVE:
            if (lb->tracking) {
                TrackTo(hwnd, *lb, SHORT2FROMMP_SIGNED(mp1));
            }
            return WinDefWindowProc(hwnd, msg, mp1, mp2);
        case WM_TIMER:
            if (SHORT1FROMMP(mp1) == TID_CONTROLREPEAT) {
                DragRepeat(hwnd, *lb);
                return nullptr;
            }
            return WinDefWindowProc(hwnd, msg, mp1, mp2);
        case WM_BUTTON1UP:
            EndTracking(hwnd, *lb);
            return MRFROMLONG(TRUE);
        case WM_CAPTURECHANGED:
            CaptureChanged(hwnd, *lb);
            return nullptr;
        case WM_CHAR:
            if (WinIsWindowEnabled(hwnd) && Key(hwnd, *lb, SHORT1FROMMP(mp1), SHORT2FROMMP(mp2))) {
                return MRFROMLONG(TRUE);
            }
            return WinDefWindowProc(hwnd, msg, mp1, mp2);
        case WM_MOUSEWHEEL:
            if (WinIsWindowEnabled(hwnd)) {
                SetTop(hwnd, *lb, lb->top - LIST_WHEELLINES * SHORT1FROMMP_SIGNED(mp2));
            }
            return MRFROMLONG(TRUE);
        case WM_VSCROLL:
            if (SHORT1FROMMP(mp1) == LIST_SCROLLBARID) {
                Scroll(hwnd, *lb, SHORT2FROMMP(mp2), SHORT1FROMMP_SIGNED(mp2));
            }
            return nullptr;
        case WM_SETFOCUS:
            if (!SHORT1FROMMP(mp2)) {
                EndTracking(hwnd, *lb);
            }
            Repaint(hwnd);
            Notify(hwnd, SHORT1FROMMP(mp2) ? LN_SETFOCUS : LN_KILLFOCUS);
            return nullptr;
        case WM_ENABLE:
            if (!SHORT1FROMMP(mp1)) {
                EndTracking(hwnd, *lb);
            }
            if (lb->bar) {
                WinEnableWindow(lb->bar, SHORT1FROMMP(mp1));
            }
            Repaint(hwnd);
            return nullptr;
        case WM_DESTROY:
            EndTracking(hwnd, *lb);
            return nullptr;
        case LM_INSERTITEM:
            return InsertItem(hwnd, *lb, SHORT1FROMMP_SIGNED(mp1), static_cast<const char*>(mp2));
        case LM_DELETEITEM:
            return DeleteItem(hwnd, *lb, SHORT1FROMMP_SIGNED(mp1));
        case LM_DELETEALL:
            return DeleteAll(hwnd, *lb);
        case LM_QUERYITEMCOUNT:
            return MRFROMSHORT(static_cast<USHORT>(lb->Count()));
        case LM_QUERYITEMTEXT:
            return QueryItemText(*lb, SHORT1FROMMP_SIGNED(mp1), SHORT2FROMMP(mp1),
                                 static_cast<char*>(mp2));
        case LM_QUERYITEMTEXTLENGTH:
            return QueryItemTextLength(*lb, SHORT1FROMMP_SIGNED(mp1));
        case LM_SELECTITEM:
            return SelectItem(hwnd, *lb, SHORT1FROMMP_SIGNED(mp1), SHORT1FROMMP(mp2));
        case LM_QUERYSELECTION:
            return MRFROMSHORT(static_cast<USHORT>(lb->selected));
        case LM_SETTOPINDEX:
            SetTop(hwnd, *lb, SHORT1FROMMP_SIGNED(mp1));
            return MRFROMLONG(TRUE);
        case LM_QUERYTOPINDEX:
            return MRFROMSHORT(static_cast<USHORT>(lb->Count() ? lb->top : LIT_NONE));
        default:
            return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

void InspectListBox(const Window& w, JsonLine& line) {
    // `extra` carries no type of its own, so this test is what makes the cast below valid. A
    // window without list box state adds no fields.
    if (w.extraType != &typeid(ListBox)) {
        return;
    }
    const auto* lb = static_cast<const ListBox*>(w.extra.get());
    std::lock_guard guard(lb->published);
    line.Strings("items", lb->items);
    line.Number("selected", lb->selected);
    line.Number("top", lb->items.empty() ? LIT_NONE : lb->top);
}

} // namespace pm::win
