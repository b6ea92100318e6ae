/*
 * Measures the paint thread and prints the figures on standard error from a thread of its own. The
 * paint thread publishes its processor clock through NotePaintThread, and Run samples that clock
 * and the frame count, printing the differences until StopStats wakes it for a closing line.
 * CheckStatsSetting has to pass first, since StartStats merely compares the raw variable with "1".
 */
#include "shell/stats.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <pthread.h>
#include <string>
#include <thread>
#include <time.h>

#include "platform/base/envvalue.h"
#include "platform/base/printline.h"
#include "shell/paintthread.h"

namespace {

// Set with release after clockPaint is written and read with acquire, so a reader that sees true
// also sees the complete clock id.
std::atomic<bool> fHaveClock{false};
clockid_t clockPaint;
std::mutex mutexStats;
std::condition_variable cvStop;
bool fStop = false;
std::thread threadStats;
std::atomic<bool> fStatsOn{false};

double CpuSeconds() {
    if (!fHaveClock.load(std::memory_order_acquire)) {
        return 0;
    }
    timespec ts{};
    if (clock_gettime(clockPaint, &ts) != 0) {
        return 0;
    }
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

// For example, 120 frames and 0.04 processor seconds over 2 seconds print as 60.0 frames/s and 2%
// busy.
void Report(double dFrames, double dCpu, double dSeconds) {
    if (dSeconds <= 0) {
        return;
    }
    std::fprintf(stderr, "pmzelk: %.1f frames/s, paint thread %.0f%% busy, pace %s\n",
                 dFrames / dSeconds, 100.0 * dCpu / dSeconds,
                 fUnlimitedFrames ? "unlimited" : "display");
}

void Run() {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point tStart = Clock::now();
    Clock::time_point tLast = tStart;
    ULONG cLast = QueryFramesDrawn();
    double dCpuLast = CpuSeconds();
    std::unique_lock lock(mutexStats);
    for (;;) {
        // The wait gives up the mutex, and the predicate keeps a spurious wake-up from printing an
        // early line.
        const bool fEnd =
            cvStop.wait_until(lock, tLast + std::chrono::seconds(1), [] { return fStop; });
        const Clock::time_point tNow = Clock::now();
        const ULONG cNow = QueryFramesDrawn();
        const double dCpuNow = CpuSeconds();
        if (fEnd) {
            // These are totals, not differences from tStart, so the averages rely on RunZelk
            // calling StartStats before it clears semPause.
            Report(cNow, dCpuNow, std::chrono::duration<double>(tNow - tStart).count());
            return;
        }
        Report(cNow - cLast, dCpuNow - dCpuLast,
               std::chrono::duration<double>(tNow - tLast).count());
        tLast = tNow;
        cLast = cNow;
        dCpuLast = dCpuNow;
    }
}

} // namespace

void NoteFrameDrawn(ULONG cDrawn) {
    // The time of day, so that a script can measure from its own start of
    // the process to the first frame (the host's presents say the same).
    if (cDrawn == 1 && fStatsOn.load(std::memory_order_relaxed)) {
        timespec ts{};
        clock_gettime(CLOCK_REALTIME, &ts);
        std::fprintf(stderr, "pmzelk: first frame drawn at %lld.%06ld\n",
                     static_cast<long long>(ts.tv_sec), ts.tv_nsec / 1000);
    }
}

void NotePaintThread(void) {
    // Asks for the calling thread's clock, so it must run on the paint thread itself.
    if (pthread_getcpuclockid(pthread_self(), &clockPaint) == 0) {
        fHaveClock.store(true, std::memory_order_release);
    }
}

BOOL CheckStatsSetting(void) {
    std::string strValue, strError;
    if (pm::EnvName("PMZELK_STATS", {"0", "1"}, strValue, strError) == pm::EnvRead::Bad) {
        pm::PrintLine("%s", strError.c_str());
        return FALSE;
    }
    return TRUE;
}

void StartStats(void) {
    const char* psz = std::getenv("PMZELK_STATS");
    // Assigning over a joinable std::thread would terminate the program, hence the last test.
    if (!psz || std::strcmp(psz, "1") != 0 || threadStats.joinable()) {
        return;
    }
    fStatsOn.store(true, std::memory_order_relaxed);
    threadStats = std::thread(Run);
    pthread_setname_np(threadStats.native_handle(), "stats");
}

void StopStats(void) {
    if (!threadStats.joinable()) {
        return;
    }
    {
        // Under the mutex, the change cannot slip between Run's predicate test and its sleep,
        // which would lose the notification.
        std::lock_guard guard(mutexStats);
        fStop = true;
    }
    cvStop.notify_all();
    threadStats.join();
}
