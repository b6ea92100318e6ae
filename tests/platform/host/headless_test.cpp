// The headless driver's test API against a live window system: what the
// window procedure receives for each operation, and what Shot and SavePng
// read off the screen.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

#include "fixture.h"
#include "platform/gpi/png.h"
#include "platform/host/headless.h"
#include "platform/kernel/dos.h"
#include "platform/win/clipboard.h"

namespace pm::host {
namespace {

using test::Desk;
using test::Recorded;

// The longest a test lets WaitIdle take, not a fixed delay.
constexpr auto kIdle = std::chrono::seconds(10);

// The parts of a WM_CHAR a test cares about.
struct Char {
    USHORT flags; // KC_* without KC_SCANCODE and the repeat count
    USHORT ch;
    USHORT vkey;
    friend bool operator==(const Char&, const Char&) = default;
};

// KC_PREVDOWN is kept although no expected value here sets it, so an event that carries it fails
// the comparison.
constexpr USHORT kFlagMask =
    KC_KEYUP | KC_CHAR | KC_VIRTUALKEY | KC_SHIFT | KC_CTRL | KC_ALT | KC_PREVDOWN;

// Keeps the order of arrival and skips other messages. The flags are in the low half of mp1; mp2
// holds the character in its low half and the virtual key in its high half, so an mp2 of
// 0x00000041 gives ch 'A' and vkey 0.
std::vector<Char> Chars(const std::vector<Recorded>& messages) {
    std::vector<Char> out;
    for (const Recorded& r : messages) {
        if (r.msg == WM_CHAR) {
            out.push_back({static_cast<USHORT>(r.mp1 & kFlagMask), static_cast<USHORT>(r.mp2),
                           static_cast<USHORT>(r.mp2 >> 16)});
        }
    }
    return out;
}

// Leaves just the message numbers, so that one comparison checks order and count together.
std::vector<ULONG> Msgs(const std::vector<Recorded>& messages) {
    std::vector<ULONG> out;
    for (const Recorded& r : messages) {
        out.push_back(r.msg);
    }
    return out;
}

// The filter for Take names all three buttons, so a message for the wrong button shows up as a
// mismatch instead of being dropped. Mouse moves are left out because these tests don't count
// them.
const std::vector<ULONG> kButtons = {WM_BUTTON1DOWN, WM_BUTTON1UP, WM_BUTTON1DBLCLK,
                                     WM_BUTTON2DOWN, WM_BUTTON2UP, WM_BUTTON2DBLCLK,
                                     WM_BUTTON3DOWN, WM_BUTTON3UP, WM_BUTTON3DBLCLK};

TEST(Headless, ClickArrivesInWindowCoordinates) {
    Desk desk; // window at (20, 10)
    auto host = StartHeadless(desk.Screen());
    ASSERT_TRUE(host->Click(1, 50, 40));
    const auto got = desk.Take(kButtons);
    ASSERT_EQ(Msgs(got), (std::vector<ULONG>{WM_BUTTON1DOWN, WM_BUTTON1UP}));
    EXPECT_EQ(got[0].hwnd, desk.Window());
    // The low 16 bits hold x and the high 16 bits y, both measured from the window's bottom left
    // corner.
    EXPECT_EQ(got[0].mp1, (30u | (30u << 16))); // 50 - 20, 40 - 10
}

TEST(Headless, DoubleClickIsPressReleaseDblclkRelease) {
    const struct {
        int button;
        ULONG down, up, dbl;
    } cases[] = {{1, WM_BUTTON1DOWN, WM_BUTTON1UP, WM_BUTTON1DBLCLK},
                 {2, WM_BUTTON2DOWN, WM_BUTTON2UP, WM_BUTTON2DBLCLK},
                 {3, WM_BUTTON3DOWN, WM_BUTTON3UP, WM_BUTTON3DBLCLK}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        // A new window system for each button keeps one case's clicks from counting towards the
        // next. The driver is declared after the desk and so is destroyed before the screen it was
        // started on.
        Desk desk;
        auto host = StartHeadless(desk.Screen());
        ASSERT_TRUE(host->DoubleClick(c.button, 60, 50));
        EXPECT_EQ(Msgs(desk.Take(kButtons)), (std::vector<ULONG>{c.down, c.up, c.dbl, c.up}));
    }
}

TEST(Headless, DownAndUpActWhereThePointerMoved) {
    Desk desk;
    auto host = StartHeadless(desk.Screen());
    // Down and Up take no position; they use the one Move left. Less the window's origin (20, 10),
    // the press lands at (5, 5) and the release at (50, 50).
    host->Move(25, 15);
    ASSERT_TRUE(host->Down(2));
    host->Move(70, 60); // a drag
    ASSERT_TRUE(host->Up(2));
    const auto got = desk.Take({WM_MOUSEMOVE, WM_BUTTON2DOWN, WM_BUTTON2UP});
    ASSERT_EQ(Msgs(got),
              (std::vector<ULONG>{WM_MOUSEMOVE, WM_BUTTON2DOWN, WM_MOUSEMOVE, WM_BUTTON2UP}));
    EXPECT_EQ(got[1].mp1, (5u | (5u << 16)));
    EXPECT_EQ(got[3].mp1, (50u | (50u << 16)));
}

// The numbers 0, 4, -1 and 9 lie outside 1 to 3, and each operation is tried with one of them.
TEST(Headless, OtherButtonNumbersPostNothing) {
    Desk desk;
    auto host = StartHeadless(desk.Screen());
    EXPECT_FALSE(host->Click(0, 50, 40));
    EXPECT_FALSE(host->DoubleClick(4, 50, 40));
    EXPECT_FALSE(host->Down(-1));
    EXPECT_FALSE(host->Up(9));
    EXPECT_TRUE(desk.Take(kButtons).empty());
}

TEST(Headless, KeysArriveAsWmCharDownAndUp) {
    const USHORT C = KC_CHAR, V = KC_VIRTUALKEY, U = KC_KEYUP;
    const struct {
        const char* keyName;
        // Shift changes the character itself ('A', '!'), while Ctrl and Alt only add their flag:
        // ctrl+r still carries 'r'. Shift+tab becomes a virtual key of its own and loses its
        // character.
        Char down; // the key's own down event; its up is the same plus KC_KEYUP
    } cases[] = {
        {"a", {C, 'a', 0}},
        {"shift+a", {C | KC_SHIFT, 'A', 0}},
        {"ctrl+r", {C | KC_CTRL, 'r', 0}},
        {"ctrl+shift+r", {C | KC_CTRL | KC_SHIFT, 'R', 0}},
        {"alt+7", {C | KC_ALT, '7', 0}},
        {"shift+1", {C | KC_SHIFT, '!', 0}},
        {"esc", {V, 0, VK_ESC}},
        {"space", {C | V, ' ', VK_SPACE}},
        {"enter", {C | V, '\r', VK_NEWLINE}},
        {"kpenter", {C | V, '\r', VK_ENTER}},
        {"tab", {C | V, '\t', VK_TAB}},
        {"shift+tab", {V | KC_SHIFT, 0, VK_BACKTAB}},
        {"f1", {V, 0, VK_F1}},
        {"alt+f4", {V | KC_ALT, 0, VK_F1 + 3}},
        {"f12", {V, 0, VK_F12}},
        {"up", {V, 0, VK_UP}},
        {"Left", {V, 0, VK_LEFT}},
    };
    // One desk serves all cases, so a modifier left down by one key would spoil the flags of the
    // next.
    Desk desk;
    auto host = StartHeadless(desk.Screen());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keyName);
        ASSERT_TRUE(host->Key(c.keyName));
        const std::vector<Char> got = Chars(desk.Take({WM_CHAR}));
        // Modifiers go down before the key and up after it, innermost last.
        std::vector<Char> want;
        // Built in the fixed order Ctrl, Shift, Alt, which is the order the driver is expected to
        // press them in.
        std::vector<USHORT> mods;
        if (c.down.flags & KC_CTRL) {
            mods.push_back(VK_CTRL);
        }
        if (c.down.flags & KC_SHIFT) {
            mods.push_back(VK_SHIFT);
        }
        if (c.down.flags & KC_ALT) {
            mods.push_back(VK_ALT);
        }
        USHORT held = 0;
        const auto flagOf = [](USHORT vk) {
            return vk == VK_CTRL ? KC_CTRL : vk == VK_SHIFT ? KC_SHIFT : KC_ALT;
        };
        for (USHORT m : mods) {
            // The flag is added before the event is written, so a modifier's own press already
            // carries it. For ctrl+shift+r the events are Ctrl down with KC_CTRL, Shift down with
            // both flags, then R down and R up.
            held |= flagOf(m);
            want.push_back({static_cast<USHORT>(V | held), 0, m});
        }
        want.push_back(c.down);
        want.push_back({static_cast<USHORT>(c.down.flags | U), c.down.ch, c.down.vkey});
        for (auto it = mods.rbegin(); it != mods.rend(); ++it) {
            // Cleared first, so a release no longer carries its own flag. In ctrl+shift+r Shift
            // goes up with KC_CTRL still set, then Ctrl goes up with no modifier flag.
            held &= static_cast<USHORT>(~flagOf(*it));
            want.push_back({static_cast<USHORT>(V | U | held), 0, *it});
        }
        EXPECT_EQ(got, want);
    }
}

