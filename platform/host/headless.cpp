#include "platform/host/headless.h"

#include <chrono>
#include <mutex>

#include "platform/base/threadname.h"

namespace pm::host {

namespace {

class MemoryClipboard final : public Clipboard {
  public:
    bool SetText(std::string_view text) override {
        std::lock_guard guard(mutex_);
        text_ = std::string(text);
        return true;
    }
    std::optional<std::string> Text() override {
        std::lock_guard guard(mutex_);
        return text_;
    }

  private:
    Mutex<LockRank::HostClipboard> mutex_;
    std::optional<std::string> text_;
};

constexpr std::chrono::nanoseconds kRefresh{1000000000 / 60};
} // namespace

Headless::Headless(Port port)
    : Operations(port), script_(*this), port_(port),
      clipboard_(std::make_shared<MemoryClipboard>()) {
    port_.ProvideClipboard(clipboard_);
    clockWatch_ = port_.WatchClock([this] {
        std::lock_guard lock(mutex_);
        wanted_ = true;
        if (idle_) {
            stop_.notify_all(); // a ticking thread finds the waiter itself
        }
    });
    ticker_ = std::thread(&Headless::Tick, this);
    NameThread(ticker_, "tick");
}

// The kernel's lock is never taken with mutex_ held.
void Headless::Tick() {
    using Clock = std::chrono::steady_clock;
    auto deadline = Clock::now() + kRefresh;
    std::unique_lock lock(mutex_);
    while (!stop_.wait_until(lock, deadline, [this] { return stopping_; })) {
        lock.unlock();
        const bool wanted = port_.ClockWanted();
        if (wanted) {
            port_.Tick();
        }
        lock.lock();
        if (!wanted) {
            // Nobody waits for the clock: sleep until somebody does, then
            // tick on the refresh after that.
            wanted_ = false;
            lock.unlock();
            const bool came = port_.ClockWanted();
            lock.lock();
            if (!came) {
                idle_ = true;
                stop_.wait(lock, [this] { return stopping_ || wanted_; });
                idle_ = false;
            }
            deadline = Clock::now();
        }
        // Stepped from the last deadline, so the rate holds however late the
        // thread woke; deadlines missed altogether (a stopped machine) are
        // skipped rather than made up with a burst.
        const auto now = Clock::now();
        do {
            deadline += kRefresh;
        } while (deadline <= now);
    }
}

void Headless::Stop() {
    script_.Stop();
    port_.UnwatchClock(clockWatch_);
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    stop_.notify_all();
    if (ticker_.joinable()) {
        ticker_.join();
    }
    Operations::Stop();
    if (clipboard_) {
        port_.WithdrawClipboard(clipboard_.get());
        clipboard_ = nullptr;
    }
}

std::unique_ptr<Headless> StartHeadless(Port port) {
    return std::make_unique<Headless>(port);
}

} // namespace pm::host
