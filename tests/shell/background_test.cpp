// Background Mode: entered by double click, Ctrl+B and the profile, left by
// the pop-up menu's Restore; the frame's placement and z-order, clicks through
// to the desktop, the pop-up menu, the desktop colour and the switch entry.
#include <fstream>
#include <thread>
#include <unistd.h>

#include "platform/desktop/desktop.h"
#include "platform/gpi/colors.h"
#include "platform/win/controls.h"
#include "platform/win/switchlist.h"
#include "platform/win/system.h"
#include "shell/app.h"
#include "shell/background.h"
#include "zelk_fixture.h"

namespace zelktest {
namespace {

class Background : public ZelkTest {
  protected:
    void SetUp() override {
        pm::gpi::ResetSystemColors();
        // A colour of the colour table, so that the desktop surely changes.
        SetDefaultSettings();
        SETTINGS.lBackgroundColor = CLR_DARKBLUE;
        StoreSettings();
        log_ = testing::TempDir() + "zelk-log-" + std::to_string(getpid());
        std::remove(log_.c_str());
        setenv("PM_LOG", log_.c_str(), 1);
    }
    void TearDown() override {
        ZelkTest::TearDown();
        unsetenv("PM_LOG");
        std::remove(log_.c_str());
    }
    std::string log_;
    static LONG DesktopColor() { return WinQuerySysColor(HWND_DESKTOP, SYSCLR_BACKGROUND, 0); }
    int SwitchEntries() {
        int n = 0;
        for (const auto& [h, entry] : pm::win::SwitchEntries()) {
            n += entry.hwnd == Frame();
        }
        return n;
    }
    SWP Placement() {
        SWP s;
        WinQueryWindowPos(Frame(), &s);
        return s;
    }
    // The frame covers the screen with its borders and bars outside, at the
    // bottom, inactive, with the client's corner on the screen's.
    void ExpectInBackground() {
        const LONG cxB = WinQuerySysValue(HWND_DESKTOP, SV_CXSIZEBORDER);
        const LONG cyB = WinQuerySysValue(HWND_DESKTOP, SV_CYSIZEBORDER);
        const LONG cyBars = WinQuerySysValue(HWND_DESKTOP, SV_CYMENU) +
                            WinQuerySysValue(HWND_DESKTOP, SV_CYTITLEBAR);
        const SWP s = Placement();
        EXPECT_EQ(SETTINGS.fBackground, 1);
        EXPECT_TRUE(Checked(15));
        EXPECT_EQ(s.x, -cxB);
        EXPECT_EQ(s.y, -cyB);
        EXPECT_EQ(s.cx, kWidth + 2 * cxB);
        EXPECT_EQ(s.cy, kHeight + 2 * cyB + cyBars + 1);
        EXPECT_EQ(WinQueryWindow(HWND_DESKTOP, QW_BOTTOM), Frame());
        EXPECT_NE(WinQueryActiveWindow(HWND_DESKTOP), Frame());
        POINTL origin{0, 0};
        WinMapWindowPoints(Client(), HWND_DESKTOP, &origin, 1);
        EXPECT_EQ(origin.x, 0);
        EXPECT_EQ(origin.y, 0);
        EXPECT_TRUE(WinIsWindowVisible(Client()));
        EXPECT_EQ(SwitchEntries(), 0);
        EXPECT_EQ(DesktopColor(), 0x000080);
    }
    // The pop-up menu's open submenu: the topmost visible window that is
    // none of the program's or the shell's, or 0.
    HWND OpenSubmenu() {
        HWND top = WinQueryWindow(HWND_DESKTOP, QW_TOP);
        SWP s;
        if (!top || top == Frame() || top == hwndPopupMenu ||
            top == pm::desktop::ShellMainWindow() || top == pm::desktop::ShellTasksWindow() ||
            !WinQueryWindowPos(top, &s) || (s.fs & SWP_HIDE) || s.cx == 0) {
            return 0;
        }
        return top;
    }
    void ShiftClick(int button, int x, int y) {
        Host().HoldShift();
        Host().Click(button, x, y);
        Host().ReleaseShift();
        Idle();
    }
    // Opens the pop-up menu with Shift and the right button, and expects its
    // commands to hang from one menu-bar height above the pointer.
    void OpenPopup(int x, int y) {
        ShiftClick(2, x, y);
        ExpectSubmenuAt(x, y);
    }
    void ExpectSubmenuAt(int x, int y) {
        const HWND sub = OpenSubmenu();
        ASSERT_NE(sub, 0u) << "no pop-up menu";
        SWP s;
        WinQueryWindowPos(sub, &s);
        EXPECT_EQ(s.x, x);
        EXPECT_EQ(s.y + s.cy, y + WinQuerySysValue(HWND_DESKTOP, SV_CYMENU));
    }
    // Waits for a message box with that text, then presses Enter on it.
    void AnswerBox(const std::string& text) {
        const std::string line = "msgbox PM Zelk!: " + text;
        bool shown = false;
        for (int i = 0; i < 1000 && !shown; ++i) {
            std::ifstream in(log_);
            for (std::string l; std::getline(in, l);) {
                shown |= l == line;
            }
            if (!shown) {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        }
        ASSERT_TRUE(shown) << text;
        Idle();
        Key("enter");
    }
    // The count of frames drawn once it has stopped going up, or as it is
    // after a few seconds.
    static ULONG SettledFrames() {
        ULONG n = QueryFramesDrawnForTest();
        for (int i = 0; i < 40; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(150));
            const ULONG now = QueryFramesDrawnForTest();
            if (now == n) {
                break;
            }
            n = now;
        }
        return n;
    }
    bool PopupChecked(USHORT id) {
        return SHORT1FROMMR(WinSendMsg(hwndPopupMenu, MM_QUERYITEMATTR, MPFROM2SHORT(id, TRUE),
                                       MPFROMSHORT(MIA_CHECKED))) != 0;
    }
};

TEST_F(Background, ADoubleClickEntersAndThePopUpsRestorePutsTheWindowBack) {
    Start();
    const LONG lDesktop = DesktopColor();
    ASSERT_NE(lDesktop, 0x000080);
    // Somewhere of the user's choosing, not the start-up placement.
    WinSetWindowPos(Frame(), 0, 30, 40, 400, 300, SWP_MOVE | SWP_SIZE);
    Idle();
    const SWP before = Placement();
    EXPECT_EQ(SwitchEntries(), 1);
    EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), Frame());

