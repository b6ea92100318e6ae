// Threads, cooperative suspension and RAM semaphores share one kernel lock.
// Each thread waits on a condition of its own: a semaphore call waits until
// its semaphore allows it and the thread is not suspended. Clearing a
// semaphore wakes the threads waiting on it; a suspension and a resume wake
// the thread concerned, so that it shows as parked (or goes on) at once. A
// suspended thread waits for its resume only, so threads stopped for good
// cost nothing. The display clock is one more thing to wait on: a counter
// of ticks under the same lock, with its address as the waiters' key.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <pthread.h>
#include <string>
#include <thread>
#include <vector>

#include "platform/base/mutex.h"
#include "platform/base/threadname.h"
#include "platform/kernel/dos.h"

namespace {

struct ThreadRecord {
    TID tid = 0;
    int suspendCount = 0;     // guarded by Kernel::mutex
    bool parked = false;      // guarded by Kernel::mutex
    HSEM waitingOn = nullptr; // guarded by Kernel::mutex
    pm::CondVar wake;
    // The system thread, known once it runs; while the record is in the
    // table the thread has not ended, so the handle is good. Guarded by
    // Kernel::mutex, as is the name waiting for the thread to start.
    bool running = false;
    pthread_t native{};
    std::string name;
};

// Kernel lock held.
void MarkRunning(ThreadRecord& rec) {
    rec.running = true;
    rec.native = pthread_self();
    if (!rec.name.empty()) {
        pm::NameThread(rec.native, rec.name.c_str());
    }
}

struct Kernel {
    pm::Mutex<pm::LockRank::Kernel> mutex;
    std::map<TID, std::shared_ptr<ThreadRecord>> threads;
    TID nextTid = 1;
    unsigned long long displayTicks = 0;               // guarded by mutex
    std::map<int, std::function<void()>> clockWatches; // guarded by mutex
    int nextClockWatch = 1;
    int clockCalls = 0;         // guarded by mutex: watchers being told, outside it
    pm::CondVar clockCallsDone; // clockCalls came down to 0
    bool displayShown = true;   // guarded by mutex; its waiters wait on &displayShown
    std::atomic<bool> refuseR2{false};
};

using KernelLock = std::unique_lock<decltype(Kernel::mutex)>;

Kernel& TheKernel() {
    static Kernel* kernel = new Kernel; // lives to the very end of the process
    return *kernel;
}

// Unregisters the thread when it ends.
struct ThreadSlot {
    std::shared_ptr<ThreadRecord> record;
    ~ThreadSlot() {
        if (record) {
            std::lock_guard lock(TheKernel().mutex);
            TheKernel().threads.erase(record->tid);
        }
    }
};

thread_local ThreadSlot tlsSlot;

ThreadRecord& Self(KernelLock&) {
    if (!tlsSlot.record) {
        auto rec = std::make_shared<ThreadRecord>();
        rec->tid = TheKernel().nextTid++;
        TheKernel().threads[rec->tid] = rec;
        MarkRunning(*rec);
        tlsSlot.record = rec;
    }
    return *tlsSlot.record;
}

std::atomic_ref<ULONG> Cell(HSEM hsem) {
    return std::atomic_ref<ULONG>(*static_cast<ULONG*>(hsem));
}

// Waits, with the kernel lock held, until the caller is not suspended and
// ready() holds. False on timeout.
template <class Ready>
bool WaitFor(KernelLock& lock, HSEM hsem, LONG lTimeout, Ready ready) {
    ThreadRecord& self = Self(lock);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(lTimeout);
    bool told = false; // the clock's watchers know of this wait
    for (;;) {
        self.parked = self.suspendCount > 0;
        if (!self.parked && ready()) {
            self.waitingOn = nullptr;
            return true;
        }
        // Suspended: only a resume wakes it. Otherwise the semaphore does.
        self.waitingOn = self.parked ? nullptr : hsem;
        told = told && !self.parked;
        if (self.waitingOn == &TheKernel().displayTicks && !told &&
            !TheKernel().clockWatches.empty()) {
            // The driver ticks again. Told without the kernel's lock, which
            // is the innermost of all; a tick meanwhile is seen above.
            told = true;
            std::vector<std::function<void()>> watches;
            for (const auto& [id, wanted] : TheKernel().clockWatches) {
                watches.push_back(wanted);
            }
            ++TheKernel().clockCalls;
            lock.unlock();
            for (const auto& wanted : watches) {
                wanted();
            }
            lock.lock();
            if (--TheKernel().clockCalls == 0) {
                TheKernel().clockCallsDone.notify_all();
            }
            continue;
        }
        if (lTimeout < 0) {
            self.wake.wait(lock);
        } else if (self.wake.wait_until(lock, deadline) == std::cv_status::timeout) {
            self.parked = self.suspendCount > 0;
            const bool ok = !self.parked && ready();
            self.parked = false;
            self.waitingOn = nullptr;
            return ok;
        }
    }
}

// Wakes the threads waiting on hsem; kernel lock held.
void WakeWaiters(HSEM hsem) {
    for (auto& [tid, rec] : TheKernel().threads) {
        if (rec->waitingOn == hsem) {
            rec->wake.notify_one();
        }
    }
}

} // namespace

