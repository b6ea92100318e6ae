// What a program that turns its window into the desktop background needs of
// the window manager: a frame held at the bottom of the z-order through
// WM_ADJUSTWINDOWPOS, clicks that pass through it unless Shift or a button is
// held, the frame's erase offered to its client, system value changes, and a
// pop-up menu that runs while another program's window is active.
#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "platform/desktop/desktop.h"
#include "platform/win/controls.h"
#include "platform/win/resources.h"
#include "platform/win/unusedpress.h"
#include "win_fixture.h"

namespace wintest {
namespace {

using Background = WinFixture;

// The background placement the subclass below forces on every request.
constexpr SWP kPlace{0, -4, -4, 328, 249, HWND_BOTTOM, 0};

PFNWP g_oldFrame = nullptr;
std::atomic<bool> g_background{false};

// Like a background program's frame: kept at the bottom, never activated,
// never moved from its placement, and transparent to a plain click.
MRESULT BottomFrameProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (g_background && msg == WM_ADJUSTWINDOWPOS) {
        auto* swp = static_cast<SWP*>(mp1);
        swp->hwndInsertBehind = HWND_BOTTOM;
        swp->fs = (swp->fs & ~SWP_ACTIVATE) | SWP_ZORDER;
        if (swp->fs & (SWP_MOVE | SWP_SIZE)) {
            swp->x = kPlace.x;
            swp->y = kPlace.y;
            swp->cx = kPlace.cx;
            swp->cy = kPlace.cy;
        }
    }
    if (g_background && msg == WM_HITTEST) {
        const bool held = (WinGetKeyState(HWND_DESKTOP, VK_BUTTON1) & 0x8000) ||
                          (WinGetKeyState(HWND_DESKTOP, VK_BUTTON2) & 0x8000) ||
                          (WinGetKeyState(HWND_DESKTOP, VK_SHIFT) & 0x8000);
        if (!held) {
            return MRFROMLONG(static_cast<ULONG>(HT_TRANSPARENT));
        }
    }
    return g_oldFrame(hwnd, msg, mp1, mp2);
}

class BackgroundFrame : public WinFixture {
  protected:
    void SetUp() override {
        WinFixture::SetUp();
        ULONG fcf = FCF_TITLEBAR | FCF_SIZEBORDER;
        frame = WinCreateStdWindow(HWND_DESKTOP, 0, &fcf, "Recorder", "Back", 0, 0, 1, &client);
        WinSetWindowPos(frame, HWND_TOP, 20, 20, 200, 150,
                        SWP_MOVE | SWP_SIZE | SWP_SHOW | SWP_ZORDER | SWP_ACTIVATE);
        other = Make(HWND_DESKTOP, 150, 100, 100, 80, CLR_BLUE);
        g_oldFrame = WinSubclassWindow(frame, BottomFrameProc);
        g_background = true;
        WinSetWindowPos(frame, 0, 0, 0, 0, 0, SWP_MOVE | SWP_SIZE);
        WinSetActiveWindow(HWND_DESKTOP, other);
        Pump();
        ClearLog();
    }
    void TearDown() override {
        g_background = false;
        WinFixture::TearDown();
    }
    void Shift(bool down) {
        pm::win::InputEvent e;
        e.kind = pm::win::InputEvent::Kind::Key;
        e.vkey = VK_SHIFT;
        e.down = down;
        Post(e);
    }
    void Button(int b, bool down, int x, int y, ULONG time, unsigned tag = 0) {
        pm::win::InputEvent e;
        e.tag = tag;
        e.kind = pm::win::InputEvent::Kind::Button;
        e.button = b;
        e.down = down;
        e.x = x;
        e.y = y;
        e.time = time;
        Post(e);
    }
    HWND frame = 0, client = 0, other = 0;
};

TEST_F(BackgroundFrame, EveryRequestEndsAtTheBottomAtItsPlacementAndInactive) {
    auto expectKept = [&](const char* what) {
        SWP s;
        WinQueryWindowPos(frame, &s);
        EXPECT_EQ(WinQueryWindow(HWND_DESKTOP, QW_BOTTOM), frame) << what;
        EXPECT_NE(WinQueryActiveWindow(HWND_DESKTOP), frame) << what;
        EXPECT_EQ(s.x, kPlace.x) << what;
        EXPECT_EQ(s.y, kPlace.y) << what;
        EXPECT_EQ(s.cx, kPlace.cx) << what;
        EXPECT_EQ(s.cy, kPlace.cy) << what;
    };
    expectKept("placed");
    WinSetWindowPos(frame, HWND_TOP, 50, 60, 100, 100, SWP_MOVE | SWP_SIZE | SWP_ZORDER);
    expectKept("moved to the top");
    WinSetActiveWindow(HWND_DESKTOP, frame);
    expectKept("activated");
    WinShowWindow(frame, FALSE);
    WinShowWindow(frame, TRUE); // a frame that appears is activated, unless it says no
    expectKept("shown again");
    Shift(true);
    Click(1, 40, 40); // reaches the client, which asks to bring its frame forward
    Shift(false);
    Pump();
    EXPECT_EQ(Log(client, WM_BUTTON1DOWN).size(), 1u);
    expectKept("clicked");
    // Another window put at the bottom uncovers the client's pels it hid;
    // the frame offers its client the erase first.
    WinSetWindowPos(other, HWND_BOTTOM, 0, 0, 0, 0, SWP_ZORDER);
    Pump();
    EXPECT_EQ(WinQueryWindow(HWND_DESKTOP, QW_BOTTOM), other);
    EXPECT_FALSE(Log(client, WM_ERASEBACKGROUND).empty());
}

TEST_F(BackgroundFrame, APlainClickGoesToTheWindowBeneathAShiftedOrChordedOneToTheClient) {
    // Nothing but the desktop lies beneath (40, 40); the shell windows are
    // elsewhere. A press that the desktop gets is told to the host as one no
    // window took.
    std::mutex mutex;
    std::vector<unsigned> unused;
    pm::win::SetUnusedPressListener([&](const pm::win::InputEvent& e) {
        std::lock_guard lock(mutex);
        unused.push_back(e.tag);
    });
    struct Case {
        const char* what;
        bool shift;
        int heldButton; // 0: none
        int button;
        bool toClient;
    };
    const Case cases[] = {
        {"left alone", false, 0, 1, false},
        {"right alone", false, 0, 2, false},
        {"left with Shift", true, 0, 1, true},
        {"right with Shift", true, 0, 2, true},
        {"right while left is held", false, 1, 2, true},
        {"left while right is held", false, 2, 1, true},
    };
    ULONG time = 100000; // far apart: no two presses make a double click
    for (const Case& c : cases) {
        time += 10000;
        ClearLog();
        if (c.shift) {
            Shift(true);
        }
        if (c.heldButton) {
            Button(c.heldButton, true, 40, 40, time);
        }
        Button(c.button, true, 40, 40, time + 10, 7);
        Button(c.button, false, 40, 40, time + 20);
        if (c.heldButton) {
            Button(c.heldButton, false, 40, 40, time + 30);
        }
        if (c.shift) {
            Shift(false);
        }
        Pump();
        const ULONG down = c.button == 1 ? WM_BUTTON1DOWN : WM_BUTTON2DOWN;
        EXPECT_EQ(Log(client, down).size(), c.toClient ? 1u : 0u) << c.what;
        // The release follows the press, though the button is down by then.
        EXPECT_EQ(Log(client, down + 1).size(), c.toClient ? 1u : 0u) << c.what;
        EXPECT_EQ(WinQueryWindow(HWND_DESKTOP, QW_BOTTOM), frame) << c.what;
        {
            std::lock_guard lock(mutex);
            const std::vector<unsigned> told = std::exchange(unused, {});
            EXPECT_EQ(std::count(told.begin(), told.end(), 7u), c.toClient ? 0 : 1) << c.what;
        }
    }
    pm::win::SetUnusedPressListener({});
}

TEST_F(Background, ABorderOrBarSizeChangeTellsEveryClient) {
    ULONG fcf = FCF_TITLEBAR | FCF_SIZEBORDER;
    HWND client;
    HWND f = WinCreateStdWindow(HWND_DESKTOP, 0, &fcf, "Recorder", "Values", 0, 0, 1, &client);
    WinSetWindowPos(f, HWND_TOP, 10, 10, 100, 80, SWP_MOVE | SWP_SIZE | SWP_SHOW);
    for (LONG sv : {SV_CXSIZEBORDER, SV_CYSIZEBORDER, SV_CYTITLEBAR, SV_CYMENU}) {
        Pump();
        ClearLog();
        ASSERT_TRUE(WinSetSysValue(HWND_DESKTOP, sv, WinQuerySysValue(HWND_DESKTOP, sv) + 2));
        Pump();
        auto got = Log(client, WM_SYSVALUECHANGED);
        ASSERT_EQ(got.size(), 1u) << sv;
        EXPECT_EQ(got[0].mp1, static_cast<ULONG>(sv));
    }
    // The screen's size is the host's to change.
    EXPECT_FALSE(WinSetSysValue(HWND_DESKTOP, SV_CXSCREEN, 100));
}

std::vector<RECTL> g_erased;
PFNWP g_oldClient = nullptr;
MRESULT EraseWatcher(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_ERASEBACKGROUND) {
        g_erased.push_back(*static_cast<const RECTL*>(mp2));
    }
    return g_oldClient(hwnd, msg, mp1, mp2);
}

