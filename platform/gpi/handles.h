// One table per kind of object (device contexts, presentation spaces,
// bitmaps). Handles come from one counter shared by every table, so a handle
// names at most one object of any kind and is not given out again until the
// counter has gone round all 2^32 values; 0 and 0xFFFFFFFF (the *_ERROR
// results) are never issued. The tables hold objects by shared_ptr: a call on
// one thread keeps its object alive while another thread destroys the handle.
// The tables are never destroyed: a thread of the program may still draw, or
// wait to, while the process ends.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <unordered_map>

#include "platform/base/mutex.h"
#include "platform/base/pmdef.h"

namespace pm::gpi {

inline LHANDLE NextHandleValue() {
    static std::atomic<std::uint32_t> next{1};
    for (;;) {
        std::uint32_t h = next.fetch_add(1, std::memory_order_relaxed);
        if (h != 0 && h != 0xFFFFFFFFu) {
            return h;
        }
    }
}

template <class T>
class HandleTable {
  public:
    // 0 when every handle value is in use in this table.
    LHANDLE Add(std::shared_ptr<T> object) {
        std::unique_lock lock(mutex_);
        for (int attempt = 0; attempt < 16; ++attempt) {
            LHANDLE h = NextHandleValue();
            if (objects_.emplace(h, object).second) {
                return h;
            }
        }
        return 0;
    }

    std::shared_ptr<T> Find(LHANDLE h) const {
        // Calls come in runs on one object (a frame's figures on one
        // presentation space), so each thread keeps its last look-up while
        // no handle has left the table since: a handle value is not given
        // out again, so until a removal the answer cannot change.
        struct Last {
            const HandleTable* table = nullptr;
            LHANDLE h = 0;
            std::uint64_t removals = 0;
            std::weak_ptr<T> object;
        };
        thread_local Last last;
        if (last.table == this && last.h == h &&
            last.removals == removals_.load(std::memory_order_acquire)) {
            if (std::shared_ptr<T> object = last.object.lock()) {
                return object;
            }
        }
        std::shared_lock lock(mutex_);
        auto it = objects_.find(h);
        if (it == objects_.end()) {
            return nullptr;
        }
        // Removals happen under the exclusive lock, so the count read here
        // belongs to the table as found.
        last = {this, h, removals_.load(std::memory_order_relaxed), it->second};
        return it->second;
    }

    // Removes the handle when `mayRemove(object)` agrees, deciding under the
    // table's lock so that no other removal or lookup interleaves. Returns the
    // object removed, or null.
    template <class Pred>
    std::shared_ptr<T> RemoveIf(LHANDLE h, Pred mayRemove) {
        std::unique_lock lock(mutex_);
        auto it = objects_.find(h);
        if (it == objects_.end() || !mayRemove(*it->second)) {
            return nullptr;
        }
        std::shared_ptr<T> object = std::move(it->second);
        objects_.erase(it);
        removals_.fetch_add(1, std::memory_order_release);
        return object;
    }

    std::shared_ptr<T> Remove(LHANDLE h) {
        return RemoveIf(h, [](const T&) { return true; });
    }

  private:
    mutable SharedMutex<LockRank::Handles> mutex_;
    std::atomic<std::uint64_t> removals_{0};
    std::unordered_map<LHANDLE, std::shared_ptr<T>> objects_;
};

} // namespace pm::gpi