USHORT DosCreateThread(PFNTHREAD pfn, PTID ptid, PBYTE pbStack) {
    if (!pfn || !ptid) {
        return ERROR_INVALID_PARAMETER;
    }
    (void)pbStack;
    // The new thread's id is known before it runs, so a suspension issued
    // right after the call already applies to it.
    auto rec = std::make_shared<ThreadRecord>();
    {
        std::lock_guard lock(TheKernel().mutex);
        rec->tid = TheKernel().nextTid++;
        TheKernel().threads[rec->tid] = rec;
    }
    *ptid = rec->tid;
    try {
        std::thread([pfn, rec] {
            tlsSlot.record = rec;
            {
                std::lock_guard lock(TheKernel().mutex);
                MarkRunning(*rec);
            }
            pfn();
        }).detach();
    } catch (const std::system_error&) {
        std::lock_guard lock(TheKernel().mutex);
        TheKernel().threads.erase(rec->tid);
        return ERROR_NOT_ENOUGH_MEMORY;
    }
    return NO_ERROR;
}

USHORT DosSetThreadName(TID tid, PCSZ pszName) {
    if (!pszName) {
        return ERROR_INVALID_PARAMETER;
    }
    std::lock_guard lock(TheKernel().mutex);
    auto it = TheKernel().threads.find(tid);
    if (it == TheKernel().threads.end()) {
        return ERROR_INVALID_THREADID;
    }
    ThreadRecord& rec = *it->second;
    rec.name = pszName;
    if (rec.running) {
        pm::NameThread(rec.native, pszName);
    }
    return NO_ERROR;
}

USHORT DosSuspendThread(TID tid) {
    std::lock_guard lock(TheKernel().mutex);
    auto it = TheKernel().threads.find(tid);
    if (it == TheKernel().threads.end()) {
        return ERROR_INVALID_THREADID;
    }
    ++it->second->suspendCount;
    it->second->wake.notify_one(); // a thread in a wait parks there now
    return NO_ERROR;
}

USHORT DosResumeThread(TID tid) {
    std::lock_guard lock(TheKernel().mutex);
    auto it = TheKernel().threads.find(tid);
    if (it == TheKernel().threads.end()) {
        return ERROR_INVALID_THREADID;
    }
    if (it->second->suspendCount > 0) {
        --it->second->suspendCount;
    }
    it->second->wake.notify_one();
    return NO_ERROR;
}

USHORT DosR2StackRealloc(USHORT cbStack) {
    (void)cbStack;
    return TheKernel().refuseR2.load() ? ERROR_NO_STACK : NO_ERROR;
}

USHORT DosSleep(ULONG msec) {
    std::this_thread::sleep_for(std::chrono::milliseconds(msec));
    return NO_ERROR;
}

TID DosQueryThreadId(void) {
    std::unique_lock lock(TheKernel().mutex);
    return Self(lock).tid;
}

USHORT DosSemRequest(HSEM hsem, LONG lTimeout) {
    if (!hsem) {
        return ERROR_INVALID_PARAMETER;
    }
    std::unique_lock lock(TheKernel().mutex);
    if (!WaitFor(lock, hsem, lTimeout, [&] { return Cell(hsem).load() == 0; })) {
        return ERROR_SEM_TIMEOUT;
    }
    Cell(hsem).store(1);
    return NO_ERROR;
}