TEST_F(Background, TheFrameOffersItsClientTheEraseOfWhatWasUncoveredBeforeThePaint) {
    ULONG fcf = FCF_TITLEBAR | FCF_SIZEBORDER;
    HWND client;
    HWND f = WinCreateStdWindow(HWND_DESKTOP, 0, &fcf, "Recorder", "Erase", 0, 0, 1, &client);
    WinSetWindowPos(f, HWND_TOP, 10, 10, 200, 150, SWP_MOVE | SWP_SIZE | SWP_SHOW | SWP_ZORDER);
    HWND cover = Make(HWND_DESKTOP, 50, 40, 30, 20, CLR_RED);
    g_oldClient = WinSubclassWindow(client, EraseWatcher);
    Pump();
    g_erased.clear();
    ClearLog();
    WinShowWindow(cover, FALSE);
    Pump();
    ASSERT_EQ(g_erased.size(), 1u);
    POINTL at{50, 40};
    WinMapWindowPoints(HWND_DESKTOP, client, &at, 1);
    EXPECT_EQ(g_erased[0].xLeft, at.x);
    EXPECT_EQ(g_erased[0].yBottom, at.y);
    EXPECT_EQ(g_erased[0].xRight, at.x + 30);
    EXPECT_EQ(g_erased[0].yTop, at.y + 20);
    auto log = Log(client);
    auto index = [&](ULONG msg) {
        for (std::size_t i = 0; i < log.size(); ++i) {
            if (log[i].msg == msg) {
                return i;
            }
        }
        return log.size();
    };
    EXPECT_LT(index(WM_ERASEBACKGROUND), index(WM_PAINT));
    EXPECT_LT(index(WM_PAINT), log.size());
}

