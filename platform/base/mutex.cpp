/*
 * Gives lock ranks printable names and, when PM_LOCK_ORDER is set, enforces their order through a
 * list of held mutexes kept for each thread. The checked mutexes call Check before they block,
 * Held once the lock is theirs and Released just before they unlock. A breach prints one line to
 * stderr and aborts the process. The list is thread-local, so the bookkeeping needs no lock of its
 * own.
 */
#include "platform/base/mutex.h"

#include <cstdio>
#include <cstdlib>

namespace pm {

// The switch goes by enumerator, so its cases need not follow the order of LockRank; a value
// outside the enumeration yields "?".
const char* LockRankName(LockRank rank) {
    switch (rank) {
        case LockRank::Boot:
            return "Boot";
        case LockRank::Signals:
            return "Signals";
        case LockRank::DesktopThread:
            return "DesktopThread";
        case LockRank::Terminate:
            return "Terminate";
        case LockRank::SystemStart:
            return "SystemStart";
        case LockRank::HostDriver:
            return "HostDriver";
        case LockRank::Script:
            return "Script";
        case LockRank::Operations:
            return "Operations";
        case LockRank::Xmodule:
            return "Xmodule";
        case LockRank::SdlHost:
            return "SdlHost";
        case LockRank::SdlWake:
            return "SdlWake";
        case LockRank::Registry:
            return "Registry";
        case LockRank::ForeignWindows:
            return "ForeignWindows";
        case LockRank::Hooks:
            return "Hooks";
        case LockRank::Accelerators:
            return "Accelerators";
        case LockRank::Resources:
            return "Resources";
        case LockRank::WindowSystem:
            return "WindowSystem";
        case LockRank::OrphanSurface:
            return "OrphanSurface";
        case LockRank::PresentationSpace:
            return "PresentationSpace";
        case LockRank::BitmapSelection:
            return "BitmapSelection";
        case LockRank::ControlItems:
            return "ControlItems";
        case LockRank::SwitchList:
            return "SwitchList";
        case LockRank::PublishedLook:
            return "PublishedLook";
        case LockRank::HostPresentation:
            return "HostPresentation";
        case LockRank::Clipboard:
            return "Clipboard";
        case LockRank::HostClipboard:
            return "HostClipboard";
        case LockRank::HostRaise:
            return "HostRaise";
        case LockRank::UnusedPress:
            return "UnusedPress";
        case LockRank::Kernel:
            return "Kernel";
        case LockRank::MemoryBlocks:
            return "MemoryBlocks";
        case LockRank::Handles:
            return "Handles";
    }
    return "?";
}

#if PM_LOCK_ORDER

namespace lockorder {

namespace {

struct Entry {
    // Serves as an identity only: it is compared, never dereferenced.
    const void* mutex;
    LockRank rank;
};

// The mutexes this thread holds, in the order taken. A thread holds a few
// at most; a fixed array keeps the check free of allocation.
constexpr int MAX_HELD = 16;
struct HeldList {
    Entry entries[MAX_HELD];
    int count = 0;
};
thread_local HeldList t_held;

[[noreturn]] void Abort(const char* what, LockRank taking, LockRank held) {
    std::fprintf(stderr, "lock order: %s %s while holding %s\n", what, LockRankName(taking),
                 LockRankName(held));
    // std::abort need not flush open streams, so the message is pushed out first.
    std::fflush(stderr);
    std::abort();
}

} // namespace

// Looks at every entry, not just the newest: a try_lock is recorded without a check, so the ranks
// in the list need not ascend. Holding Registry, a thread may take Hooks, but taking Script ends
// the process.
void Check(LockRank rank, const void* mutex) {
    for (int i = 0; i < t_held.count; ++i) {
        const Entry& e = t_held.entries[i];
        // Tested before the rank, which would also match, so that the message tells a repeated
        // lock from a second mutex of equal rank.
        if (e.mutex == mutex) {
            Abort("taking again", rank, e.rank);
        }
        if (e.rank >= rank) {
            Abort("taking", rank, e.rank);
        }
    }
}

void Held(LockRank rank, const void* mutex) {
    // Sixteen entries fit; the seventeenth aborts here rather than write past the array.
    if (t_held.count == MAX_HELD) {
        std::fprintf(stderr, "lock order: more than %d mutexes held\n", MAX_HELD);
        std::abort();
    }
    t_held.entries[t_held.count++] = Entry{mutex, rank};
}

void Released(const void* mutex) {
    // Usually the last one taken; a std::unique_lock may let go earlier.
    for (int i = t_held.count - 1; i >= 0; --i) {
        if (t_held.entries[i].mutex == mutex) {
            // Closes the gap and keeps the order taken: releasing A from A, B, C leaves B, C.
            for (int j = i + 1; j < t_held.count; ++j) {
                t_held.entries[j - 1] = t_held.entries[j];
            }
            --t_held.count;
            return;
        }
    }
}

} // namespace lockorder

#endif

} // namespace pm