TEST(Headless, UnknownKeyPostsNothing) {
    Desk desk;
    auto host = StartHeadless(desk.Screen());
    std::string error;
    // Ctrl is a valid modifier, yet not even its press may arrive: the whole name has to be
    // understood before anything is posted. The message names the part that wasn't.
    EXPECT_FALSE(host->Key("ctrl+banana", &error));
    EXPECT_NE(error.find("banana"), std::string::npos);
    EXPECT_FALSE(host->Key("meta+a"));
    EXPECT_TRUE(desk.Take({WM_CHAR}).empty());
}

TEST(Headless, TypePressesShiftForCharactersThatNeedIt) {
    Desk desk;
    auto host = StartHeadless(desk.Screen());
    ASSERT_TRUE(host->Type("Hi!\n"));
    std::string typed;
    int shiftDowns = 0;
    for (const Char& c : Chars(desk.Take({WM_CHAR}))) {
        if (c.vkey == VK_SHIFT && !(c.flags & KC_KEYUP)) {
            ++shiftDowns;
        }
        // Releases repeat the character, so only presses are collected. Shift's own events have no
        // character and drop out here.
        if (c.ch && !(c.flags & KC_KEYUP)) {
            typed += static_cast<char>(c.ch);
            const bool upper = c.ch == 'H' || c.ch == '!';
            EXPECT_EQ((c.flags & KC_SHIFT) != 0, upper) << static_cast<char>(c.ch);
        }
    }
    // The newline is typed with the Enter key and so arrives as a carriage return.
    EXPECT_EQ(typed, "Hi!\r");
    // 'H' and '!' each get their own Shift press, since the 'i' between them must arrive without
    // it.
    EXPECT_EQ(shiftDowns, 2);
    // A character no key types: nothing at all is posted.
    EXPECT_FALSE(host->Type("ok\x01"));
    EXPECT_FALSE(host->Type("caf\xc3\xa9"));
    // Both strings begin with characters that can be typed, so an empty result shows that the text
    // is checked to its end before the first key goes down.
    EXPECT_TRUE(desk.Take({WM_CHAR}).empty());
}

