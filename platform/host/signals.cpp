#include "platform/host/signals.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <iterator>
#include <mutex>
#include <system_error>
#include <thread>
#include <unistd.h>

#include "platform/base/endasked.h"
#include "platform/base/mutex.h"
#include "platform/base/printline.h"
#include "platform/base/threadname.h"
#include "platform/host/port.h"

namespace pm::host {

namespace {

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};
constexpr unsigned char kStop = 0; // no signal has number 0

// Made once and never closed: a handler that runs late, on any thread, must
// never write into a descriptor that has been closed or reused.
int fdRead = -1;
int fdWrite = -1;

std::atomic<int> cSignals{0};
std::atomic<bool> fAtOnce{false};
static_assert(std::atomic<bool>::is_always_lock_free, "the handler reads it");
static_assert(std::atomic<int>::is_always_lock_free, "the handler needs a lock-free counter");

void OnSignal(int sig) {
    const int saved = errno;
    if (fAtOnce.load()) {
        _exit(0);
    }
    if (cSignals.fetch_add(1) > 0) {
        // The second one: the program did not end, so end it now. The signal
        // is blocked while its handler runs and arrives again on return.
        std::signal(sig, SIG_DFL);
        std::raise(sig);
    } else {
        const auto b = static_cast<unsigned char>(sig);
        [[maybe_unused]] const ssize_t n = write(fdWrite, &b, 1);
    }
    errno = saved;
}

bool MakePipe() {
    if (fdRead >= 0) {
        return true;
    }
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) {
        return false;
    }
    // The handler must never block on a full pipe; the reader may.
    fcntl(fds[1], F_SETFL, fcntl(fds[1], F_GETFL) | O_NONBLOCK);
    fdRead = fds[0];
    fdWrite = fds[1];
    return true;
}

// Drops any bytes left from an earlier watch.
void Drain() {
    const int flags = fcntl(fdRead, F_GETFL);
    fcntl(fdRead, F_SETFL, flags | O_NONBLOCK);
    unsigned char b;
    while (read(fdRead, &b, 1) == 1) {
    }
    fcntl(fdRead, F_SETFL, flags);
}

class Watch final : public SignalWatch {
  public:
    Watch() = default;
    void Ready(bool fEndAtOnce) override {
        std::lock_guard guard(mutex_);
        fAtOnce.store(fEndAtOnce);
        ready_ = true;
        if (pending_) {
            pending_ = false;
            Act();
        }
    }

    ~Watch() override {
        if (!thread_.joinable()) {
            return;
        }
        for (std::size_t i = 0; i < std::size(kSignals); ++i) {
            sigaction(kSignals[i], &previous_[i], nullptr);
        }
        const unsigned char b = kStop;
        while (write(fdWrite, &b, 1) < 0 && errno == EINTR) {
        }
        thread_.join();
    }

    bool Start() {
        try {
            thread_ = std::thread(&Watch::Run, this);
        } catch (const std::system_error&) {
            return false;
        }
        NameThread(thread_, "signals");
        struct sigaction sa = {};
        sa.sa_handler = OnSignal;
        sigemptyset(&sa.sa_mask);
        sa.sa_flags = SA_RESTART;
        for (std::size_t i = 0; i < std::size(kSignals); ++i) {
            sigaction(kSignals[i], &sa, &previous_[i]);
        }
        return true;
    }

  private:
    // What a signal does once the host runs.
    static void Act() {
        if (fAtOnce.load()) {
            _exit(0);
        }
        Port::CloseEveryFrame();
    }

    void Run() {
        for (;;) {
            unsigned char b = kStop;
            const ssize_t n = read(fdRead, &b, 1);
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n != 1 || b == kStop) {
                return;
            }
            AskEnd();
            std::lock_guard guard(mutex_);
            if (ready_) {
                Act();
            } else {
                pending_ = true;
            }
        }
    }

    Mutex<LockRank::Signals> mutex_;
    bool ready_ = false;
    bool pending_ = false;
    std::thread thread_;
    struct sigaction previous_[std::size(kSignals)] = {};
};

} // namespace

std::unique_ptr<SignalWatch> WatchSignals() {
    fAtOnce.store(false);
    if (!MakePipe()) {
        PrintLine("cannot watch for signals: %s", std::strerror(errno));
        return nullptr;
    }
    Drain();
    cSignals.store(0);
    auto watch = std::make_unique<Watch>();
    if (!watch->Start()) {
        PrintLine("cannot watch for signals: no thread");
        return nullptr;
    }
    return watch;
}

} // namespace pm::host
