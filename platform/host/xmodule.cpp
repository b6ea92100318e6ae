/*
 * Shows the program's screen in a window made elsewhere, from a thread that sleeps in poll on the
 * X connection and an eventfd. Callbacks from the port set atomic flags and write the eventfd; the
 * loop then handles window events, decides whether the window is seen, and at each frame deadline
 * shows the changed rectangles from the staging picture and ticks the display clock if a thread
 * waits for it. Start returns once the window has been opened or refused; the X target is created,
 * used and destroyed on the host thread.
 */
#include "platform/host/xmodule.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <poll.h>
#include <sys/eventfd.h>
#include <thread>
#include <unistd.h>

#include "platform/base/mutex.h"
#include "platform/base/printline.h"
#include "platform/base/threadname.h"
#include "platform/host/battery.h"
#include "platform/host/staging.h"
#include "platform/host/x11_target.h"

namespace pm::host {

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kInterval = std::chrono::microseconds(16667);
constexpr int kLookAgainMs = 1000; // unseen: how often to see whether that changed

class Module final : public Driver {
  public:
    Module(Port port, bool pauseOnBattery) : port_(port) {
        if (pauseOnBattery) {
            battery_ = std::make_unique<BatteryWatch>(PowerSupplyFolder());
        }
    }
    ~Module() override { Stop(); }

    bool Start(unsigned long window, std::string& error) {
        wake_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
        if (wake_ < 0) {
            error = "cannot start the module's host thread";
            return false;
        }
        thread_ = std::thread(&Module::Main, this, window);
        NameThread(thread_, "host");
        std::unique_lock lock(mutex_);
        // The predicate keeps this from hanging when Main has already reported and notified before
        // the wait begins.
        cv_.wait(lock, [&] { return openDone_; });
        if (!openOk_) {
            error = openError_;
            lock.unlock();
            // Joined here, so the thread is no longer joinable and the destructor's Stop returns
            // at once.
            thread_.join();
            return false;
        }
        return true;
    }

    void Stop() override {
        if (!thread_.joinable()) {
            return;
        }
        port_.WatchScreen(nullptr);
        // Set before the wake-up, so the loop sees it when poll returns instead of sleeping out
        // its timeout.
        quit_.store(true);
        Wake();
        // The thread polls and reads wake_, so it must have ended before the descriptor is closed.
        thread_.join();
        close(wake_);
        wake_ = -1;
    }

  private:
    void Wake() {
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t n = write(wake_, &one, sizeof one);
    }

    void Main(unsigned long window) {
        std::string error;
        target_ = X11Target::Open(window, error);
        {
            std::lock_guard lock(mutex_);
            openDone_ = true;
            openOk_ = target_ != nullptr;
            openError_ = error;
        }
        cv_.notify_all();
        if (target_) {
            AskScreen(target_->Size());
            port_.WatchScreen([this] {
                // Only the change that turns the flag from false to true writes the eventfd; later
                // ones merge into it until Frame clears the flag. While the window is unseen no
                // frame clears it, so drawing then costs one wake-up at most.
                if (!dirty_.exchange(true)) {
                    Wake();
                }
            });
            const int clock = port_.WatchClock([this] {
                if (!clockWanted_.exchange(true)) {
                    Wake();
                }
            });
            Loop();
            port_.WatchScreen(nullptr);
            port_.UnwatchClock(clock);
            // No later pass of the loop can correct the state, so a last "not shown" must not be
            // left behind.
            port_.SetShown(true);
        }
        target_.reset();
    }