    const RECTL c = ClientOnScreen();
    Host().DoubleClick(1, (c.xLeft + c.xRight) / 2, (c.yBottom + c.yTop) / 2);
    Idle();
    ExpectInBackground();
    EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), pm::desktop::ShellMainWindow());
    WaitFrames(10); // the paint thread runs again

    OpenPopup(200, 150);
    EXPECT_FALSE(PopupChecked(14));
    Key("r"); // ~Restore Zelk
    Idle();
    EXPECT_EQ(SETTINGS.fBackground, 0);
    EXPECT_FALSE(Checked(15));
    EXPECT_EQ(hwndPopupMenu, 0u);
    const SWP after = Placement();
    EXPECT_EQ(after.x, before.x);
    EXPECT_EQ(after.y, before.y);
    EXPECT_EQ(after.cx, before.cx);
    EXPECT_EQ(after.cy, before.cy);
    EXPECT_EQ(WinQueryWindow(HWND_DESKTOP, QW_TOP), Frame());
    EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), Frame());
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), Client());
    EXPECT_EQ(SwitchEntries(), 1);
    EXPECT_EQ(DesktopColor(), lDesktop);
    EXPECT_EQ(Stop(), 0);
}

TEST_F(Background, PlainClicksPassToTheDesktopShiftedOnesReachTheBackground) {
    Start();
    Key("ctrl+b");
    ExpectInBackground();
    const HWND tasks = pm::desktop::ShellTasksWindow();
    const HWND main = pm::desktop::ShellMainWindow();
    // A click that reaches the background sends the task list away, which
    // shows whether it got there.
    struct Case {
        const char* what;
        bool shift;
        bool holdRight;
        bool reaches;
    };
    const Case cases[] = {
        {"a plain left click", false, false, false},
        {"a left click with Shift", true, false, true},
        {"a left click while the right button is held", false, true, true},
    };
    int x = 40; // each case elsewhere, so that no two clicks make a double click
    for (const Case& k : cases) {
        WinSetWindowPos(tasks, HWND_TOP, 0, 0, 0, 0, SWP_SHOW | SWP_ZORDER | SWP_ACTIVATE);
        Idle();
        ASSERT_EQ(WinQueryActiveWindow(HWND_DESKTOP), tasks);
        x += 40;
        Host().Move(x, 50);
        if (k.holdRight) {
            Host().Down(2);
        }
        if (k.shift) {
            Host().HoldShift();
        }
        Host().Click(1, x, 50);
        if (k.shift) {
            Host().ReleaseShift();
        }
        if (k.holdRight) {
            Host().Up(2);
        }
        Idle();
        EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), k.reaches ? main : tasks) << k.what;
        EXPECT_EQ(WinQueryWindow(HWND_DESKTOP, QW_BOTTOM), Frame()) << k.what;
        EXPECT_EQ(OpenSubmenu(), 0u) << k.what;
    }
    // A plain double click falls through too; one with Shift leaves the mode.
    Host().DoubleClick(1, 300, 60);
    Idle();
    EXPECT_EQ(SETTINGS.fBackground, 1);
    Host().HoldShift();
    Host().DoubleClick(1, 360, 60);
    Host().ReleaseShift();
    Idle();
    EXPECT_EQ(SETTINGS.fBackground, 0);
    EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), Frame());
    EXPECT_EQ(Stop(), 0);
}