TEST(Headless, HeldShiftReachesKeysAndClicks) {
    Desk desk;
    auto host = StartHeadless(desk.Screen());
    host->HoldShift();
    host->HoldShift(); // once is enough
    // With Shift already held, "a" arrives as 'A' and adds no Shift events of its own, which the
    // count of six below depends on.
    ASSERT_TRUE(host->Key("a"));
    ASSERT_TRUE(host->Click(1, 50, 40));
    host->ReleaseShift();
    ASSERT_TRUE(host->Key("b"));
    const auto got = desk.Take({WM_CHAR, WM_BUTTON1DOWN});
    std::vector<Char> keys = Chars(got);
    ASSERT_EQ(keys.size(), 6u); // shift down, A down, A up, shift up, b down, b up
    EXPECT_EQ(keys[0], (Char{KC_VIRTUALKEY | KC_SHIFT, 0, VK_SHIFT}));
    EXPECT_EQ(keys[1], (Char{KC_CHAR | KC_SHIFT, 'A', 0}));
    EXPECT_EQ(keys[3], (Char{KC_VIRTUALKEY | KC_KEYUP, 0, VK_SHIFT}));
    EXPECT_EQ(keys[4], (Char{KC_CHAR, 'b', 0}));
    const auto press = std::find_if(got.begin(), got.end(),
                                    [](const Recorded& r) { return r.msg == WM_BUTTON1DOWN; });
    ASSERT_NE(press, got.end());
    // A button message carries the KC_ flags in the high half of mp2.
    EXPECT_TRUE((press->mp2 >> 16) & KC_SHIFT);
}

