// The list box: items in and out, selected by the mouse and the keys,
// scrolled by its own scroll bar and the mouse wheel.
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "control_fixture.h"
#include "platform/win/text.h"

namespace wintest {
namespace {

class ListBox : public ControlFixture {
  protected:
    // A list box at (20, 40), 120 wide, five items high, with `count` items
    // "item 0", "item 1" ...
    HWND List(int count) {
        // Five rows and one pel of edge at the top and the bottom. The tests count on this: with
        // 20 items the last possible top is 20 - 5 = 15.
        HWND l = MakeControl(WC_LISTBOX, 0, 20, 40, 120, 2 + 5 * Row(), nullptr);
        for (int i = 0; i < count; ++i) {
            const std::string text = "item " + std::to_string(i);
            WinSendMsg(l, LM_INSERTITEM, MPFROMSHORT(static_cast<USHORT>(LIT_END)),
                       const_cast<char*>(text.c_str()));
        }
        Pump();
        // Forgets what the setup caused, so tests see only their own notifications.
        ClearLog();
        return l;
    }
    static LONG Row() { return pm::win::LineHeight(); }
    // The middle of row r (0 at the top) in the list box.
    static LONG RowY(HWND l, int r) {
        // Rows count down while y grows up. With rows of 16 pels the box is 82 high: row 0 is at
        // 82 - 1 - 8 = 73 and row 4 at 82 - 1 - 64 - 8 = 9.
        SWP s;
        WinQueryWindowPos(l, &s);
        return s.cy - 1 - r * Row() - Row() / 2;
    }
    static int Query(HWND l, ULONG msg) {
        // The answer comes in 16 unsigned bits; the cast to SHORT turns it back into a negative
        // value such as LIT_NONE.
        return static_cast<SHORT>(
            SHORT1FROMMR(WinSendMsg(l, msg, MPFROMSHORT(static_cast<USHORT>(LIT_FIRST)), nullptr)));
    }
    static int Selected(HWND l) { return Query(l, LM_QUERYSELECTION); }
    static int Top(HWND l) { return Query(l, LM_QUERYTOPINDEX); }
    static std::string ItemText(HWND l, int i, int cchMax = 64) {
        // The starting text shows whether the list box wrote anything: for an item that does not
        // exist it must store an empty string. cchMax must not exceed these 64 bytes.
        char buffer[64] = "unchanged";
        WinSendMsg(l, LM_QUERYITEMTEXT,
                   MPFROM2SHORT(static_cast<USHORT>(i), static_cast<USHORT>(cchMax)), buffer);
        return buffer;
    }
    static HWND Bar(HWND l) {
        HWND bar = WinWindowFromID(l, LIST_SCROLLBARID);
        EXPECT_NE(bar, 0u);
        return bar;
    }
};

TEST_F(ListBox, ItemsGoInAndOut) {
    HWND l = List(0);
    const auto insert = [&](SHORT at, const char* text) {
        return static_cast<SHORT>(SHORT1FROMMR(WinSendMsg(
            l, LM_INSERTITEM, MPFROMSHORT(static_cast<USHORT>(at)), const_cast<char*>(text))));
    };
    EXPECT_EQ(insert(LIT_END, "b"), 0);
    EXPECT_EQ(insert(LIT_END, "c"), 1);
    EXPECT_EQ(insert(0, "a"), 0);
    // An index equal to the count appends. There are then 4 items, so 5 leaves a gap and is
    // refused.
    EXPECT_EQ(insert(3, "d"), 3);
    EXPECT_EQ(insert(5, "beyond"), LIT_ERROR);
    EXPECT_EQ(insert(-2, "before"), LIT_ERROR);
    EXPECT_EQ(SHORT1FROMMR(WinSendMsg(l, LM_QUERYITEMCOUNT, nullptr, nullptr)), 4);
    EXPECT_EQ(ItemText(l, 0), "a");
    EXPECT_EQ(ItemText(l, 3), "d");
    EXPECT_EQ(ItemText(l, 4), ""); // none: an empty buffer
    EXPECT_EQ(insert(LIT_END, "hello"), 4);
    // The limit counts the closing zero, so 3 leaves room for two characters.
    EXPECT_EQ(ItemText(l, 4, 3), "he");
    EXPECT_EQ(SHORT1FROMMR(WinSendMsg(l, LM_QUERYITEMTEXTLENGTH, MPFROMSHORT(4), nullptr)), 5);
    // A selection follows its item.
    WinSendMsg(l, LM_SELECTITEM, MPFROMSHORT(2), MPFROMSHORT(TRUE));
    insert(0, "first");
    EXPECT_EQ(Selected(l), 3);
    // The answer is the number of items left: six before, five after.
    EXPECT_EQ(SHORT1FROMMR(WinSendMsg(l, LM_DELETEITEM, MPFROMSHORT(0), nullptr)), 5);
    EXPECT_EQ(Selected(l), 2);
    WinSendMsg(l, LM_DELETEITEM, MPFROMSHORT(2), nullptr);
    EXPECT_EQ(Selected(l), LIT_NONE);
    WinSendMsg(l, LM_DELETEALL, nullptr, nullptr);
    EXPECT_EQ(SHORT1FROMMR(WinSendMsg(l, LM_QUERYITEMCOUNT, nullptr, nullptr)), 0);
    EXPECT_EQ(Top(l), LIT_NONE);
    EXPECT_TRUE(Notes().empty()); // the program's own changes are not notified
}

TEST_F(ListBox, TheMouseSelects) {
    HWND l = List(3);
    ClickAt(l, 30, RowY(l, 1));
    EXPECT_EQ(Selected(l), 1);
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), l);
    EXPECT_EQ(Notes(), (std::vector<USHORT>{LN_SETFOCUS, LN_SELECT}));
    ClickAt(l, 30, RowY(l, 4)); // below the last item
    EXPECT_EQ(Selected(l), 1);
    const POINTL p = OnScreen(l, 30, RowY(l, 2));
    host->DoubleClick(1, p.x, p.y);
    Pump();
    EXPECT_EQ(Selected(l), 2);
    // Lists only what came after the Notes() call above.
    EXPECT_EQ(Notes(), (std::vector<USHORT>{LN_SELECT, LN_SELECT, LN_ENTER}));
}

