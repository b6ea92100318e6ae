// The entry field, typed into, clicked and dragged as a user would, with the
// headless host's clipboard.
#include <string>
#include <vector>

#include "control_fixture.h"
#include "platform/gpi/surface.h"
#include "platform/win/clipboard.h"

namespace wintest {
namespace {

ULONG SysColor(LONG clr) {
    return static_cast<ULONG>(WinQuerySysColor(HWND_DESKTOP, clr, 0)) & 0xFFFFFF;
}

class EntryField : public ControlFixture {
  protected:
    // A field 100 x 16 at (20, 40) in the owner, with the focus.
    HWND Field(PCSZ text, ULONG style = ES_MARGIN) {
        HWND f = MakeControl(WC_ENTRYFIELD, style, 20, 40, 100, 16, text);
        WinSetFocus(HWND_DESKTOP, f);
        Pump();
        ClearLog();
        return f;
    }
    static std::pair<int, int> Sel(HWND f) {
        const ULONG s = LONGFROMMR(WinSendMsg(f, EM_QUERYSEL, nullptr, nullptr));
        return {static_cast<int>(s & 0xFFFF), static_cast<int>(s >> 16)};
    }
    static void SetSel(HWND f, int anchor, int caret) {
        WinSendMsg(f, EM_SETSEL,
                   MPFROM2SHORT(static_cast<USHORT>(anchor), static_cast<USHORT>(caret)), nullptr);
    }
    // Where the boundary before character i of the text lies, in the field.
    static LONG XOf(const std::string& text, int i) {
        return CX_ENTRYMARGIN + 1 +
               pm::gpi::QueryTextWidth(std::string_view(text).substr(0, std::size_t(i)), 0);
    }
};

// Keys as the script names them; "=TEXT" types TEXT.
TEST_F(EntryField, EditingKeys) {
    const struct {
        const char* text;
        int anchor, caret;
        std::vector<const char*> keys;
        const char* want;
        int selMin, selMax;
    } cases[] = {
        {"hello", 5, 5, {"backspace"}, "hell", 4, 4},
        {"hello", 0, 0, {"backspace"}, "hello", 0, 0},
        {"hello", 0, 0, {"delete"}, "ello", 0, 0},
        {"hello", 5, 5, {"delete"}, "hello", 5, 5},
        {"hello", 1, 4, {"delete"}, "ho", 1, 1},
        {"hello", 1, 4, {"backspace"}, "ho", 1, 1},
        {"hello", 0, 5, {"=x"}, "x", 1, 1}, // typing over the selection
        {"hello", 5, 5, {"home", "=> "}, "> hello", 2, 2},
        {"hello", 0, 0, {"end", "shift+left", "shift+left", "=p!"}, "help!", 5, 5},
        {"hello", 0, 0, {"right", "right", "shift+home"}, "hello", 0, 2},
        {"hello", 2, 2, {"shift+end"}, "hello", 2, 5},
        {"hello", 0, 0, {"left"}, "hello", 0, 0},
        {"hello", 5, 5, {"right"}, "hello", 5, 5},
        {"hello", 1, 4, {"left"}, "hello", 1, 1}, // a selection collapses to its end
        {"hello", 1, 4, {"right"}, "hello", 4, 4},
        {"hello", 4, 1, {"shift+right", "shift+right"}, "hello", 3, 4},
        {"", 0, 0, {"=a b", "space"}, "a b ", 4, 4},
        {"hello", 0, 0, {"up", "tab", "enter", "esc"}, "hello", 0, 0}, // not the field's
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text + std::string(" then ") + c.keys.front());
        HWND f = Field(c.text);
        SetSel(f, c.anchor, c.caret);
        for (const char* k : c.keys) {
            if (k[0] == '=') {
                Type(k + 1);
            } else {
                Keys({k});
            }
        }
        EXPECT_EQ(Text(f), c.want);
        EXPECT_EQ(Sel(f), std::make_pair(c.selMin, c.selMax));
        WinDestroyWindow(f);
    }
}

TEST_F(EntryField, KeysNotItsOwnGoToTheOwner) {
    HWND f = Field("12");
    Keys({"tab", "enter", "up", "f1"});
    std::vector<USHORT> keys;
    for (const Record& r : Log(owner, WM_CHAR)) {
        if (!(r.mp1 & KC_KEYUP)) {
            keys.push_back(static_cast<USHORT>(r.mp2 >> 16));
        }
    }
    EXPECT_EQ(keys, (std::vector<USHORT>{VK_TAB, VK_NEWLINE, VK_UP, VK_F1}));
    EXPECT_EQ(Text(f), "12");
}

TEST_F(EntryField, TypingStopsAtTheLimit) {
    HWND f = Field("");
    WinSendMsg(f, EM_SETTEXTLIMIT, MPFROMSHORT(4), nullptr);
    Type("12345");
    EXPECT_EQ(Text(f), "1234");
    EXPECT_EQ(Notes(),
              (std::vector<USHORT>{EN_CHANGE, EN_CHANGE, EN_CHANGE, EN_CHANGE, EN_OVERFLOW}));
    // Over a selection there is room again.
    SetSel(f, 1, 3);
    Type("xy");
    EXPECT_EQ(Text(f), "1xy4");
    // A text from the program is kept whole, longer or not.
    WinSetWindowText(f, "123456789");
    EXPECT_EQ(Text(f), "123456789");
    EXPECT_EQ(Sel(f), std::make_pair(0, 0));
    Notes();
    Keys({"end", "backspace"});
    EXPECT_EQ(Text(f), "12345678");
    EXPECT_EQ(Notes(), (std::vector<USHORT>{EN_CHANGE}));
}

TEST_F(EntryField, NewFieldsTakeThirtyTwoCharacters) {
    HWND f = Field("");
    Type(std::string(40, 'a'));
    EXPECT_EQ(Text(f), std::string(ENTRY_DEFAULTLIMIT, 'a'));
    EXPECT_EQ(WinSendMsg(f, EM_QUERYCHANGED, nullptr, nullptr), MRFROMLONG(TRUE));
    EXPECT_EQ(WinSendMsg(f, EM_QUERYCHANGED, nullptr, nullptr), MRFROMLONG(FALSE));
}

TEST_F(EntryField, CopyCutAndPasteThroughTheClipboard) {
    HWND f = Field("hello world");
    SetSel(f, 0, 5);
    Keys({"ctrl+insert"});
    EXPECT_EQ(pm::win::ClipboardText(), "hello");
    Keys({"end", "shift+insert"});
    EXPECT_EQ(Text(f), "hello worldhello");
    Keys({"shift+home", "shift+delete"});
    EXPECT_EQ(Text(f), "");
    EXPECT_EQ(pm::win::ClipboardText(), "hello worldhello");
    Keys({"ctrl+v", "ctrl+v"});
    EXPECT_EQ(Text(f), "hello worldhellohello worldhello");
    SetSel(f, 0, 6);
    Keys({"ctrl+x"});
    EXPECT_EQ(Text(f), "worldhellohello worldhello");
    EXPECT_EQ(pm::win::ClipboardText(), "hello ");
    SetSel(f, 0, 5);
    Keys({"ctrl+c", "end", "ctrl+shift+v"});
    EXPECT_EQ(pm::win::ClipboardText(), "world");
    EXPECT_EQ(Text(f), "worldhellohello worldhelloworld");
    // Nothing selected: copy and cut leave the clipboard alone.
    Keys({"ctrl+c", "ctrl+x"});
    EXPECT_EQ(pm::win::ClipboardText(), "world");
}

TEST_F(EntryField, PastedTextIsOneLineWithinTheLimit) {
    const struct {
        const char* clip;
        const char* want;
    } cases[] = {
        {"12\n34", "12"},
        {"1\t2\x7f"
         "3",
         "123"},
        {"\r\nignored", ""},
        {"123456789", "123456"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.clip);
        HWND f = Field("");
        WinSendMsg(f, EM_SETTEXTLIMIT, MPFROMSHORT(6), nullptr);
        ASSERT_TRUE(pm::win::SetClipboardText(c.clip));
        Keys({"shift+insert"});
        EXPECT_EQ(Text(f), c.want);
        WinDestroyWindow(f);
    }
}

TEST_F(EntryField, TheMouseSetsTheCaretAndDragsTheSelection) {
    const std::string text = "0123456789";
    HWND other = Field("x");
    HWND f = MakeControl(WC_ENTRYFIELD, ES_MARGIN, 20, 80, 100, 16, text.c_str());
    const LONG y = 10;
    // A click takes the focus and puts the caret at the nearest boundary.
    ClickAt(f, XOf(text, 3) + 1, y);
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), f);
    EXPECT_EQ(Sel(f), std::make_pair(3, 3));
    EXPECT_NE(WinQueryFocus(HWND_DESKTOP), other);
    // Dragging from 2 to 6 selects 2..6, and typing replaces it.
    const POINTL from = OnScreen(f, XOf(text, 2), y);
    const POINTL to = OnScreen(f, XOf(text, 6), y);
    host->Move(from.x, from.y);
    host->Down(1);
    host->Move((from.x + to.x) / 2, to.y);
    host->Move(to.x, to.y);
    host->Up(1);
    Pump();
    EXPECT_EQ(Sel(f), std::make_pair(2, 6));
    // Shift and a click carry the selection on.
    host->HoldShift();
    ClickAt(f, XOf(text, 8), y);
    host->ReleaseShift();
    Pump();
    EXPECT_EQ(Sel(f), std::make_pair(2, 8));
    Type("-");
    EXPECT_EQ(Text(f), "01-89");
    // Past the right end: the end.
    ClickAt(f, 95, y);
    EXPECT_EQ(Sel(f), std::make_pair(5, 5));
}