TEST(Headless, ShotReadsTheScreenBottomUp) {
    Desk desk(160, 120, {20, 10, 120, 90});
    auto host = StartHeadless(desk.Screen());
    // The window paints itself on its own thread; a shot taken earlier could miss the red.
    ASSERT_TRUE(host->WaitIdle(kIdle));
    const PixelBuffer shot = host->Shot();
    ASSERT_EQ(shot.Width(), 160);
    ASSERT_EQ(shot.Height(), 120);
    // Rows count from the bottom. The left and bottom edges belong to the window, the right and
    // top ones don't, so it covers columns 20 to 119 and rows 10 to 89. The four checks that
    // follow each step one pel outside.
    EXPECT_EQ(shot.At(20, 10), Desk::kWindowColour);
    EXPECT_EQ(shot.At(119, 89), Desk::kWindowColour);
    EXPECT_NE(shot.At(19, 10), Desk::kWindowColour);
    EXPECT_NE(shot.At(20, 9), Desk::kWindowColour);
    EXPECT_NE(shot.At(120, 89), Desk::kWindowColour);
    EXPECT_NE(shot.At(119, 90), Desk::kWindowColour);
}

TEST(Headless, SavePngWritesTheShot) {
    Desk desk;
    auto host = StartHeadless(desk.Screen());
    ASSERT_TRUE(host->WaitIdle(kIdle));
    // The process id keeps test runs at the same time from writing to one file.
    const auto path = std::filesystem::temp_directory_path() /
                      ("host_shot_" + std::to_string(::getpid()) + ".png");
    ASSERT_TRUE(host->SavePng(path.string()));
    PixelBuffer read;
    ASSERT_TRUE(gpi::ReadPng(path.string().c_str(), read));
    std::filesystem::remove(path);
    PixelBuffer shot = host->Shot();
    ASSERT_EQ(read.Width(), shot.Width());
    ASSERT_EQ(read.Height(), shot.Height());
    for (int y = 0; y < shot.Height(); ++y) {
        for (int x = 0; x < shot.Width(); ++x) {
            // Stops at the first pel that differs; EXPECT_EQ could report up to 19200 of them for
            // a 160 x 120 screen.
            ASSERT_EQ(read.At(x, y), shot.At(x, y)) << x << "," << y;
        }
    }
    EXPECT_FALSE(host->SavePng("/nonexistent-dir/shot.png"));
}

TEST(Headless, HostSizeResizesTheScreen) {
    Desk desk(160, 120);
    auto host = StartHeadless(desk.Screen());
    host->HostSize(200, 150);
    ASSERT_TRUE(host->WaitIdle(kIdle));
    const PixelBuffer shot = host->Shot();
    EXPECT_EQ(shot.Width(), 200);
    EXPECT_EQ(shot.Height(), 150);
    EXPECT_EQ(WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN), 200);
    // Repainted after the resize, 30 pels higher: windows keep their
    // distance from the top.
    EXPECT_EQ(shot.At(30, 110), Desk::kWindowColour);
    // The window's rows moved from 10-89 to 40-119, so row 110 is red only after the move and row
    // 20 only before it.
    EXPECT_NE(shot.At(30, 20), Desk::kWindowColour);
}