TEST_F(Background, ThePopUpOpensAtThePointerEscapeClosesItAndItsPauseIsChecked) {
    Start();
    Key("ctrl+b");
    ExpectInBackground();
    // The right button while the left one is held.
    Host().Move(100, 120);
    Host().Down(1);
    Host().Down(2);
    Host().Up(2);
    Host().Up(1);
    Idle();
    ExpectSubmenuAt(100, 120);
    Key("esc");
    EXPECT_EQ(OpenSubmenu(), 0u);
    EXPECT_EQ(SETTINGS.fPaused, 0); // the click that opened it chose nothing
    ExpectInBackground();

    OpenPopup(300, 200);
    Key("p"); // ~Pause
    EXPECT_EQ(SETTINGS.fPaused, 1);
    EXPECT_TRUE(PopupChecked(14));
    EXPECT_TRUE(Checked(14)); // and the menu bar's, together
    OpenPopup(310, 210);
    Key("p");
    EXPECT_EQ(SETTINGS.fPaused, 0);
    EXPECT_FALSE(PopupChecked(14));
    EXPECT_FALSE(Checked(14));

    // Quit from the pop-up: the desktop gets its colour back at the end.
    OpenPopup(320, 220);
    const HWND popup = hwndPopupMenu;
    Key("q");
    EXPECT_EQ(StopWhenEnded(), 0);
    EXPECT_FALSE(WinIsWindow(0, popup));
    EXPECT_NE(DesktopColor(), 0x000080);
    EXPECT_TRUE(pm::win::SwitchEntries().empty());
}