TEST_F(EntryField, LongTextScrollsToKeepTheCaretInView) {
    HWND f = Field("");
    const std::string text(30, 'W');
    Type(text);
    ASSERT_EQ(Text(f), text);
    // The caret is at the end, inside the field: a click at the right edge
    // lands near the end, not near the start.
    ClickAt(f, 100 - CX_ENTRYMARGIN - 2, 10);
    EXPECT_GT(Sel(f).first, 25);
    Keys({"home"});
    ClickAt(f, CX_ENTRYMARGIN + 1, 10);
    EXPECT_EQ(Sel(f), std::make_pair(0, 0));
}

TEST_F(EntryField, LooksSunkenWithTheSelectionShownWhileFocused) {
    HWND f = Field("88888888");
    SWP s;
    WinQueryWindowPos(f, &s);
    // The margin grows the field around the rectangle it was given.
    EXPECT_EQ(std::make_tuple(s.x, s.y, s.cx, s.cy),
              std::make_tuple(20 - CX_ENTRYMARGIN, 40 - CX_ENTRYMARGIN, 100 + 2 * CX_ENTRYMARGIN,
                              16 + 2 * CX_ENTRYMARGIN));
    const POINTL topLeft = OnScreen(f, 0, s.cy - 1);
    const POINTL bottomRight = OnScreen(f, s.cx - 1, 0);
    EXPECT_EQ(Pel(topLeft.x, topLeft.y), SysColor(SYSCLR_BUTTONDARK));
    EXPECT_EQ(Pel(bottomRight.x, bottomRight.y), SysColor(SYSCLR_BUTTONLIGHT));
    // A pel in the text area beyond the text, in the field's middle row.
    const POINTL empty = OnScreen(f, s.cx - 10, s.cy / 2);
    const ULONG window = SysColor(SYSCLR_WINDOW);
    const ULONG hilite = SysColor(SYSCLR_HILITEBACKGROUND);
    EXPECT_EQ(Pel(empty.x, empty.y), window);
    // The caret, at the start, is the one dark column before the text.
    const POINTL caret = OnScreen(f, XOf("", 0), s.cy / 2);
    EXPECT_EQ(Pel(caret.x, caret.y), SysColor(SYSCLR_WINDOWTEXT));
    // Selected: the highlight under the text, up to the text's end.
    const POINTL inside = OnScreen(f, XOf("88888888", 8) - 1, 3);
    EXPECT_EQ(Pel(inside.x, inside.y), window);
    Keys({"shift+end"});
    EXPECT_EQ(Pel(inside.x, inside.y), hilite);
    EXPECT_EQ(Pel(caret.x, caret.y), hilite);
    // Without the focus: neither selection nor caret.
    WinSetFocus(HWND_DESKTOP, owner);
    Pump();
    EXPECT_EQ(Pel(inside.x, inside.y), window);
    EXPECT_EQ(Pel(caret.x, caret.y), window);
    EXPECT_EQ(Sel(f), std::make_pair(0, 8)); // kept, only not shown
}

