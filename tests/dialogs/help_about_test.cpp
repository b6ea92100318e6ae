// The Help dialog lists its 28 lines, scrolls by its scroll bar, the mouse
// wheel and the keys, and leaves the keyboard to its Ok button; the About
// dialog's icons slide together until they touch and apart until they are
// back.
#include "dialogs/dialogs.h"
#include "dialogs_fixture.h"
#include "shell/app.h"
#include "shell/commands.h"

namespace zelktest {
namespace {

using Help = DialogTest;
using About = DialogTest;

SHORT TopIndex(HWND hwndList) {
    return static_cast<SHORT>(
        SHORT1FROMMR(WinSendMsg(hwndList, LM_QUERYTOPINDEX, nullptr, nullptr)));
}

HWND ChildOfClass(const pmtest::WindowList& list, HWND hwndParent, const char* cls) {
    for (const pmtest::ListedWindow* w : list.Children(hwndParent)) {
        if (w->cls == cls) {
            return static_cast<HWND>(w->hwnd);
        }
    }
    return 0;
}

TEST_F(Help, ListsTheTwentyEightLinesInOrder) {
    Start();
    Command(IDM_HELP);
    const HWND hwndDlg = WaitDialog(IDD_HELP);
    ASSERT_NE(hwndDlg, 0u);
    const HWND hwndList = WinWindowFromID(hwndDlg, IDC_HELPLIST);
    ASSERT_EQ(SHORT1FROMMR(WinSendMsg(hwndList, LM_QUERYITEMCOUNT, nullptr, nullptr)), 28);
    for (USHORT i = 0; i < 28; ++i) {
        char szWant[256];
        char szGot[256] = {};
        WinLoadString(hab, 0, static_cast<ULONG>(IDS_HELPFIRST + i), sizeof szWant, szWant);
        WinSendMsg(hwndList, LM_QUERYITEMTEXT, MPFROM2SHORT(i, sizeof szGot), MPFROMP(szGot));
        EXPECT_STREQ(szGot, szWant) << "line " << i;
    }
    // The blanks that belong to the texts are kept.
    const pmtest::WindowList list = List();
    const pmtest::ListedWindow* listed = list.ByHandle(hwndList);
    ASSERT_NE(listed, nullptr);
    const auto& items = listed->fields.at("items").items;
    ASSERT_EQ(items.size(), 28u);
    EXPECT_EQ(items[0].text, "Memory Pig Mode:");
    EXPECT_EQ(items[3].text, "for just how much memory this takes up ");
    EXPECT_EQ(items[5].text, " ");
    EXPECT_EQ(items[22].text, "/h - Help.  See this dialog ");
    EXPECT_EQ(items[27].text, "/m - MemPig mode on");
    ClickOn(WinWindowFromID(hwndDlg, DID_OK));
    EXPECT_TRUE(WaitClosed(IDD_HELP));
    EXPECT_EQ(Stop(), 0);
}

TEST_F(Help, TheListScrollsByItsScrollBarAndTheWheelAndTheKeyboardStaysOnOk) {
    Start();
    Command(IDM_HELP);
    const HWND hwndDlg = WaitDialog(IDD_HELP);
    ASSERT_NE(hwndDlg, 0u);
    const HWND hwndOk = WinWindowFromID(hwndDlg, DID_OK);
    const HWND hwndList = WinWindowFromID(hwndDlg, IDC_HELPLIST);
    // The list is no tab stop: Ok has the focus and Tab keeps it there.
    EXPECT_EQ(Focus(), hwndOk);
    for (const char* key : {"tab", "shift+tab"}) {
        Key(key);
        EXPECT_EQ(Focus(), hwndOk) << key;
    }
    EXPECT_EQ(TopIndex(hwndList), 0);

    // The bar's lower arrow and the trough beneath the thumb.
    const HWND hwndBar = ChildOfClass(List(), hwndList, "#scrollbar");
    ASSERT_NE(hwndBar, 0u);
    SWP swpBar;
    WinQueryWindowPos(hwndBar, &swpBar);
    const int cxArrow = static_cast<int>(swpBar.cx);
    ClickAt(hwndBar, cxArrow / 2, cxArrow / 2);
    EXPECT_EQ(TopIndex(hwndList), 1);
    ClickAt(hwndBar, cxArrow / 2, static_cast<int>(swpBar.cy) - cxArrow / 2);
    EXPECT_EQ(TopIndex(hwndList), 0);
    ClickAt(hwndBar, cxArrow / 2, cxArrow + 2);
    const SHORT sPage = TopIndex(hwndList);
    EXPECT_GT(sPage, 1);

    // The wheel over the list: towards the user scrolls on, away back.
    const POINTL ptl = ScreenPoint(hwndList, 20, 20);
    Host().Move(static_cast<int>(ptl.x), static_cast<int>(ptl.y));
    Host().Wheel(-1);
    Idle();
    EXPECT_EQ(TopIndex(hwndList), sPage + LIST_WHEELLINES);
    Host().Wheel(2);
    Idle();
    EXPECT_EQ(TopIndex(hwndList), sPage - LIST_WHEELLINES);
    // The keys scroll it while Ok keeps the focus; End shows the last page.
    const int sEnd = 28 - (sPage + 1);
    const struct {
        const char* key;
        int sTop;
    } aKeys[] = {{"home", 0},
                 {"down", 1},
                 {"down", 2},
                 {"up", 1},
                 {"pagedown", 1 + sPage},
                 {"pageup", 1},
                 {"end", sEnd},
                 {"down", sEnd},
                 {"pageup", sEnd - sPage},
                 {"home", 0},
                 {"up", 0}};
    for (const auto& k : aKeys) {
        Key(k.key);
        EXPECT_EQ(TopIndex(hwndList), k.sTop) << k.key;
    }
    // Scrolling never takes the focus from Ok.
    EXPECT_EQ(Focus(), hwndOk);
    Key("enter");
    EXPECT_TRUE(WaitClosed(IDD_HELP));
    EXPECT_EQ(Stop(), 0);
}

// The real timer moves the icons; then, with it stopped, ticks sent one by
// one show the way they go.
TEST_F(About, TheIconsMeetInTheMiddleAndPartUntilTheyAreBack) {
    Start();
    Host().Key("f10");
    Host().Key("down");
    Key("a");
    const HWND hwndDlg = WaitDialog(IDD_ABOUT);
    ASSERT_NE(hwndDlg, 0u);
    const HWND hwndLeft = WinWindowFromID(hwndDlg, IDC_ABOUTICONLEFT);
    const HWND hwndRight = WinWindowFromID(hwndDlg, IDC_ABOUTICONRIGHT);
    const LONG xStart = xAboutStart;
    SWP swp;
    EXPECT_TRUE(WaitFor([&] {
        WinQueryWindowPos(hwndLeft, &swp);
        return swp.x != xStart;
    })) << "the icons do not move";

    ASSERT_TRUE(WinStopTimer(hab, hwndDlg, 0));
    Idle();
    SWP swpLeft, swpRight;
    WinQueryWindowPos(hwndLeft, &swpLeft);
    WinQueryWindowPos(hwndRight, &swpRight);
    const LONG dxStart = swpLeft.x - xStart; // where the timer left it
    const LONG xRightStart = swpRight.x + dxStart;
    const LONG cxIcon = swpLeft.cx;
    ASSERT_GT(xRightStart - xStart, 2 * cxIcon);
    // They touch when the left icon has come halfway, less half an icon.
    const LONG xMeet = xStart + (xRightStart - xStart - cxIcon + 1) / 2;

    auto tick = [&] {
        WinSendMsg(hwndDlg, WM_TIMER, MPFROMSHORT(0), nullptr);
        WinQueryWindowPos(hwndLeft, &swpLeft);
        WinQueryWindowPos(hwndRight, &swpRight);
        // Mirrored, at the same height as ever.
        EXPECT_EQ(swpLeft.x - xStart, xRightStart - swpRight.x);
        EXPECT_EQ(swpLeft.y, swpRight.y);
    };
    if (sAboutStep < 0) {
        // Already on the way back: go on until back at the start.
        while (swpLeft.x > xStart && !HasFailure()) {
            tick();
        }
    }
    LONG xMax = swpLeft.x;
    for (int i = 0; i < 1000 && sAboutStep > 0 && !HasFailure(); ++i) {
        tick();
        xMax = std::max(xMax, swpLeft.x);
    }
    EXPECT_EQ(xMax, xMeet);
    EXPECT_GE(swpLeft.x + cxIcon, swpRight.x) << "they touch where they turn";
    tick();
    EXPECT_LT(swpLeft.x + cxIcon, swpRight.x) << "and part from there";
    for (int i = 0; i < 1000 && sAboutStep < 0 && !HasFailure(); ++i) {
        tick();
    }
    EXPECT_EQ(swpLeft.x, xStart) << "they turn again where they started";
    tick();
    EXPECT_EQ(swpLeft.x, xStart + 1);

    Key("enter");
    EXPECT_TRUE(WaitClosed(IDD_ABOUT));
    EXPECT_EQ(Stop(), 0);
}

} // namespace
} // namespace zelktest