TEST_F(Background, AnotherProgramsDesktopColourIsRevertedAndRestoredOnLeaving) {
    Start();
    Key("ctrl+b");
    ExpectInBackground();
    std::thread other([] {
        LONG lPink = 0xFF00FF;
        WinSetSysColors(HWND_DESKTOP, LCOL_PURECOLOR, LCOLF_CONSECRGB, SYSCLR_BACKGROUND, 1,
                        &lPink);
    });
    other.join();
    Idle();
    EXPECT_EQ(DesktopColor(), 0x000080);
    // Reverting once is all: the program's own change is not answered.
    Idle();
    EXPECT_EQ(DesktopColor(), 0x000080);
    OpenPopup(200, 150);
    Key("r");
    EXPECT_EQ(SETTINGS.fBackground, 0);
    EXPECT_EQ(DesktopColor(), 0xFF00FF);
    EXPECT_EQ(Stop(), 0);
}

TEST_F(Background, MovesAndSizesEndAtTheBackgroundPlacementNewBordersAtTheNextOne) {
    Start();
    Key("ctrl+b");
    ExpectInBackground();
    const SWP placed = Placement();
    WinSetWindowPos(Frame(), HWND_TOP, 10, 10, 200, 100,
                    SWP_MOVE | SWP_SIZE | SWP_ZORDER | SWP_ACTIVATE);
    Idle();
    ExpectInBackground();
    // A wider sizing border changes the placement only at the next request.
    const LONG cxB = WinQuerySysValue(HWND_DESKTOP, SV_CXSIZEBORDER);
    WinSetSysValue(HWND_DESKTOP, SV_CXSIZEBORDER, cxB + 3);
    Idle();
    EXPECT_EQ(Placement().x, placed.x);
    EXPECT_EQ(Placement().cx, placed.cx);
    EXPECT_EQ(WinQueryWindow(HWND_DESKTOP, QW_BOTTOM), Frame());
    WinSetWindowPos(Frame(), 0, 0, 0, 0, 0, SWP_MOVE);
    Idle();
    EXPECT_EQ(Placement().x, -(cxB + 3));
    EXPECT_EQ(Placement().cx, placed.cx); // a move keeps the size
    WinSetWindowPos(Frame(), 0, 0, 0, 0, 0, SWP_SIZE);
    Idle();
    EXPECT_EQ(Placement().cx, kWidth + 2 * (cxB + 3));
    // A window put beneath the frame is put back above it.
    const HWND main = pm::desktop::ShellMainWindow();
    WinSetWindowPos(main, HWND_BOTTOM, 0, 0, 0, 0, SWP_ZORDER);
    Idle();
    EXPECT_EQ(WinQueryWindow(HWND_DESKTOP, QW_BOTTOM), Frame());
    EXPECT_EQ(Stop(), 0);
}

TEST_F(Background, ANewScreenSizeIsCoveredAtOnce) {
    Start();
    Key("ctrl+b");
    ExpectInBackground();
    Host().HostSize(800, 600);
    Idle();
    const LONG cxB = WinQuerySysValue(HWND_DESKTOP, SV_CXSIZEBORDER);
    const LONG cyB = WinQuerySysValue(HWND_DESKTOP, SV_CYSIZEBORDER);
    SWP c;
    WinQueryWindowPos(Client(), &c);
    EXPECT_EQ(Placement().x, -cxB);
    EXPECT_EQ(Placement().y, -cyB);
    EXPECT_EQ(c.cx, 800);
    EXPECT_GE(c.cy, 600); // the placement leaves a spare pel above the screen
    EXPECT_EQ(WinQueryWindow(HWND_DESKTOP, QW_BOTTOM), Frame());
    EXPECT_EQ(Stop(), 0);
}