TEST_F(ListBox, KeysMoveTheSelection) {
    // Each case starts with 20 items, 5 in view and none selected. A page key moves by 4, one less
    // than the view, so one row stays: from 0 to 4, then to 8 with 4 at the top. Going up from 19
    // gives 15 and then 11.
    const struct {
        std::vector<const char*> keys;
        int selected, top;
    } cases[] = {
        {{"down"}, 0, 0},
        {{"up"}, 0, 0},
        {{"end"}, 19, 15},
        {{"end", "home"}, 0, 0},
        {{"down", "down", "down"}, 2, 0},
        {{"pagedown"}, 0, 0}, // nothing selected: the top item first
        {{"home", "pagedown"}, 4, 0},
        {{"home", "pagedown", "pagedown"}, 8, 4},
        {{"end", "pageup"}, 15, 15},
        {{"end", "pageup", "pageup"}, 11, 11},
        {{"end", "down"}, 19, 15},
        {{"home", "up"}, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys.back());
        HWND l = List(20);
        WinSetFocus(HWND_DESKTOP, l);
        Pump();
        for (const char* k : c.keys) {
            Keys({k});
        }
        EXPECT_EQ(Selected(l), c.selected);
        EXPECT_EQ(Top(l), c.top);
        WinDestroyWindow(l);
    }
}

TEST_F(ListBox, OtherKeysGoToTheOwner) {
    HWND l = List(3);
    WinSetFocus(HWND_DESKTOP, l);
    Pump();
    ClearLog();
    Keys({"enter", "tab", "left", "space"});
    std::vector<USHORT> passed;
    for (const Record& r : Log(owner, WM_CHAR)) {
        // WM_CHAR comes for presses and releases; only the presses are kept.
        if (!(r.mp1 & KC_KEYUP)) {
            // The virtual key is in the upper 16 bits of mp2.
            passed.push_back(static_cast<USHORT>(r.mp2 >> 16));
        }
    }
    EXPECT_EQ(passed, (std::vector<USHORT>{VK_NEWLINE, VK_TAB, VK_LEFT, VK_SPACE}));
    EXPECT_EQ(Selected(l), LIT_NONE);
}

TEST_F(ListBox, TheScrollBarShowsWhenTheItemsDoNotFit) {
    // Five items just fill the box, so the sixth brings the bar and taking one out hides it again.
    HWND l = List(5);
    HWND bar = Bar(l);
    EXPECT_FALSE(WinIsWindowVisible(bar));
    WinSendMsg(l, LM_INSERTITEM, MPFROMSHORT(static_cast<USHORT>(LIT_END)),
               const_cast<char*>("item 5"));
    Pump();
    EXPECT_TRUE(WinIsWindowVisible(bar));
    SWP lb, sb;
    WinQueryWindowPos(l, &lb);
    WinQueryWindowPos(bar, &sb);
    EXPECT_EQ(sb.x + sb.cx, lb.cx - 1); // inside the edge, on the right
    EXPECT_EQ(sb.cy, lb.cy - 2);
    WinSendMsg(l, LM_DELETEITEM, MPFROMSHORT(0), nullptr);
    Pump();
    EXPECT_FALSE(WinIsWindowVisible(bar));
}

