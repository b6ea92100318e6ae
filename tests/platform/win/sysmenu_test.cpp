// The system menu by the keyboard and the pointer: Alt+Space and Shift+Esc,
// its items and which are greyed, its mnemonics, Left and Right between it
// and the menu bar, and a minimised frame's icon.
#include "frame_fixture.h"

namespace wintest {
namespace {

using SystemMenu = FrameFixture;

const std::vector<std::string> kItems = {"~Restore",  "~Move", "~Size",         "Mi~nimize",
                                         "Ma~ximize", "",      "~Close\tAlt+F4"};

TEST_F(SystemMenu, AltSpaceAndShiftEscOpenItWithTheDisabledItemsGreyed) {
    MakeFrame();
    struct Case {
        const char* key;
        ULONG place; // SWP_MINIMIZE, SWP_MAXIMIZE or 0
        std::vector<std::string> disabled;
    };
    const Case cases[] = {
        {"alt+space", 0, {"~Restore"}},
        {"shift+esc", 0, {"~Restore"}},
        {"alt+space", SWP_MAXIMIZE, {"~Move", "~Size", "Ma~ximize"}},
        {"shift+esc", SWP_MINIMIZE, {"~Size", "Mi~nimize"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + std::to_string(c.place));
        WinSetWindowPos(frame, 0, 0, 0, 0, 0, c.place ? c.place : SWP_RESTORE);
        WinSetActiveWindow(HWND_DESKTOP, frame);
        Pump();
        ClearLog();
        auto seen = Watch([&] { Keys({c.key}); }, {{"~Restore", [&] { Keys({"esc"}); }}});
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(Texts(seen[0], "items"), kItems);
        EXPECT_EQ(Texts(seen[0], "disabled"), c.disabled);
        // The keyboard lights the first item that can be chosen.
        const int first = c.place ? 0 : 1;
        EXPECT_EQ(seen[0].fields.at("hilite").number, first);
        EXPECT_TRUE(Log(frame, WM_SYSCOMMAND).empty()) << "Escape chose nothing";
    }
}

TEST_F(SystemMenu, MnemonicsChooseTheItemsThatCanBeChosen) {
    MakeFrame();
    const SWP start = Pos(frame);
    // Restore is greyed on a normal frame: its mnemonic does nothing, and
    // the menu stays up until Escape.
    auto seen = Watch([&] { Keys({"alt+space", "r"}); }, {{"~Restore", [&] { Keys({"esc"}); }}});
    EXPECT_EQ(seen.size(), 1u);
    EXPECT_TRUE(Log(frame, WM_SYSCOMMAND).empty());

    Keys({"alt+space", "x"});
    Pump();
    EXPECT_TRUE(Pos(frame).fs & SWP_MAXIMIZE);
    Keys({"alt+space", "r"});
    Pump();
    EXPECT_EQ(Pos(frame).cx, start.cx);
    EXPECT_FALSE(Pos(frame).fs & (SWP_MAXIMIZE | SWP_MINIMIZE));
    Keys({"shift+esc", "n"});
    Pump();
    EXPECT_TRUE(Pos(frame).fs & SWP_MINIMIZE);
    WinSetActiveWindow(HWND_DESKTOP, frame);
    Keys({"alt+space", "c"});
    Pump();
    EXPECT_EQ(Log(client, WM_CLOSE).size(), 1u);
}

TEST_F(SystemMenu, LeftAndRightCrossBetweenItAndTheMenuBar) {
    MakeFrame();
    auto key = [&](const char* k) { return [this, k] { Keys({k}); }; };
    // From the system menu Right reaches the bar's first item, Left from
    // there comes back, Left again reaches the bar's last item, and Right
    // from the last item the system menu.
    auto seen = Watch([&] { Keys({"alt+space"}); }, {{"~Restore", key("right")},
                                                     {"~Open", key("left")},
                                                     {"~Restore", key("left")},
                                                     {"~Plaid", key("right")},
                                                     {"~Restore", key("esc")}});
    ASSERT_EQ(seen.size(), 5u);
    // F10 lights the bar's first item; Left from it opens the system menu.
    // Enter chooses Size, whose keyboard sizing Escape ends.
    seen = Watch([&] { Keys({"f10"}); }, {{"~File", key("left")},
                                          {"~Restore", key("down"), 1},
                                          {"~Restore",
                                           [&] {
                                               Keys({"enter", "esc"});
                                           },
                                           2}});
    ASSERT_EQ(seen.size(), 3u) << "Move lit first, Down went on to Size";
    auto sys = Log(frame, WM_SYSCOMMAND);
    ASSERT_FALSE(sys.empty());
    EXPECT_EQ(sys[0].mp1 & 0xFFFF, SC_SIZE);
}

// Keys typed in a burst, faster than the menus change, are each taken in
// order by the menu that is up when its turn comes: none is lost while menu
// mode passes from one menu to the next, and none goes to a menu that has
// just ended. Each burst ends in a choice that only that order makes.
TEST_F(SystemMenu, KeysTypedAheadAreTakenInOrderAcrossTheMenus) {
    MakeFrame();
    HWND popup = WinLoadMenu(client, 0, 77);
    ASSERT_NE(popup, 0u);
    WinSetOwner(popup, client);
    WinSetParent(popup, HWND_DESKTOP, FALSE);
    WinSetWindowPos(popup, HWND_TOP, 150, 150, 0, 0, SWP_MOVE | SWP_SHOW);
    struct Case {
        const char* what;
        std::function<void()> open;
        std::vector<Step> steps; // empty: the burst comes with the keys that open
        ULONG command;
    };
    auto burst = [&](std::vector<const char*> keys) {
        return [this, keys] {
            for (const char* k : keys) {
                ASSERT_TRUE(ops->Key(k)) << k;
            }
        };
    };
    const Case cases[] = {
        // Right to the bar's File, Left back, Left to its View: Plaid.
        {"from the system menu",
         [&] { Keys({"alt+space"}); },
         {{"~Restore", burst({"right", "left", "left", "enter"})}},
         21},
        // Left to the system menu, Right to File's pull-down, Down to Quit.
        {"from the menu bar",
         [&] { Keys({"f10"}); },
         {{"~File", burst({"left", "right", "down", "enter"}), 0}},
         13},
        {"before the system menu shows",
         burst({"alt+space", "right", "left", "left", "enter"}),
         {},
         21},
        {"before the menu bar lights", burst({"f10", "left", "right", "down", "enter"}), {}, 13},
        // In a pop-up menu Right and Left go round its own items.
        {"in a pop-up menu",
         [&] { WinPostMsg(popup, MM_STARTMENUMODE, MPFROM2SHORT(TRUE, FALSE), nullptr); },
         {{"~Open", burst({"right", "left", "down", "enter"})}},
         13},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WinSetActiveWindow(HWND_DESKTOP, frame);
        Pump();
        ClearLog();
        Watch(c.open, c.steps);
        std::vector<ULONG> commands;
        for (const Record& r : Log(client, WM_COMMAND)) {
            commands.push_back(r.mp1 & 0xFFFF);
        }
        EXPECT_EQ(commands, std::vector<ULONG>{c.command});
    }
    WinDestroyWindow(popup);
}

TEST_F(SystemMenu, WithoutAMenuBarLeftAndRightStayInIt) {
    MakeFrame(kFcf);
    // Down after them still steps through the same menu.
    auto seen = Watch([&] { Keys({"alt+space"}); }, {{"~Restore",
                                                      [&] {
                                                          Keys({"left", "right", "down"});
                                                      }},
                                                     {"~Restore", [&] { Keys({"esc"}); }, 2}});
    EXPECT_EQ(seen.size(), 2u);
    ULONG fcf = FCF_TITLEBAR | FCF_SIZEBORDER;
    HWND plain =
        WinCreateStdWindow(HWND_DESKTOP, WS_VISIBLE, &fcf, "Recorder", "Plain", 0, 0, 0, nullptr);
    Pump();
    ClearLog();
    // No system menu: Alt+Space opens nothing (a menu would hold Pump).
    Keys({"alt+space"});
    Pump();
    EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), plain);
    WinDestroyWindow(plain);
}

TEST_F(SystemMenu, AClickOnTheIconOpensItAndADoubleClickRestores) {
    MakeFrame();
    WinSetWindowPos(frame, 0, 0, 0, 0, 0, SWP_MINIMIZE);
    Pump();
    const SWP icon = Pos(frame);
    ASSERT_TRUE(icon.fs & SWP_MINIMIZE);
    const int x = icon.x + icon.cx / 2, y = icon.y + icon.cy / 2;
    auto seen = Watch([&] { ops->Click(1, x, y); }, {{"~Restore", [&] { Keys({"esc"}); }}});
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(Texts(seen[0], "disabled"), (std::vector<std::string>{"~Size", "Mi~nimize"}));
    // The menu opens above the icon, which lies along the bottom of the screen.
    EXPECT_GE(seen[0].y, icon.y + icon.cy);
    EXPECT_TRUE(Pos(frame).fs & SWP_MINIMIZE);

    ops->DoubleClick(1, x, y);
    Pump();
    const SWP back = Pos(frame);
    EXPECT_FALSE(back.fs & SWP_MINIMIZE);
    EXPECT_EQ(back.x, kX);
    EXPECT_EQ(back.cx, kCx);
    EXPECT_TRUE(WinIsWindowVisible(client));
}

} // namespace
} // namespace wintest
