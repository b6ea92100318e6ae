#include "platform/host/headless.h"

#include <chrono>

#include "platform/base/threadname.h"
#include "platform/kernel/dos.h"

namespace pm::host {

namespace {
constexpr std::chrono::nanoseconds kRefresh{1000000000 / 60};
} // namespace

Headless::Headless(win::Screen& screen) : Operations(screen), script_(*this) {
    ticker_ = std::thread(&Headless::Tick, this);
    NameThread(ticker_, "tick");
}

void Headless::Tick() {
    auto deadline = std::chrono::steady_clock::now() + kRefresh;
    std::unique_lock lock(mutex_);
    while (!stop_.wait_until(lock, deadline, [this] { return stopping_; })) {
        kernel::DisplayTick();
        // Stepped from the last deadline, so the rate holds however late the
        // thread woke; deadlines missed altogether (a stopped machine) are
        // skipped rather than made up with a burst.
        const auto now = std::chrono::steady_clock::now();
        do {
            deadline += kRefresh;
        } while (deadline <= now);
    }
}

void Headless::Stop() {
    script_.Stop();
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    stop_.notify_all();
    if (ticker_.joinable()) {
        ticker_.join();
    }
    Operations::Stop();
}

std::unique_ptr<Headless> StartHeadless(win::Screen& screen) {
    return std::make_unique<Headless>(screen);
}

} // namespace pm::host
