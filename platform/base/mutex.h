// The platform's mutexes, each of a rank in one order (LockRank, written
// down in platform/README.md): a thread holding a mutex only takes mutexes
// of a later rank. Two threads can then never wait for each other.
//
// Built with PM_LOCK_ORDER (every build but Release and MinSizeRel, so the
// whole test suite), a mutex keeps its rank and each thread the mutexes it
// holds: a lock taken against the order ends the process at once, naming
// both mutexes, even when no other thread was there to deadlock this time.
// A try_lock cannot deadlock and is not checked, so std::lock and
// std::scoped_lock may take two of the same rank. Without PM_LOCK_ORDER the
// types are the standard ones and cost nothing.
#pragma once

#include <condition_variable>
#include <mutex>
#include <shared_mutex>

namespace pm {

// Outer first. A rank names one mutex, or one kind of mutex of which a
// thread holds one at a time (or two through std::lock). The drivers' own
// mutexes come after the kernel's: the display clock wakes a driver with the
// kernel's lock held.
enum class LockRank {
    Boot,              // boot.cpp: the threads the platform runs for the process
    Signals,           // host/signals.cpp: a signal's action, once the program is ready
    DesktopThread,     // desktop/desktop.cpp: starting and stopping the desktop thread
    Terminate,         // win/queue.cpp: the action of the booting thread's WinTerminate
    SystemStart,       // win/system.cpp: starting and stopping the window system
    Script,            // host/script.h: the script player's state
    Operations,        // host/operations.h: one call's input events together
    Registry,          // desktop/registry.cpp: this process's registry entries
    ForeignWindows,    // win/toplevel.cpp: other processes' frames
    Hooks,             // win/inspect.cpp: the window dump's class hooks
    Accelerators,      // win/menu/accelerators.cpp: the loaded accelerator tables
    WindowSystem,      // win/screen.h: the window tree, the queues and the screen
    OrphanSurface,     // win/paint.cpp: a window surface whose system has gone
    PresentationSpace, // gpi/ps.h: one presentation space
    Handles,           // gpi/handles.h: one handle table
    BitmapSelection,   // gpi/bitmap.cpp: which bitmap each memory device has
    ControlItems,      // win/controls: a list box's items, a scroll bar's range
    Resources,         // win/resources.cpp: the registered resources
    SwitchList,        // win/switchlist.cpp
    PublishedLook,     // win/hostlook.cpp: the title, icon and pointer shown by the host
    HostPresentation,  // win/presentation.cpp: a move of the screen asked of the host
    Clipboard,         // win/clipboard.cpp: the clipboard the host installed
    HostClipboard,     // host/: the driver's own clipboard (headless, SDL)
    HostRaise,         // win/hostraise.cpp: the driver's raiser, held while it raises
    UnusedPress,       // win/unusedpress.cpp: the driver's listener, held while it is told
    Kernel,            // kernel/threads.cpp: threads, semaphores, the display clock
    HostDriver,        // host/headless.h: the headless driver's clock and stop
    Xmodule,           // host/xmodule.cpp: the screen saver's frame hand-over
    SdlHost,           // host/sdl_impl.h: the SDL thread's handshake and read-backs
    SdlWake,           // host/sdl_impl.h: a wake-up pushed against SDL's end
    MemoryBlocks,      // kernel/memory.cpp
};

const char* LockRankName(LockRank rank);

#if PM_LOCK_ORDER

namespace lockorder {
// Called before a blocking lock: ends the process when the calling thread
// holds a mutex of this rank or a later one.
void Check(LockRank rank, const void* mutex);
void Held(LockRank rank, const void* mutex);
void Released(const void* mutex);
} // namespace lockorder

// A std::mutex that keeps the order. What Surface::Lock() and the like hand
// out, whatever the rank.
class CheckedMutex {
  public:
    explicit CheckedMutex(LockRank rank) : rank_(rank) {}
    CheckedMutex(const CheckedMutex&) = delete;
    CheckedMutex& operator=(const CheckedMutex&) = delete;

    void lock() {
        lockorder::Check(rank_, this);
        mutex_.lock();
        lockorder::Held(rank_, this);
    }
    bool try_lock() {
        if (!mutex_.try_lock()) {
            return false;
        }
        lockorder::Held(rank_, this);
        return true;
    }
    void unlock() {
        lockorder::Released(this);
        mutex_.unlock();
    }

  private:
    std::mutex mutex_;
    LockRank rank_;
};

class CheckedSharedMutex {
  public:
    explicit CheckedSharedMutex(LockRank rank) : rank_(rank) {}
    CheckedSharedMutex(const CheckedSharedMutex&) = delete;
    CheckedSharedMutex& operator=(const CheckedSharedMutex&) = delete;

    void lock() {
        lockorder::Check(rank_, this);
        mutex_.lock();
        lockorder::Held(rank_, this);
    }
    void unlock() {
        lockorder::Released(this);
        mutex_.unlock();
    }
    void lock_shared() {
        lockorder::Check(rank_, this);
        mutex_.lock_shared();
        lockorder::Held(rank_, this);
    }
    void unlock_shared() {
        lockorder::Released(this);
        mutex_.unlock_shared();
    }

  private:
    std::shared_mutex mutex_;
    LockRank rank_;
};

template <LockRank R>
class Mutex : public CheckedMutex {
  public:
    Mutex() : CheckedMutex(R) {}
};

template <LockRank R>
class SharedMutex : public CheckedSharedMutex {
  public:
    SharedMutex() : CheckedSharedMutex(R) {}
};

using AnyMutex = CheckedMutex;
// Waits with a lock of any of these mutexes.
using CondVar = std::condition_variable_any;

#else

template <LockRank>
using Mutex = std::mutex;
template <LockRank>
using SharedMutex = std::shared_mutex;
using AnyMutex = std::mutex;
using CondVar = std::condition_variable;

#endif

} // namespace pm
