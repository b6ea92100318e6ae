// Menus: the menu bar with the keyboard and the pointer, check marks, the
// help item, pop-up menus, and accelerator tables.
#include <thread>

#include "platform/win/controls.h"
#include "platform/win/resources.h"
#include "win_fixture.h"

namespace wintest {
namespace {

const MENUITEMTEMPLATE aItems[] = {
    {0, MIS_TEXT | MIS_SUBMENU, 0, 10, "~File"},
    {1, MIS_TEXT, 0, 11, "~Open\t^O"},
    {1, MIS_SEPARATOR, 0, 0, nullptr},
    {1, MIS_TEXT, MIA_DISABLED, 12, "~Locked"},
    {1, MIS_TEXT, 0, 13, "~Quit"},
    {0, MIS_TEXT | MIS_SUBMENU, 0, 20, "~View"},
    {1, MIS_TEXT, 0, 21, "~Plaid"},
    {0, MIS_HELP | MIS_BUTTONSEPARATOR, 0, 70, "~Help"},
};
const MENUTEMPLATE menu = {sizeof aItems / sizeof aItems[0], aItems};
const ACCEL aAccels[] = {{AF_CHAR | AF_CONTROL, 'o', 11}, {AF_VIRTUALKEY, VK_F1 + 4, 21}};
const ACCELTABLE accels = {2, 850, aAccels};

class Menus : public WinFixture {
  protected:
    void SetUp() override {
        WinFixture::SetUp();
        static const RESOURCE res[] = {
            {RT_MENU, 77, &menu}, {RT_ACCELTABLE, 77, &accels}, {RT_MENU, 78, &menu}};
        ASSERT_TRUE(WinRegisterResources(res, 3));
        ULONG fcf = FCF_TITLEBAR | FCF_SIZEBORDER | FCF_MENU | FCF_ACCELTABLE;
        frame = WinCreateStdWindow(HWND_DESKTOP, 0, &fcf, "Recorder", "Menus", 0, 0, 77, &client);
        WinSetWindowPos(frame, HWND_TOP, 10, 10, 280, 200,
                        SWP_MOVE | SWP_SIZE | SWP_SHOW | SWP_ZORDER | SWP_ACTIVATE);
        bar = WinWindowFromID(frame, FID_MENU);
        Pump();
        ClearLog();
    }
    void Key(USHORT vk, USHORT ch = 0, USHORT shift = 0) {
        pm::win::InputEvent e;
        e.kind = pm::win::InputEvent::Kind::Key;
        e.vkey = vk;
        e.ch = ch;
        e.shift = shift;
        e.down = true;
        Post(e);
        e.down = false;
        Post(e);
    }
    void Ctrl(USHORT ch) {
        pm::win::InputEvent e;
        e.kind = pm::win::InputEvent::Kind::Key;
        e.vkey = VK_CTRL;
        e.down = true;
        Post(e);
        Key(0, ch);
        e.down = false;
        Post(e);
    }
    std::vector<ULONG> Commands(ULONG msg = WM_COMMAND) {
        std::vector<ULONG> ids;
        for (const Record& r : Log(client, msg)) {
            ids.push_back(r.mp1 & 0xFFFF);
        }
        return ids;
    }
    // The screen point of a bar item's text, found by its left edge.
    POINTL OnBar(LONG x) {
        POINTL p{x, 8};
        WinMapWindowPoints(bar, HWND_DESKTOP, &p, 1);
        return p;
    }
    HWND frame = 0, client = 0, bar = 0;
};

TEST_F(Menus, TheKeyboardWalksTheBarAndChoosesAnItem) {
    ASSERT_NE(bar, 0u);
    WinSetFocus(HWND_DESKTOP, client);
    Key(VK_F10);  // menu mode, "File" lit
    Key(VK_DOWN); // its pull-down, "Open" lit
    Key(VK_DOWN); // past the separator and the disabled item: "Quit"
    Key(VK_NEWLINE);
    Pump();
    EXPECT_EQ(Commands(), std::vector<ULONG>{13});
    ClearLog();
    // Mnemonics: Alt+V opens View, P chooses Plaid.
    Key(0, 'v', KC_ALT);
    Key(0, 'p');
    Pump();
    EXPECT_EQ(Commands(), std::vector<ULONG>{21});
    ClearLog();
    // A bar item without a pull-down is chosen by Alt and its letter at once,
    // as F10 and the letter choose it; the Escape after it finds no menu.
    Key(0, 'h', KC_ALT);
    Key(VK_ESC);
    Key(VK_F10);
    Key(0, 'h');
    Pump();
    EXPECT_EQ(Commands(WM_HELP), (std::vector<ULONG>{70, 70}));
    ClearLog();
    // Escape backs out without a command.
    Key(VK_F10);
    Key(VK_DOWN);
    Key(VK_ESC);
    Key(VK_ESC);
    Pump();
    EXPECT_TRUE(Commands().empty());
}

TEST_F(Menus, ThePointerOpensAPullDownAndChoosesFromIt) {
    // Menu mode runs inside the press on the bar, on this thread: the whole
    // gesture is queued before the thread serves it.
    const POINTL file = OnBar(12);
    Click(1, file.x, file.y);
    // The pull-down hangs below the bar; "Open" is its first row.
    const LONG cyItem = WinQuerySysValue(HWND_DESKTOP, SV_CYMENU);
    Click(1, file.x + 10, file.y - 8 - cyItem / 2 - 2);
    Pump();
    EXPECT_EQ(Commands(), std::vector<ULONG>{11});
    // The help item sends WM_HELP instead.
    ClearLog();
    const POINTL help = OnBar(280 - 2 * 4 - 10);
    Click(1, help.x, help.y, 0);
    Pump();
    EXPECT_TRUE(Commands().empty());
    EXPECT_EQ(Commands(WM_HELP), std::vector<ULONG>{70});
    // A press outside dismisses an open pull-down without a command.
    ClearLog();
    Click(1, file.x, file.y);
    Click(1, 300, 230);
    Pump();
    EXPECT_TRUE(Commands().empty());
}

TEST_F(Menus, AttributesAreFoundInSubmenusWhenAsked) {
    const auto query = [&](USHORT id, BOOL deep) {
        return SHORT1FROMMR(
            WinSendMsg(bar, MM_QUERYITEMATTR, MPFROM2SHORT(id, deep), MPFROMSHORT(MIA_CHECKED)));
    };
    EXPECT_EQ(query(21, TRUE), 0);
    EXPECT_TRUE(WinSendMsg(bar, MM_SETITEMATTR, MPFROM2SHORT(21, TRUE),
                           MPFROM2SHORT(MIA_CHECKED, MIA_CHECKED)));
    EXPECT_EQ(query(21, TRUE), MIA_CHECKED);
    EXPECT_EQ(query(21, FALSE), 0); // not on the bar itself
    EXPECT_FALSE(WinSendMsg(bar, MM_SETITEMATTR, MPFROM2SHORT(99, TRUE),
                            MPFROM2SHORT(MIA_CHECKED, MIA_CHECKED)));
    // Only the bits in the mask change.
    WinSendMsg(bar, MM_SETITEMATTR, MPFROM2SHORT(21, TRUE), MPFROM2SHORT(MIA_DISABLED, 0xFFFF));
    EXPECT_EQ(SHORT1FROMMR(
                  WinSendMsg(bar, MM_QUERYITEMATTR, MPFROM2SHORT(21, TRUE), MPFROMSHORT(0xFFFF))),
              MIA_CHECKED | MIA_DISABLED);
}

TEST_F(Menus, AcceleratorsBecomeCommandsForTheClient) {
    WinSetFocus(HWND_DESKTOP, client);
    Ctrl('o');
    Key(VK_F1 + 4);
    Key(VK_F1 + 4, 0, KC_ALT); // Alt+F5 is not F5
    Ctrl('p');                 // not in the table: an ordinary key
    Pump();
    EXPECT_EQ(Commands(), (std::vector<ULONG>{11, 21}));
    for (const Record& r : Log(client, WM_COMMAND)) {
        EXPECT_EQ(r.mp2 & 0xFFFF, CMDSRC_ACCELERATOR);
    }
    EXPECT_FALSE(Log(client, WM_CHAR).empty());
}

TEST_F(Menus, APopUpMenuDropsItsCommandsFromWhereItIsShown) {
    HWND popup = WinLoadMenu(client, 0, 78);
    ASSERT_NE(popup, 0u);
    WinSetOwner(popup, client);
    WinSetParent(popup, HWND_DESKTOP, FALSE);
    WinSetWindowPos(popup, HWND_TOP, 150, 150, 0, 0, SWP_MOVE | SWP_SHOW);
    WinPostMsg(popup, MM_STARTMENUMODE, MPFROM2SHORT(TRUE, FALSE), nullptr);
    // The first row of File's pull-down, just below the (invisible) bar,
    // clicked once the pull-down shows.
    const LONG cyItem = WinQuerySysValue(HWND_DESKTOP, SV_CYMENU);
    std::thread user([&] {
        for (int i = 0; i < 2000; ++i) {
            const HWND top = WinQueryWindow(HWND_DESKTOP, QW_TOP);
            if (top != popup && WinIsWindowVisible(top)) {
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        Click(1, 160, 150 - cyItem / 2 - 2);
    });
    Pump(); // runs the menu mode until the click chooses
    user.join();
    Pump();
    EXPECT_EQ(Commands(), std::vector<ULONG>{11});
    // Its window words hold a value for the program.
    EXPECT_TRUE(WinSetWindowULong(popup, 0, 0x123456));
    EXPECT_EQ(WinQueryWindowULong(popup, 0), 0x123456u);
    WinDestroyWindow(popup);
}

TEST_F(Menus, WhatIsDrawnUnderAnOpenPullDownIsPaintedWhenItCloses) {
    WinSetFocus(HWND_DESKTOP, client);
    Key(VK_F10);
    Key(VK_DOWN); // File's pull-down, over the client
    RECTL under{};
    // Another thread draws over the whole client while the pull-down shows,
    // as a program's paint thread does, then the user closes the menu.
    std::thread painter([&] {
        for (int i = 0; i < 2000; ++i) {
            const HWND top = WinQueryWindow(HWND_DESKTOP, QW_TOP);
            if (top != frame && WinIsWindowVisible(top)) {
                SWP swp;
                WinQueryWindowPos(top, &swp);
                under = RECTL{swp.x, swp.y, swp.x + swp.cx, swp.y + swp.cy};
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        HPS hps = WinGetPS(client);
        RECTL all;
        WinQueryWindowRect(client, &all);
        WinFillRect(hps, &all, CLR_GREEN);
        WinReleasePS(hps);
        Key(VK_ESC);
        Key(VK_ESC);
    });
    Pump(); // runs the menu mode until the Escapes
    painter.join();
    Pump();
    ASSERT_LT(under.xLeft, under.xRight);
    // The client paints where the pull-down was, rather than the pels saved
    // before the drawing coming back.
    WinMapWindowPoints(HWND_DESKTOP, client, reinterpret_cast<PPOINTL>(&under), 2);
    pm::gpi::Region painted;
    for (const Record& r : Log(client, WM_PAINT)) {
        painted.Union(pm::Rect{r.paint.xLeft, r.paint.yBottom, r.paint.xRight, r.paint.yTop});
    }
    RECTL inClient;
    WinQueryWindowRect(client, &inClient);
    const pm::Rect want = pm::Rect{under.xLeft, under.yBottom, under.xRight, under.yTop}.Intersect(
        pm::Rect{inClient.xLeft, inClient.yBottom, inClient.xRight, inClient.yTop});
    ASSERT_FALSE(want.Empty());
    EXPECT_TRUE(painted.Contains(want));
}

} // namespace
} // namespace wintest