TEST_F(ListBox, ItsScrollBarScrolls) {
    HWND l = List(20);
    HWND bar = Bar(l);
    SWP sb;
    WinQueryWindowPos(bar, &sb);
    ClickAt(bar, sb.cx / 2, 4); // the down arrow
    EXPECT_EQ(Top(l), 1);
    ClickAt(bar, sb.cx / 2, sb.cy - 4); // the up arrow
    EXPECT_EQ(Top(l), 0);
    // The arrows are as high as the bar is wide, so this point lies just past the lower one. The
    // trough scrolls by 4, like the page keys.
    ClickAt(bar, sb.cx / 2, sb.cx + 2); // the trough above the down arrow
    EXPECT_EQ(Top(l), 4);
    EXPECT_EQ(SHORT1FROMMR(WinSendMsg(bar, SBM_QUERYPOS, nullptr, nullptr)), 4);
    // The thumb dragged to the bottom: the last page.
    const POINTL thumb = OnScreen(bar, sb.cx / 2, sb.cy - sb.cx - 2 - 4 * 3);
    // The thumb is grabbed below the upper arrow, a little further down because position 4 has
    // already moved it.
    host->Move(thumb.x, thumb.y);
    host->Down(1);
    // Far beyond the end of the bar, so the position has to stop at its maximum of 15.
    host->Move(thumb.x, thumb.y - 200);
    Pump();
    EXPECT_EQ(Top(l), 15); // while dragging
    host->Up(1);
    Pump();
    EXPECT_EQ(Top(l), 15);
    EXPECT_EQ(SHORT1FROMMR(WinSendMsg(bar, SBM_QUERYPOS, nullptr, nullptr)), 15);
    EXPECT_EQ(Selected(l), LIT_NONE);
}

TEST_F(ListBox, TheWheelScrollsOverItemsAndBar) {
    HWND l = List(20);
    WinSendMsg(l, LM_SELECTITEM, MPFROMSHORT(1), MPFROMSHORT(TRUE));
    // The cases build on each other in one list, at 3 items a notch: 0 to 3, then 33 cut to 15,
    // back by 6 to 9, on to 12, and up to the limit at 0.
    const struct {
        bool onBar;
        int notches;
        int top;
    } cases[] = {
        {false, -1, 3}, {false, -10, 15}, {true, 2, 9}, {true, -1, 12}, {false, 100, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.notches);
        if (c.onBar) {
            Wheel(Bar(l), 8, 40, c.notches);
        } else {
            Wheel(l, 30, RowY(l, 2), c.notches);
        }
        EXPECT_EQ(Top(l), c.top);
    }
    // Scrolling leaves the selection alone, even while item 1 is out of view.
    EXPECT_EQ(Selected(l), 1);
}

TEST_F(ListBox, DraggingCarriesTheSelectionAndScrolls) {
    HWND l = List(20);
    const POINTL start = OnScreen(l, 30, RowY(l, 1));
    host->Move(start.x, start.y);
    host->Down(1);
    const POINTL row3 = OnScreen(l, 30, RowY(l, 3));
    host->Move(row3.x, row3.y);
    Pump();
    EXPECT_EQ(Selected(l), 3);
    // Below the items: the selection runs on, scrolling.
    host->Move(row3.x, start.y - 200);
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The mouse no longer moves, so the scrolling has to go on by itself as time passes. Item 9 is
    // well outside the first view, and the time limit keeps a failure from hanging the test.
    while (Selected(l) < 9 && std::chrono::steady_clock::now() < limit) {
        Pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    host->Up(1);
    Pump();
    const int at = Selected(l);
    EXPECT_GE(at, 9);
    EXPECT_EQ(Top(l), at - 4); // the selected item at the bottom
    // Time for one more step to show itself if the scrolling had not stopped with the button.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    Pump();
    EXPECT_EQ(Selected(l), at); // let go: no more
}

TEST_F(ListBox, TheSelectedItemIsHighlighted) {
    HWND l = List(3);
    // Near the right side, past the short text, so the pel shows the background of the row and not
    // a letter.
    const POINTL row1 = OnScreen(l, 100, RowY(l, 1));
    const ULONG window = static_cast<ULONG>(WinQuerySysColor(HWND_DESKTOP, SYSCLR_WINDOW, 0));
    const ULONG hilite =
        static_cast<ULONG>(WinQuerySysColor(HWND_DESKTOP, SYSCLR_HILITEBACKGROUND, 0));
    EXPECT_EQ(Pel(row1.x, row1.y), window & 0xFFFFFF);
    WinSendMsg(l, LM_SELECTITEM, MPFROMSHORT(1), MPFROMSHORT(TRUE));
    Pump();
    EXPECT_EQ(Pel(row1.x, row1.y), hilite & 0xFFFFFF);
}

} // namespace
} // namespace wintest