    // The screen takes the window's size, as a host window's resize would
    // give it; start-up waits for it, so the program's windows are placed on
    // the screen they will be shown on.
    void AskScreen(Point size) {
        InputEvent e;
        e.kind = InputEvent::Kind::HostSize;
        e.width = size.x;
        e.height = size.y;
        port_.Post(e);
        // If the screen has not taken the size after two seconds, the driver goes on with the size
        // it has.
        const auto deadline = Clock::now() + std::chrono::seconds(2);
        while (Clock::now() < deadline) {
            if (port_.ScreenSize() == size) {
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    void Loop() {
        auto next = Clock::now() + kInterval;
        bool seen = Seen();
        port_.SetShown(seen);
        while (!quit_.load()) {
            int timeout = kLookAgainMs;
            // Nothing to show and nobody waiting for the clock: sleep until
            // something changes.
            if (seen && (dirty_.load() || clockWanted_.load() || showAll_)) {
                // Rounded up, so poll does not return just before the deadline and spin: 16.2 ms
                // left waits 17. An overdue deadline gives a negative number, which poll would
                // take as no timeout, so it is clamped to 0.
                const auto left = std::chrono::ceil<std::chrono::milliseconds>(next - Clock::now());
                timeout = static_cast<int>(std::clamp<std::int64_t>(left.count(), 0, 250));
            }
            pollfd fds[2] = {{target_->Fd(), POLLIN, 0}, {wake_, POLLIN, 0}};
            poll(fds, 2, timeout);
            if (fds[1].revents & POLLIN) {
                std::uint64_t n;
                [[maybe_unused]] const ssize_t r = read(wake_, &n, sizeof n);
            }
            if (quit_.load()) {
                break;
            }
            const X11Target::Events ev = target_->Take();
            if (ev.destroyed) {
                // The screen saver is done with the window: end as if closed.
                InputEvent e;
                e.kind = InputEvent::Kind::CloseAll;
                port_.Post(e);
                return;
            }
            if (ev.resized) {
                InputEvent e;
                e.kind = InputEvent::Kind::HostSize;
                e.width = ev.size.x;
                e.height = ev.size.y;
                port_.Post(e);
            }
            showAll_ = showAll_ || ev.exposed;
            const bool wasSeen = seen;
            seen = Seen();
            if (seen != wasSeen) {
                port_.SetShown(seen);
            }
            if (seen && !wasSeen) {
                // Changes are not shown while unseen, so the whole picture is due, one interval
                // from now.
                showAll_ = true;
                next = Clock::now() + kInterval;
            }
            if (seen && Clock::now() >= next) {
                Frame();
                // Cleared before asking: a thread that starts to wait after the question sets the
                // flag again and is served at the next frame. Clearing it afterwards could lose
                // that request.
                clockWanted_.store(false);
                if (port_.ClockWanted()) {
                    port_.Tick();
                }
                const auto now = Clock::now();
                // Missed deadlines are skipped, not made up: with next at 100 ms and now at 140,
                // next passes 116.7 and 133.3 and stops at 150.
                do {
                    next += kInterval;
                } while (next <= now);
            }
        }
    }

    bool Seen() { return target_->Seen() && !(battery_ && battery_->OnBattery()); }

    void Frame() {
        // Cleared before the changes are taken, so one that arrives meanwhile marks the next
        // frame. When showAll_ is set the rectangles are not shown by themselves, as the full
        // picture below includes them.
        if (dirty_.exchange(false)) {
            const Staging::Update u = port_.TakeChanges(staging_);
            if (u.resized) {
                showAll_ = true;
            } else if (!showAll_ && !u.rects.empty()) {
                target_->Show(staging_.Row(0), staging_.Stride(), staging_.Width(),
                              staging_.Height(), u.rects.data(), u.rects.size());
            }
        }
        // With no picture in staging yet, showAll_ stays set and the full show waits for a later
        // frame.
        if (showAll_ && staging_.Width() > 0) {
            showAll_ = false;
            const Rect all{0, 0, staging_.Width(), staging_.Height()};
            target_->Show(staging_.Row(0), staging_.Stride(), staging_.Width(), staging_.Height(),
                          &all, 1);
        }
    }

    Port port_;
    std::thread thread_;
    int wake_ = -1;
    std::atomic<bool> quit_{false};
    // Both flags start true, so the first frame takes what was drawn, and asks about waits begun,
    // before the watches were set.
    std::atomic<bool> dirty_{true};
    std::atomic<bool> clockWanted_{true};

    Mutex<LockRank::Xmodule> mutex_;
    CondVar cv_;
    bool openDone_ = false;
    bool openOk_ = false;
    std::string openError_;

    // The host thread only.
    std::unique_ptr<X11Target> target_;
    std::unique_ptr<BatteryWatch> battery_; // null with PM_BATTERY=run
    Staging staging_;
    bool showAll_ = true;
};

} // namespace

std::unique_ptr<Driver> StartModule(Port port, unsigned long window, bool pauseOnBattery,
                                    std::string& error) {
    auto module = std::make_unique<Module>(port, pauseOnBattery);
    if (!module->Start(window, error)) {
        return nullptr;
    }
    return module;
}

} // namespace pm::host