USHORT DosSemClear(HSEM hsem) {
    if (!hsem) {
        return ERROR_INVALID_PARAMETER;
    }
    std::lock_guard lock(TheKernel().mutex);
    Cell(hsem).store(0);
    WakeWaiters(hsem);
    return NO_ERROR;
}

USHORT DosSemSet(HSEM hsem) {
    if (!hsem) {
        return ERROR_INVALID_PARAMETER;
    }
    std::lock_guard lock(TheKernel().mutex);
    Cell(hsem).store(1);
    return NO_ERROR;
}

USHORT DosSemWait(HSEM hsem, LONG lTimeout) {
    if (!hsem) {
        return ERROR_INVALID_PARAMETER;
    }
    std::unique_lock lock(TheKernel().mutex);
    return WaitFor(lock, hsem, lTimeout, [&] { return Cell(hsem).load() == 0; })
               ? NO_ERROR
               : ERROR_SEM_TIMEOUT;
}

USHORT DosWaitDisplayTick(LONG lTimeout) {
    std::unique_lock lock(TheKernel().mutex);
    const unsigned long long seen = TheKernel().displayTicks;
    return WaitFor(lock, &TheKernel().displayTicks, lTimeout,
                   [&] { return TheKernel().displayTicks > seen; })
               ? NO_ERROR
               : ERROR_SEM_TIMEOUT;
}

USHORT DosWaitDisplayShown(LONG lTimeout) {
    std::unique_lock lock(TheKernel().mutex);
    return WaitFor(lock, &TheKernel().displayShown, lTimeout,
                   [&] { return TheKernel().displayShown; })
               ? NO_ERROR
               : ERROR_SEM_TIMEOUT;
}

namespace pm::kernel {

bool DisplayClockWanted() {
    std::lock_guard lock(TheKernel().mutex);
    for (const auto& [tid, rec] : TheKernel().threads) {
        if (rec->waitingOn == &TheKernel().displayTicks) {
            return true;
        }
    }
    return false;
}

int WatchDisplayClock(std::function<void()> wanted) {
    std::lock_guard lock(TheKernel().mutex);
    const int id = TheKernel().nextClockWatch++;
    TheKernel().clockWatches[id] = std::move(wanted);
    return id;
}

void UnwatchDisplayClock(int watch) {
    KernelLock lock(TheKernel().mutex);
    TheKernel().clockWatches.erase(watch);
    TheKernel().clockCallsDone.wait(lock, [] { return TheKernel().clockCalls == 0; });
}

void SetDisplayShown(bool shown) {
    std::lock_guard lock(TheKernel().mutex);
    if (TheKernel().displayShown != shown) {
        TheKernel().displayShown = shown;
        WakeWaiters(&TheKernel().displayShown);
    }
}

void DisplayTick() {
    // Woken once the lock is let go: a waiter woken with it still held would
    // at once wait again for the lock, a second wake-up for each tick.
    std::vector<std::shared_ptr<ThreadRecord>> waiters;
    {
        std::lock_guard lock(TheKernel().mutex);
        ++TheKernel().displayTicks;
        for (const auto& [tid, rec] : TheKernel().threads) {
            if (rec->waitingOn == &TheKernel().displayTicks) {
                waiters.push_back(rec);
            }
        }
    }
    for (const auto& rec : waiters) {
        rec->wake.notify_one();
    }
}

unsigned long long DisplayTicks() {
    std::lock_guard lock(TheKernel().mutex);
    return TheKernel().displayTicks;
}

void RefuseR2Stack(bool refuse) {
    TheKernel().refuseR2.store(refuse);
}

bool IsParked(TID tid) {
    std::lock_guard lock(TheKernel().mutex);
    auto it = TheKernel().threads.find(tid);
    return it != TheKernel().threads.end() && it->second->parked;
}

bool IsWaiting(TID tid) {
    std::lock_guard lock(TheKernel().mutex);
    auto it = TheKernel().threads.find(tid);
    return it != TheKernel().threads.end() &&
           (it->second->parked || it->second->waitingOn != nullptr);
}

} // namespace pm::kernel