TEST(Headless, QuitClosesEveryFrame) {
    Desk desk;
    auto host = StartHeadless(desk.Screen());
    host->Quit();
    const auto got = desk.Take({WM_CLOSE});
    // The desk has one frame, so one message is due; its red window must get none.
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].hwnd, desk.Frame());
}

TEST(Headless, NothingReachesTheSystemAfterStop) {
    Desk desk;
    auto host = StartHeadless(desk.Screen());
    // The driver object stays usable after Stop: operations with a result report failure, the
    // others do nothing, and Shot returns an empty buffer.
    host->Stop();
    EXPECT_FALSE(host->Click(1, 50, 40));
    EXPECT_FALSE(host->Key("a"));
    EXPECT_FALSE(host->Type("a"));
    host->Move(1, 2);
    host->HoldShift();
    host->HostSize(200, 100);
    host->Quit();
    EXPECT_FALSE(host->WaitIdle(kIdle));
    EXPECT_EQ(host->Shot().Width(), 0);
    EXPECT_TRUE(desk.Take({WM_BUTTON1DOWN, WM_CHAR, WM_CLOSE, WM_MOUSEMOVE}).empty());
    // The width is read under the screen's lock. It is still 160, so the HostSize call above had
    // no effect.
    std::lock_guard lock(desk.Screen().Lock());
    EXPECT_EQ(desk.Screen().Width(), 160);
}

// With no display to follow, the driver ticks the display clock itself while
// somebody waits for it: the clock stands still while nobody does, goes on
// when a waiter comes, and stops with the driver.
TEST(Headless, TicksTheDisplayClockWhileSomebodyWaits) {
    Desk desk;
    auto host = StartHeadless(desk.Screen());
    const auto ticks = [] { return kernel::DisplayTicks(); };
    // Still: two looks a refresh and more apart see the same count.
    const auto stands_still = [&] {
        // One pair of equal counts is enough. The retries, about five seconds of them, allow for
        // ticks still under way when the last waiter has just left.
        for (int i = 0; i < 100; ++i) {
            const unsigned long long t = ticks();
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            if (ticks() == t) {
                return true;
            }
        }
        return false;
    };
    EXPECT_TRUE(stands_still());
    std::atomic<bool> stop{false};
    std::atomic<int> waited{0};
    std::thread waiter([&] {
        while (!stop.load()) {
            // The limit of 1000 ms lets the loop look at the stop flag even if no tick comes, so
            // join can't hang on a clock that stands still.
            if (DosWaitDisplayTick(1000) == NO_ERROR) {
                waited.fetch_add(1);
            }
        }
    });
    for (int i = 0; i < 5000 && waited.load() < 3; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // EXPECT rather than ASSERT, because returning here would destroy a thread that has not been
    // joined, and that ends the program.
    EXPECT_GE(waited.load(), 3);
    stop = true;
    waiter.join();
    EXPECT_TRUE(stands_still());
    host->Stop();
    const unsigned long long stopped = ticks();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(ticks(), stopped);
}

// The clipboard is the driver's while it runs, empty until something is
// put there; a driver that stops takes only its own clipboard away.
TEST(Headless, KeepsAPrivateClipboardWhileItRuns) {
    // A bare screen will do, as the clipboard calls need no window.
    win::Screen screen(16, 16);
    auto first = StartHeadless(screen);
    EXPECT_EQ(win::ClipboardText(), std::nullopt);
    EXPECT_TRUE(win::SetClipboardText("one"));
    EXPECT_EQ(win::ClipboardText(), "one");
    // The second driver brings its own empty clipboard, which takes the place of the first one's
    // "one".
    auto second = StartHeadless(screen);
    EXPECT_EQ(win::ClipboardText(), std::nullopt);
    EXPECT_TRUE(win::SetClipboardText("two"));
    first->Stop();
    EXPECT_EQ(win::ClipboardText(), "two");
    second->Stop();
    // The text of the first driver doesn't come back when the second stops. With no driver left
    // there is nothing to read, and setting text fails.
    EXPECT_EQ(win::ClipboardText(), std::nullopt);
    EXPECT_FALSE(win::SetClipboardText("none"));
}

} // namespace
} // namespace pm::host