// A pop-up menu like a background program's: one invisible submenu item.
const MENUITEMTEMPLATE aPopup[] = {
    {0, MIS_TEXT | MIS_SUBMENU, 0, 66, ""},
    {1, MIS_TEXT, 0, 14, "~Pause"},
    {1, MIS_TEXT, 0, 15, "~Restore"},
};
const MENUTEMPLATE popupMenu = {3, aPopup};

// The first visible top-level window other than `not`, or 0.
HWND TopWindowBut(HWND not_) {
    HENUM he = WinBeginEnumWindows(HWND_DESKTOP);
    HWND found = 0;
    for (HWND h; (h = WinGetNextWindow(he));) {
        WinLockWindow(h, FALSE);
        if (!found && h != not_ && WinIsWindowVisible(h)) {
            found = h;
        }
    }
    WinEndEnumWindows(he);
    return found;
}

TEST_F(Background, APopUpMenuRunsWithItsSubmenuWhileAnotherProgramIsActive) {
    static const RESOURCE res[] = {{RT_MENU, 60, &popupMenu}};
    ASSERT_TRUE(WinRegisterResources(res, 1));
    ULONG fcf = FCF_TITLEBAR | FCF_SIZEBORDER;
    HWND client;
    HWND f = WinCreateStdWindow(HWND_DESKTOP, 0, &fcf, "Recorder", "Owner", 0, 0, 1, &client);
    WinSetWindowPos(f, HWND_TOP, 10, 10, 200, 150, SWP_MOVE | SWP_SIZE | SWP_SHOW);
    HWND popup = WinLoadMenu(client, 0, 60);
    ASSERT_NE(popup, 0u);
    WinSetOwner(popup, client);
    WinSetParent(popup, HWND_DESKTOP, FALSE);
    // The shell's window, run by another thread, has the focus.
    const HWND shell = pm::desktop::ShellMainWindow();
    WinSetActiveWindow(HWND_DESKTOP, shell);
    Pump();
    ASSERT_EQ(WinQueryActiveWindow(HWND_DESKTOP), shell);

    enum class End { Escape, EndMenuMode, Enter };
    for (End end : {End::Escape, End::EndMenuMode, End::Enter}) {
        ClearLog();
        WinSetWindowPos(popup, HWND_TOP, 100, 120, 0, 0, SWP_MOVE | SWP_SHOW);
        WinPostMsg(popup, MM_STARTMENUMODE, MPFROM2SHORT(TRUE, FALSE), nullptr);
        std::atomic<bool> sawSubmenu{false};
        std::thread user([&] {
            // Waits for the submenu to hang from the menu, then ends it. The
            // limit is generous: a key sent before the menu runs is lost, and
            // the menu would then wait for ever.
            for (int i = 0; i < 6000; ++i) {
                HWND pull = TopWindowBut(popup);
                SWP s{};
                if (pull && pull != shell && WinQueryWindowPos(pull, &s) && s.cx > 0 &&
                    s.x == 100 && s.y + s.cy == 120) {
                    sawSubmenu = true;
                    break;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            pm::win::InputEvent e;
            e.kind = pm::win::InputEvent::Kind::Key;
            switch (end) {
                case End::Escape:
                    e.vkey = VK_ESC;
                    break;
                case End::Enter:
                    e.vkey = VK_NEWLINE;
                    break;
                case End::EndMenuMode:
                    WinSendMsg(popup, MM_ENDMENUMODE, MPFROM2SHORT(TRUE, TRUE), nullptr);
                    return;
            }
            // A key that reaches the pop-up before its menu mode takes the
            // keyboard is lost; while the submenu still hangs there a while
            // later, the key is pressed again (a late second one goes to the
            // active window, which does nothing with it).
            for (int i = 0; i < 20; ++i) {
                e.down = true;
                pm::win::PostInput(e);
                e.down = false;
                pm::win::PostInput(e);
                for (int j = 0; j < 600 && TopWindowBut(popup) != shell; ++j) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
                }
                if (TopWindowBut(popup) == shell) {
                    return;
                }
            }
        });
        Pump(); // runs the menu mode until it ends
        user.join();
        Pump();
        EXPECT_TRUE(sawSubmenu);
        EXPECT_EQ(TopWindowBut(popup), shell); // the submenu has gone
        EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), shell);
        auto commands = Log(client, WM_COMMAND);
        if (end == End::Enter) {
            ASSERT_EQ(commands.size(), 1u);
            EXPECT_EQ(commands[0].mp1 & 0xFFFF, 14u); // the first item was lit
        } else {
            EXPECT_TRUE(commands.empty());
        }
    }
    WinDestroyWindow(popup);
}

} // namespace
} // namespace wintest
