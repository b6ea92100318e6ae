#include "platform/win/presentation.h"

#include <mutex>
#include <utility>

#include "platform/base/mutex.h"
#include "platform/win/internal.h"

namespace pm::win {

void ResizeScreen(System& sys, Lock& lock, int width, int height); // sysvalues.cpp

namespace {

constexpr std::chrono::seconds kAnswerTime{30};

struct Questions {
    Mutex<LockRank::HostPresentation> mutex;
    CondVar cv;
    std::function<void()> listener;
    unsigned last = 0; // the newest question's number
    bool open = false; // `last` waits for its answer
    Presentation want = Presentation::Window;
    PresentationAnswer answer;
};

Questions& TheQuestions() {
    // Never destroyed: a host thread may still answer while the process ends.
    static auto* questions = new Questions;
    return *questions;
}

} // namespace

PresentationAnswer AskPresentation(Presentation want, std::chrono::milliseconds timeout) {
    Questions& q = TheQuestions();
    std::unique_lock lock(q.mutex);
    if (!q.listener) {
        return {};
    }
    const unsigned number = ++q.last;
    q.open = true;
    q.want = want;
    q.answer = {};
    q.listener();
    // The number is ours as long as nobody asks again, and only the thread
    // that owns the windows asks.
    if (!q.cv.wait_for(lock, timeout, [&] { return !q.open || q.last != number; }) ||
        q.last != number) {
        q.open = false;
        return {};
    }
    return q.answer;
}

void WatchPresentation(std::function<void()> asked) {
    Questions& q = TheQuestions();
    {
        std::lock_guard lock(q.mutex);
        q.listener = std::move(asked);
        if (!q.listener && q.open) {
            q.open = false;
            q.answer = {};
        }
    }
    q.cv.notify_all();
}

PresentationQuestion OpenPresentationQuestion() {
    Questions& q = TheQuestions();
    std::lock_guard lock(q.mutex);
    if (!q.open) {
        return {};
    }
    return {q.last, q.want};
}

bool AnswerPresentation(unsigned number, const PresentationAnswer& answer) {
    Questions& q = TheQuestions();
    {
        std::lock_guard lock(q.mutex);
        if (!q.open || q.last != number) {
            return false; // given up on already
        }
        q.open = false;
        q.answer = answer;
    }
    q.cv.notify_all();
    return true;
}

bool SetHostWallpaper(System& sys, bool on) {
    {
        auto lock = LockSystem(sys);
        if ((sys.sysValues[SV_HOSTWALLPAPER] != 0) == on) {
            return true;
        }
    }
    // Generous: the host makes a window and the window manager maps it.
    const PresentationAnswer a =
        AskPresentation(on ? Presentation::Wallpaper : Presentation::Window, kAnswerTime);
    if (!a.granted) {
        return false;
    }
    auto lock = LockSystem(sys);
    sys.sysValues[SV_HOSTWALLPAPER] = on ? 1 : 0;
    // At once, rather than through the input queue as a window's resize
    // comes: the caller places its windows on the new screen next.
    ResizeScreen(sys, lock, a.screen.x, a.screen.y);
    return true;
}

} // namespace pm::win
