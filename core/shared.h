// Words that the main thread and the paint thread share without a lock.
//
// Each is one naturally aligned 16-bit or 32-bit atomic word with relaxed
// loads and stores: a write is seen whole, and a change takes effect at the
// other thread's next read. Nothing orders one word against another; whatever
// must be consistent across several words (the bodies) is kept under exclusion
// instead. Program code reads and writes them like plain words:
//     if (SETTINGS.fFriction) ...      SETTINGS.fPlaid = 0;
#pragma once

#include <atomic>

template <typename T>
class Shared {
  public:
    constexpr Shared() noexcept : w(T{}) {}
    constexpr Shared(T t) noexcept : w(t) {}

    // Copying copies the value, so records of shared words can be kept aside
    // and put back (a dialog's Cancel, a test's fixture).
    Shared(const Shared& other) noexcept : w(other.Load()) {}
    Shared& operator=(const Shared& other) noexcept {
        Store(other.Load());
        return *this;
    }

    Shared& operator=(T t) noexcept {
        Store(t);
        return *this;
    }
    operator T() const noexcept { return Load(); }

    T Load() const noexcept { return w.load(std::memory_order_relaxed); }
    void Store(T t) noexcept { w.store(t, std::memory_order_relaxed); }

  private:
    std::atomic<T> w;
    static_assert(std::atomic<T>::is_always_lock_free);
};
