#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <pthread.h>
#include <thread>

#include "platform/kernel/dos.h"

namespace {

using namespace std::chrono_literals;

// Polls until cond() holds or a generous deadline passes.
template <class Cond>
bool Eventually(Cond cond) {
    for (int i = 0; i < 2000; ++i) {
        if (cond()) {
            return true;
        }
        std::this_thread::sleep_for(1ms);
    }
    return cond();
}

ULONG semGate = 0;
ULONG semLock = 0;
std::atomic<int> cLoops{0};
std::atomic<bool> fStop{false};

// A worker shaped like the paint thread: a gate at the top, a lock around
// the work.
void Worker() {
    while (!fStop.load()) {
        DosSemWait(&semGate, SEM_INDEFINITE_WAIT);
        DosSemRequest(&semLock, SEM_INDEFINITE_WAIT);
        cLoops.fetch_add(1);
        DosSemClear(&semLock);
    }
}

TEST(Kernel, SuspensionIsCountedAndStopsOnlyAtSemaphoreCalls) {
    semGate = semLock = 0;
    cLoops = 0;
    fStop = false;
    TID tid = 0;
    BYTE stack[64];
    ASSERT_EQ(DosCreateThread(Worker, &tid, stack + sizeof stack), NO_ERROR);
    ASSERT_TRUE(Eventually([] { return cLoops.load() > 10; }));

    // The bracket: take the lock, suspend, release. The worker never stops
    // while holding the lock, so taking it again afterwards cannot block.
    DosSemRequest(&semLock, SEM_INDEFINITE_WAIT);
    DosSuspendThread(tid);
    DosSuspendThread(tid); // nested
    DosSemClear(&semLock);
    ASSERT_TRUE(Eventually([&] { return pm::kernel::IsParked(tid); }));
    const int stopped = cLoops.load();
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(cLoops.load(), stopped);
    EXPECT_EQ(DosSemRequest(&semLock, SEM_IMMEDIATE_RETURN), NO_ERROR);
    DosSemClear(&semLock);

    DosResumeThread(tid); // one of two: still stopped
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(cLoops.load(), stopped);
    DosResumeThread(tid);
    EXPECT_TRUE(Eventually([&] { return cLoops.load() > stopped; }));

    // The gate holds the worker back without suspending it: once it waits
    // there, the loop in progress has ended and no other begins.
    DosSemSet(&semGate);
    ASSERT_TRUE(Eventually([&] { return pm::kernel::IsWaiting(tid); }));
    const int gated = cLoops.load();
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(cLoops.load(), gated);
    EXPECT_TRUE(pm::kernel::IsWaiting(tid));
    EXPECT_FALSE(pm::kernel::IsParked(tid));

    // Suspended while waiting at the closed gate: opening the gate is not
    // enough, the resume is needed too.
    DosSuspendThread(tid);
    DosSemClear(&semGate);
    std::this_thread::sleep_for(20ms);
    const int held = cLoops.load();
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(cLoops.load(), held);
    DosResumeThread(tid);
    EXPECT_TRUE(Eventually([&] { return cLoops.load() > held; }));

    fStop = true;
}

std::atomic<int> cPaced{0};
std::atomic<bool> fBusy{false};
std::atomic<bool> fStopPaced{false};

// A loop at the display's pace; while fBusy is set its "frame" takes as long
// as the test wants.
void PacedWorker() {
    while (!fStopPaced.load()) {
        DosWaitDisplayTick(SEM_INDEFINITE_WAIT);
        cPaced.fetch_add(1);
        while (fBusy.load()) {
            std::this_thread::sleep_for(1ms);
        }
    }
}

// Ticks, a millisecond apart, until the worker has drawn n frames.
bool TickUntil(int n) {
    for (int i = 0; i < 5000 && cPaced.load() < n; ++i) {
        pm::kernel::DisplayTick();
        std::this_thread::sleep_for(1ms);
    }
    return cPaced.load() == n;
}

// The clock is ticked by hand here: no host runs in this test.
TEST(Kernel, TheDisplayClockWakesOnlyForATickAfterTheWait) {
    pm::kernel::DisplayTick(); // an earlier tick does not count
    const unsigned long long before = pm::kernel::DisplayTicks();
    EXPECT_EQ(DosWaitDisplayTick(20), ERROR_SEM_TIMEOUT);
    EXPECT_EQ(DosWaitDisplayTick(SEM_IMMEDIATE_RETURN), ERROR_SEM_TIMEOUT);
    EXPECT_EQ(pm::kernel::DisplayTicks(), before);

    cPaced = 0;
    fBusy = false;
    fStopPaced = false;
    TID tid = 0;
    BYTE stack[64];
    ASSERT_EQ(DosCreateThread(PacedWorker, &tid, stack + sizeof stack), NO_ERROR);
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(cPaced.load(), 0); // no tick, no frame
    // Never more than one frame per tick.
    ASSERT_TRUE(TickUntil(5));
    EXPECT_GE(pm::kernel::DisplayTicks() - before, 5u);

    // A frame longer than several ticks is followed by one frame at a later
    // tick, not by the ticks it missed.
    fBusy = true;
    ASSERT_TRUE(TickUntil(6));
    for (int i = 0; i < 4; ++i) {
        pm::kernel::DisplayTick();
    }
    fBusy = false;
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(cPaced.load(), 6);
    ASSERT_TRUE(TickUntil(7));

    // Suspended during the wait: parked there, and ticks do not move it
    // until the resume.
    DosSuspendThread(tid);
    ASSERT_TRUE(Eventually([&] { return pm::kernel::IsParked(tid); }));
    for (int i = 0; i < 3; ++i) {
        pm::kernel::DisplayTick();
    }
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(cPaced.load(), 7);
    EXPECT_TRUE(pm::kernel::IsParked(tid));
    DosResumeThread(tid);
    EXPECT_TRUE(Eventually([&] { return !pm::kernel::IsParked(tid); }));

    fStopPaced = true;
    EXPECT_TRUE(Eventually([&] {
        pm::kernel::DisplayTick(); // lets the worker see the stop
        return DosResumeThread(tid) == ERROR_INVALID_THREADID;
    }));
}

// The clock is wanted while a thread waits for it, and not while that thread
// is suspended there: a driver ticks only then, and each new waiter tells it.
TEST(Kernel, TheDisplayClockIsWantedOnlyWhileAThreadWaitsForIt) {
    std::atomic<int> cWanted{0};
    const int watch = pm::kernel::WatchDisplayClock([&] { cWanted.fetch_add(1); });
    EXPECT_FALSE(pm::kernel::DisplayClockWanted());
    cPaced = 0;
    fBusy = false;
    fStopPaced = false;
    TID tid = 0;
    BYTE stack[64];
    ASSERT_EQ(DosCreateThread(PacedWorker, &tid, stack + sizeof stack), NO_ERROR);
    ASSERT_TRUE(Eventually([] { return pm::kernel::DisplayClockWanted(); }));
    EXPECT_GE(cWanted.load(), 1);
    // Busy with its frame: nobody waits.
    fBusy = true;
    ASSERT_TRUE(TickUntil(1));
    EXPECT_TRUE(Eventually([] { return !pm::kernel::DisplayClockWanted(); }));
    const int before = cWanted.load();
    fBusy = false;
    ASSERT_TRUE(Eventually([] { return pm::kernel::DisplayClockWanted(); }));
    EXPECT_GT(cWanted.load(), before);
    // Suspended in the wait: parked, not waiting.
    DosSuspendThread(tid);
    ASSERT_TRUE(Eventually([&] { return pm::kernel::IsParked(tid); }));
    EXPECT_FALSE(pm::kernel::DisplayClockWanted());
    DosResumeThread(tid);
    EXPECT_TRUE(Eventually([] { return pm::kernel::DisplayClockWanted(); }));
    pm::kernel::UnwatchDisplayClock(watch);
    fStopPaced = true;
    EXPECT_TRUE(Eventually([&] {
        pm::kernel::DisplayTick();
        return DosResumeThread(tid) == ERROR_INVALID_THREADID;
    }));
}

// A loop that draws as fast as it can waits while the display shows nothing.
TEST(Kernel, WaitingForTheDisplayToShowTheScreen) {
    EXPECT_EQ(DosWaitDisplayShown(SEM_IMMEDIATE_RETURN), NO_ERROR);
    pm::kernel::SetDisplayShown(false);
    EXPECT_EQ(DosWaitDisplayShown(20), ERROR_SEM_TIMEOUT);
    std::atomic<bool> fShown{false};
    std::thread waiter([&] { fShown = DosWaitDisplayShown(SEM_INDEFINITE_WAIT) == NO_ERROR; });
    pm::kernel::SetDisplayShown(true);
    waiter.join();
    EXPECT_TRUE(fShown.load());
}

TEST(Kernel, SemaphoreTimeoutsAndBadArguments) {
    ULONG sem = 0;
    EXPECT_EQ(DosSemRequest(&sem, SEM_IMMEDIATE_RETURN), NO_ERROR);
    EXPECT_EQ(DosSemRequest(&sem, 10), ERROR_SEM_TIMEOUT);
    EXPECT_EQ(DosSemWait(&sem, 10), ERROR_SEM_TIMEOUT);
    EXPECT_EQ(DosSemClear(&sem), NO_ERROR);
    EXPECT_EQ(DosSemWait(&sem, SEM_IMMEDIATE_RETURN), NO_ERROR);
    EXPECT_EQ(sem, 0u);
    EXPECT_EQ(DosSemRequest(nullptr, 0), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(DosSuspendThread(0xFFFFFF), ERROR_INVALID_THREADID);
    EXPECT_EQ(DosResumeThread(0xFFFFFF), ERROR_INVALID_THREADID);
    EXPECT_EQ(DosCreateThread(nullptr, nullptr, nullptr), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(DosSetThreadName(0xFFFFFF, "x"), ERROR_INVALID_THREADID);
    EXPECT_EQ(DosSetThreadName(DosQueryThreadId(), nullptr), ERROR_INVALID_PARAMETER);
}

ULONG semNamed = 0;
char szSeenName[32];

// Reads its own name once the test has named it.
void NamedWorker() {
    DosSemWait(&semNamed, SEM_INDEFINITE_WAIT);
    pthread_getname_np(pthread_self(), szSeenName, sizeof szSeenName);
    DosSemClear(&semLock);
}

// Named right after DosCreateThread, before or after the thread is running:
// either way it carries the name, cut to the system's 15 characters.
TEST(Kernel, ThreadsCarryTheirNames) {
    semNamed = 1;
    semLock = 1;
    TID tid = 0;
    BYTE stack[64];
    ASSERT_EQ(DosCreateThread(NamedWorker, &tid, stack + sizeof stack), NO_ERROR);
    EXPECT_EQ(DosSetThreadName(tid, "paint-and-more-than-fifteen"), NO_ERROR);
    DosSemClear(&semNamed);
    ASSERT_EQ(DosSemWait(&semLock, 10000), NO_ERROR);
    EXPECT_STREQ(szSeenName, "paint-and-more-");

    ASSERT_EQ(DosSetThreadName(DosQueryThreadId(), "kernel-test"), NO_ERROR);
    char name[32] = {};
    pthread_getname_np(pthread_self(), name, sizeof name);
    EXPECT_STREQ(name, "kernel-test");
}

TEST(Kernel, LockExcludesAcrossThreads) {
    static ULONG sem = 0;
    static long counter = 0; // guarded by sem only
    auto work = [] {
        for (int i = 0; i < 20000; ++i) {
            DosSemRequest(&sem, SEM_INDEFINITE_WAIT);
            ++counter;
            DosSemClear(&sem);
        }
    };
    std::thread a(work), b(work);
    a.join();
    b.join();
    EXPECT_EQ(counter, 40000);
}

TEST(Kernel, MemoryBlocks) {
    SEL sel = 0;
    ASSERT_EQ(DosAllocSeg(81, &sel, 0), NO_ERROR);
    EXPECT_NE(sel, 0);
    char* p = static_cast<char*>(MAKEP(sel, 0));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p[80], 0); // zero-filled
    std::strcpy(p, "PM Zelk!");
    EXPECT_STREQ(static_cast<char*>(MAKEP(sel, 3)), "Zelk!");
    pm::kernel::FailAllocations(true);
    SEL other = 0;
    EXPECT_EQ(DosAllocSeg(16, &other, 0), ERROR_NOT_ENOUGH_MEMORY);
    pm::kernel::FailAllocations(false);
    EXPECT_EQ(DosFreeSeg(sel), NO_ERROR);
    EXPECT_EQ(MAKEP(sel, 0), nullptr);
    EXPECT_EQ(DosFreeSeg(sel), ERROR_INVALID_PARAMETER);
}

TEST(Kernel, VersionAndClockFollowTheEnvironment) {
    USHORT ver = 0;
    unsetenv("PM_VERSION");
    DosGetVersion(&ver);
    EXPECT_GT(ver & 0xFF, 10);
    const struct {
        const char* text;
        USHORT expected;
    } versions[] = {{"10", 10},       {"0x140A", 0x1428}, {"4660", 4660},    {"010", 0x1428},
                    {"\t10", 0x1428}, {"junk", 0x1428},   {"70000", 0x1428}, {"-1", 0x1428}};
    for (const auto& c : versions) {
        setenv("PM_VERSION", c.text, 1);
        DosGetVersion(&ver);
        EXPECT_EQ(ver, c.expected) << c.text;
    }
    unsetenv("PM_VERSION");

    ULONG t = 0;
    setenv("PM_CLOCK", "65537", 1);
    DosGetCalendarTime(&t);
    EXPECT_EQ(t, 65537u);
    setenv("PM_CLOCK", "not a time", 1);
    DosGetCalendarTime(&t);
    EXPECT_GT(t, 1700000000u); // the real clock
    unsetenv("PM_CLOCK");
}

TEST(Kernel, RefusedStack) {
    EXPECT_EQ(DosR2StackRealloc(4096), NO_ERROR);
    pm::kernel::RefuseR2Stack(true);
    EXPECT_NE(DosR2StackRealloc(4096), NO_ERROR);
    pm::kernel::RefuseR2Stack(false);
}

} // namespace
