// Moving the screen between the host window and the real desktop's
// wallpaper (SV_HOSTWALLPAPER): the question to the host and its answer,
// and the screen's pels across a change of size.
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/win/presentation.h"
#include "platform/win/screen.h"
#include "win_fixture.h"

namespace wintest {
namespace {

using pm::win::Presentation;
using pm::win::PresentationAnswer;

using Wallpaper = WinFixture;

// A host on a thread of its own that answers each question as `answer`
// says, or not at all.
class FakeHost {
  public:
    enum class Answer { Grant, Refuse, Never };

    explicit FakeHost(Answer answer, pm::Point screen = {640, 480})
        : answer_(answer), screen_(screen) {
        pm::win::WatchPresentation([this] {
            std::lock_guard lock(mutex_);
            asked_ = true;
            cv_.notify_all();
        });
        thread_ = std::thread([this] { Run(); });
    }
    ~FakeHost() {
        pm::win::WatchPresentation(nullptr);
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        cv_.notify_all();
        thread_.join();
    }
    std::atomic<int> questions{0};

  private:
    void Run() {
        std::unique_lock lock(mutex_);
        for (;;) {
            cv_.wait(lock, [&] { return asked_ || stop_; });
            if (stop_) {
                return;
            }
            asked_ = false;
            // The listener takes our mutex with the questions' held: never
            // hold ours while taking theirs.
            lock.unlock();
            const auto q = pm::win::OpenPresentationQuestion();
            ++questions;
            if (answer_ != Answer::Never) {
                PresentationAnswer a;
                a.granted = answer_ == Answer::Grant;
                a.screen = q.want == Presentation::Wallpaper ? screen_ : pm::Point{320, 240};
                pm::win::AnswerPresentation(q.number, a);
            }
            lock.lock();
        }
    }

    Answer answer_;
    pm::Point screen_;
    std::mutex mutex_;
    std::condition_variable cv_;
    bool asked_ = false;
    bool stop_ = false;
    std::thread thread_;
};

TEST_F(Wallpaper, WithoutAHostToAskTheScreenStaysInTheWindow) {
    EXPECT_FALSE(WinSetSysValue(HWND_DESKTOP, SV_HOSTWALLPAPER, 1));
    EXPECT_EQ(WinQuerySysValue(HWND_DESKTOP, SV_HOSTWALLPAPER), 0);
    EXPECT_EQ(WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN), kWidth);
    // Back where it is already: nothing to ask.
    EXPECT_TRUE(WinSetSysValue(HWND_DESKTOP, SV_HOSTWALLPAPER, 0));
}

TEST_F(Wallpaper, AGrantedMoveHasTheNewScreenWhenTheCallReturnsAndBack) {
    HWND w = Make(HWND_DESKTOP, 10, 10, 50, 40, CLR_RED);
    Pump();
    ClearLog();
    FakeHost host(FakeHost::Answer::Grant);
    ASSERT_TRUE(WinSetSysValue(HWND_DESKTOP, SV_HOSTWALLPAPER, 1));
    EXPECT_EQ(WinQuerySysValue(HWND_DESKTOP, SV_HOSTWALLPAPER), 1);
    EXPECT_EQ(WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN), 640);
    EXPECT_EQ(WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN), 480);
    // Asking again for where it is asks nothing.
    EXPECT_TRUE(WinSetSysValue(HWND_DESKTOP, SV_HOSTWALLPAPER, 1));
    EXPECT_EQ(host.questions.load(), 1);
    Pump();
    EXPECT_EQ(Log(w, WM_SYSVALUECHANGED).size(), 1u);

    ASSERT_TRUE(WinSetSysValue(HWND_DESKTOP, SV_HOSTWALLPAPER, 0));
    EXPECT_EQ(WinQuerySysValue(HWND_DESKTOP, SV_HOSTWALLPAPER), 0);
    EXPECT_EQ(WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN), 320);
    EXPECT_EQ(WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN), 240);
}

TEST_F(Wallpaper, ARefusalOrAHostThatStopsLeavesTheScreenAsItWas) {
    {
        FakeHost host(FakeHost::Answer::Refuse);
        EXPECT_FALSE(WinSetSysValue(HWND_DESKTOP, SV_HOSTWALLPAPER, 1));
        EXPECT_EQ(host.questions.load(), 1);
    }
    {
        // A host that never answers and then stops: the waiting call ends.
        auto host = std::make_unique<FakeHost>(FakeHost::Answer::Never);
        std::thread stopper([&] {
            while (host->questions.load() == 0) {
                std::this_thread::yield();
            }
            host.reset();
        });
        EXPECT_FALSE(WinSetSysValue(HWND_DESKTOP, SV_HOSTWALLPAPER, 1));
        stopper.join();
    }
    EXPECT_EQ(WinQuerySysValue(HWND_DESKTOP, SV_HOSTWALLPAPER), 0);
    EXPECT_EQ(WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN), kWidth);
    EXPECT_EQ(WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN), kHeight);
}

TEST(Presentation, AnAnswerGivenUpOnIsRefusedSoTheHostMovesBack) {
    pm::win::WatchPresentation([] {});
    const auto refused =
        pm::win::AskPresentation(Presentation::Wallpaper, std::chrono::milliseconds(1));
    EXPECT_FALSE(refused.granted);
    EXPECT_EQ(pm::win::OpenPresentationQuestion().number, 0u);
    EXPECT_FALSE(pm::win::AnswerPresentation(1, {true, {10, 10}}));
    pm::win::WatchPresentation(nullptr);
}

// Top-left anchored: the rows nearest the top edge and the columns nearest
// the left one stay; what lies beyond a smaller size is cut off, and what
// lies beyond the old size is black.
TEST(ScreenResize, KeepsThePelsThatStillFitAtTheTopLeft) {
    pm::win::Screen screen(4, 3);
    std::lock_guard lock(screen.Lock());
    const pm::PixelView v = screen.Pixels();
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 4; ++x) {
            v.At(x, y) = static_cast<std::uint32_t>(0x100 * y + x + 1);
        }
    }
    ASSERT_TRUE(screen.Resize(2, 5)); // narrower, taller
    const pm::PixelView n = screen.Pixels();
    // Rows are bottom-up: the old top row (y 2) is the new top row (y 4).
    EXPECT_EQ(n.At(0, 4), 0x201u);
    EXPECT_EQ(n.At(1, 4), 0x202u);
    EXPECT_EQ(n.At(0, 2), 0x001u);
    EXPECT_EQ(n.At(1, 2), 0x002u);
    EXPECT_EQ(n.At(0, 1), 0u);
    EXPECT_EQ(n.At(1, 0), 0u);
}

} // namespace
} // namespace wintest