TEST_F(Background, WithoutTheShellWindowsTheSwitchFailsAndLeavesTheWindowUsable) {
    Start();
    const SWP before = Placement();
    hwndShellMain = 0; // as if start-up had not found it
    WinPostMsg(Client(), WM_COMMAND, MPFROMSHORT(15), nullptr);
    AnswerBox("Unable to find shell windows");
    AnswerBox("Unable to Enter Background Mode");
    EXPECT_EQ(SETTINGS.fBackground, 0);
    EXPECT_FALSE(Checked(15));
    EXPECT_TRUE(WinIsWindowVisible(Client()));
    EXPECT_EQ(Placement().x, before.x);
    EXPECT_EQ(Placement().cx, before.cx);
    EXPECT_EQ(SwitchEntries(), 1);
    WaitFrames(10);
    Idle();
    EXPECT_GT(Painted(), 0); // it draws again
    Key("ctrl+h");
    EXPECT_TRUE(Checked(14)); // and takes commands
    EXPECT_EQ(Stop(), 0);
}

TEST_F(Background, DraggingTheFramePausesTheDrawingUntilItEnds) {
    Start();
    WaitFrames(5);
    const HWND title = WinWindowFromID(Frame(), FID_TITLEBAR);
    POINTL p{20, 5};
    WinMapWindowPoints(title, HWND_DESKTOP, &p, 1);
    const SWP before = Placement();
    Host().Move(p.x, p.y);
    Host().Down(1);
    Host().Move(p.x + 30, p.y - 20); // the drag runs inside the frame
    Idle();
    const ULONG ulDuring = SettledFrames(); // the frame under way is finished
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(QueryFramesDrawnForTest(), ulDuring); // held while the frame moves
    Host().Up(1);
    Idle();
    EXPECT_EQ(Placement().x, before.x + 30);
    EXPECT_EQ(Placement().y, before.y - 20);
    WaitFrames(5);
    EXPECT_GT(QueryFramesDrawnForTest(), ulDuring);
    // Paused by the user, the drawing stays paused after a drag.
    Key("ctrl+h");
    Host().Move(p.x + 30, p.y - 20);
    Host().Down(1);
    Host().Move(p.x, p.y);
    Host().Up(1);
    Idle();
    const ULONG ulPaused = SettledFrames();
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(QueryFramesDrawnForTest(), ulPaused);
    EXPECT_EQ(Stop(), 0);
}

TEST_F(Background, ASwitchListThatRefusesTheEntryStillLetsTheWindowBack) {
    Start();
    const SWP before = Placement();
    Key("ctrl+b");
    ExpectInBackground();
    const HWND hwndSaved = swctl.hwnd;
    swctl.hwnd = 0; // the switch list refuses an entry for no window
    OpenPopup(200, 150);
    Host().Key("r");
    AnswerBox("Unable to Enter Background Mode");
    swctl.hwnd = hwndSaved;
    EXPECT_EQ(SETTINGS.fBackground, 0);
    EXPECT_FALSE(Checked(15));
    EXPECT_EQ(hwndPopupMenu, 0u);
    EXPECT_EQ(Placement().x, before.x);
    EXPECT_EQ(Placement().cx, before.cx);
    EXPECT_TRUE(WinIsWindowVisible(Client()));
    EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), Frame());
    EXPECT_EQ(SwitchEntries(), 0);
    EXPECT_NE(DesktopColor(), 0x000080);
    Key("ctrl+h");
    EXPECT_TRUE(Checked(14)); // it takes commands again
    EXPECT_EQ(Stop(), 0);
}