TEST_F(EntryField, DisabledTakesNoInput) {
    HWND f = Field("12");
    WinEnableWindow(f, FALSE);
    Pump();
    EXPECT_NE(WinQueryFocus(HWND_DESKTOP), f);
    ClickAt(f, 10, 10);
    Type("3");
    EXPECT_EQ(Text(f), "12");
    EXPECT_NE(WinQueryFocus(HWND_DESKTOP), f);
}

TEST_F(EntryField, FocusIsNotified) {
    HWND f = MakeControl(WC_ENTRYFIELD, ES_MARGIN, 20, 40, 100, 16, "1");
    WinSetFocus(HWND_DESKTOP, f);
    WinSetFocus(HWND_DESKTOP, owner);
    Pump();
    EXPECT_EQ(Notes(), (std::vector<USHORT>{EN_SETFOCUS, EN_KILLFOCUS}));
    EXPECT_EQ(LONGFROMMR(WinSendMsg(f, WM_QUERYDLGCODE, nullptr, nullptr)), DLGC_ENTRYFIELD);
}

PFNWP g_oldEntryProc = nullptr;

// What a dialog does so that a field gaining the focus has its text selected.
MRESULT SelectAllOnFocus(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_SETFOCUS && SHORT1FROMMP(mp2)) {
        const MRESULT r = g_oldEntryProc(hwnd, msg, mp1, mp2);
        WinSendMsg(hwnd, EM_SETSEL,
                   MPFROM2SHORT(0, static_cast<USHORT>(WinQueryWindowTextLength(hwnd))), nullptr);
        return r;
    }
    return g_oldEntryProc(hwnd, msg, mp1, mp2);
}

TEST_F(EntryField, ASubclassSelectsAllOnFocusAndTypingReplacesIt) {
    HWND f = MakeControl(WC_ENTRYFIELD, ES_MARGIN, 20, 40, 100, 16, "250");
    g_oldEntryProc = WinSubclassWindow(f, SelectAllOnFocus);
    ASSERT_NE(g_oldEntryProc, nullptr);
    WinSetFocus(HWND_DESKTOP, f);
    Pump();
    EXPECT_EQ(Sel(f), std::make_pair(0, 3));
    Type("4");
    EXPECT_EQ(Text(f), "4");
    // A click that brings the focus puts the caret where it lands.
    WinSetFocus(HWND_DESKTOP, owner);
    ClickAt(f, XOf("4", 1) + 5, 10);
    EXPECT_EQ(Sel(f), std::make_pair(1, 1));
}

} // namespace
} // namespace wintest
