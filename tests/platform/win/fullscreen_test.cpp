// The program window full screen: where the program's menu bar lies, what
// calls it in and sends it out, and Esc asking the host to leave.
#include <functional>
#include <thread>

#include "frame_fixture.h"
#include "platform/win/programwindow.h"

namespace wintest {
namespace {

using namespace std::chrono_literals;
using pm::win::HostAsk;
using pm::win::InputEvent;

class FullScreen : public FrameFixture {
  protected:
    void SetUp() override {
        FrameFixture::SetUp();
        pm::win::SetProgramWindow(true);
        MakeFrame();
        bar = WinWindowFromID(frame, FID_MENU);
        ASSERT_NE(bar, 0u);
        WinSetFocus(HWND_DESKTOP, client);
        ASSERT_TRUE(BarIn()) << "the program window puts its bar at the top";
    }

    void Host(bool full) {
        InputEvent e;
        e.kind = InputEvent::Kind::HostFullScreen;
        e.down = full;
        Post(e);
        Pump();
    }
    void MoveTo(int x, int y) {
        InputEvent e;
        e.kind = InputEvent::Kind::Move;
        e.x = x;
        e.y = y;
        Post(e);
        Pump();
    }
    // The bar along the screen's top with the client under it, or just above
    // it with the client filling the screen (screen coordinates: the frame
    // lies at the screen's origin less its border).
    bool BarIn() { return BarAt(kHeight - Pos(bar).cy); }
    bool BarOut() { return BarAt(kHeight); }
    bool BarAt(LONG y) {
        SWP f = Pos(frame), b = Pos(bar), c = Pos(client);
        return f.y + b.y == y && f.y + c.y + c.cy == std::min<LONG>(y, kHeight) && f.x + c.x == 0 &&
               c.cx == kWidth && f.y + c.y == 0;
    }
    // Serves this thread's messages (the bar's timer) until `state` holds.
    template <class F>
    bool Eventually(F state) {
        const auto deadline = std::chrono::steady_clock::now() + 30s;
        while (!state()) {
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            Pump();
            std::this_thread::sleep_for(10ms);
        }
        return true;
    }

    HWND bar = 0;
};

TEST_F(FullScreen, TheMenuBarLiesAboveTheScreenUntilTheHostLeavesFullScreen) {
    Host(true);
    EXPECT_TRUE(BarOut());
    // A new screen size keeps it out.
    InputEvent e;
    e.kind = InputEvent::Kind::HostSize;
    e.width = kWidth;
    e.height = kHeight;
    Post(e);
    Pump();
    EXPECT_TRUE(BarOut());
    Host(false);
    EXPECT_TRUE(BarIn());
}

TEST_F(FullScreen, MenuModeCallsTheBarInAndItGoesOutWhenTheMenuEnds) {
    Host(true);
    MoveTo(100, 100);
    const auto loneAlt = [&] {
        InputEvent e;
        e.kind = InputEvent::Kind::Key;
        e.vkey = VK_ALT;
        e.down = true;
        Post(e);
        e.down = false;
        Post(e);
    };
    const struct {
        const char* name;
        std::function<void()> start;
    } cases[] = {{"F10", [&] { Keys({"f10"}); }}, {"a lone Alt", loneAlt}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bool inDuring = false;
        auto seen = Watch(c.start, {{"~File",
                                     [&] {
                                         inDuring = BarIn();
                                         Keys({"esc"});
                                     },
                                     0}});
        EXPECT_EQ(seen.size(), 1u);
        EXPECT_TRUE(inDuring);
        Pump();
        EXPECT_TRUE(BarOut());
        EXPECT_EQ(pm::win::CurrentLook().ask, HostAsk::None) << "Esc in the menu is the menu's";
    }
}

TEST_F(FullScreen, ThePointerRestingOnTheTopRowCallsTheBarInUntilItLeavesTheBar) {
    Host(true);
    MoveTo(100, kHeight - 2);
    Pump();
    EXPECT_TRUE(BarOut()) << "only the top row calls it in";
    MoveTo(100, kHeight - 1);
    ASSERT_TRUE(Eventually([&] { return BarIn(); }));
    MoveTo(150, kHeight - 3); // along the bar it stays
    EXPECT_TRUE(BarIn());
    MoveTo(150, kHeight / 2);
    EXPECT_TRUE(Eventually([&] { return BarOut(); }));
}

TEST_F(FullScreen, EscWithNoMenuOpenAsksTheHostToLeaveFullScreen) {
    const unsigned before = pm::win::CurrentLook().asked;
    Keys({"esc"});
    Pump();
    EXPECT_EQ(pm::win::CurrentLook().asked, before) << "not full screen, Esc is the program's";
    EXPECT_FALSE(Log(client, WM_CHAR).empty());
    ClearLog();

    Host(true);
    Keys({"esc"});
    Pump();
    EXPECT_EQ(pm::win::CurrentLook().ask, HostAsk::LeaveFullScreen);
    EXPECT_EQ(pm::win::CurrentLook().asked, before + 1);
    EXPECT_TRUE(Log(client, WM_CHAR).empty()) << "the host's Esc reaches no window";
    // Shift+Esc is still the system menu's key, and Esc in that menu closes it.
    auto seen = Watch([&] { Keys({"shift+esc"}); }, {{"~Restore", [&] { Keys({"esc"}); }}});
    EXPECT_EQ(seen.size(), 1u);
    EXPECT_EQ(pm::win::CurrentLook().asked, before + 1);
}

} // namespace
} // namespace wintest