// Started in Background Mode by the profile, in each kind of colour.
TEST_F(Background, SavedInTheModeItStartsThereAndLeavesToTheDefaultPlacement) {
    struct Case {
        LONG lColor;
        LONG lRgb;
    };
    const Case cases[] = {
        {CLR_WHITE, 0xFFFFFF}, // pure white, without a colour table
        {CLR_BLACK, 0x000000}, // pure black
        {CLR_PINK, 0xFF00FF},  // from the client's colour table
        {CLR_DARKBLUE, 0x80},  // likewise
    };
    for (const Case& k : cases) {
        SetDefaultSettings();
        SETTINGS.lBackgroundColor = k.lColor;
        SETTINGS.fBackground = 1;
        StoreSettings();
        Start();
        EXPECT_EQ(SETTINGS.fBackground, 1) << k.lColor;
        EXPECT_EQ(WinQueryWindow(HWND_DESKTOP, QW_BOTTOM), Frame()) << k.lColor;
        EXPECT_EQ(DesktopColor(), k.lRgb) << k.lColor;
        EXPECT_EQ(SwitchEntries(), 0);
        OpenPopup(200, 150);
        Key("r");
        const SWP s = Placement();
        EXPECT_EQ(s.x, kWidth / 8);
        EXPECT_EQ(s.y, kHeight / 8);
        EXPECT_EQ(s.cx, 6 * (kWidth / 8));
        EXPECT_EQ(s.cy, 6 * (kHeight / 8));
        EXPECT_EQ(WinQueryWindow(HWND_DESKTOP, QW_TOP), Frame());
        EXPECT_EQ(Stop(), 0);
        TearDown();
    }
}

// The placements, computed on a window system of their own.
TEST(BackgroundPlacement, FollowsTheScreenTheBordersAndTheBars) {
    struct Case {
        int cxScreen, cyScreen;
        LONG cxB, cyB, cyTitle, cyMenu;
        SWP background; // fs, x, y, cx, cy
        SWP restore;
    };
    const Case cases[] = {
        {640, 480, 4, 4, 20, 20, {SWP_ZORDER, -4, -4, 648, 529, 0, 0}, {0, 80, 60, 480, 360, 0, 0}},
        {1023,
         767,
         4,
         4,
         20,
         20,
         {SWP_ZORDER, -4, -4, 1031, 816, 0, 0},
         {0, 127, 95, 762, 570, 0, 0}},
        {1024,
         768,
         6,
         5,
         22,
         18,
         {SWP_ZORDER, -6, -5, 1036, 819, 0, 0},
         {0, 128, 96, 768, 576, 0, 0}},
    };
    for (const Case& k : cases) {
        pm::win::StartSystem(k.cxScreen, k.cyScreen);
        WinSetSysValue(HWND_DESKTOP, SV_CXSIZEBORDER, k.cxB);
        WinSetSysValue(HWND_DESKTOP, SV_CYSIZEBORDER, k.cyB);
        WinSetSysValue(HWND_DESKTOP, SV_CYTITLEBAR, k.cyTitle);
        WinSetSysValue(HWND_DESKTOP, SV_CYMENU, k.cyMenu);
        EXPECT_TRUE(CalcBackgroundPos(0x1234));
        EXPECT_EQ(swpBackground.x, k.background.x) << k.cxScreen;
        EXPECT_EQ(swpBackground.y, k.background.y) << k.cxScreen;
        EXPECT_EQ(swpBackground.cx, k.background.cx) << k.cxScreen;
        EXPECT_EQ(swpBackground.cy, k.background.cy) << k.cxScreen;
        EXPECT_EQ(swpBackground.fs, SWP_ZORDER);
        EXPECT_EQ(swpBackground.hwndInsertBehind, HWND_BOTTOM);
        EXPECT_EQ(swpBackground.hwnd, 0x1234u);
        SWP r{};
        r.hwnd = 0x99;
        DefaultRestorePos(&r);
        EXPECT_EQ(r.x, k.restore.x) << k.cxScreen;
        EXPECT_EQ(r.y, k.restore.y) << k.cxScreen;
        EXPECT_EQ(r.cx, k.restore.cx) << k.cxScreen;
        EXPECT_EQ(r.cy, k.restore.cy) << k.cxScreen;
        EXPECT_EQ(r.fs, SWP_SIZE | SWP_MOVE | SWP_ZORDER | SWP_SHOW);
        EXPECT_EQ(r.hwndInsertBehind, HWND_TOP);
        EXPECT_EQ(r.hwnd, 0x99u);
        pm::win::ShutdownSystem();
    }
}

} // namespace
} // namespace zelktest
