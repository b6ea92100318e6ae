/*
 * Keeps one process-wide listener and hands it each press it is given; without a listener the
 * press is dropped.
 */
#include "platform/win/unusedpress.h"

#include <mutex>

#include "platform/base/mutex.h"

namespace pm::win {

namespace {

struct Listening {
    Mutex<LockRank::UnusedPress> mutex;
    std::function<void(const InputEvent&)> listener;
};

Listening& TheListening() {
    static auto* l = new Listening; // routing may still run as the process ends
    return *l;
}

} // namespace

void SetUnusedPressListener(std::function<void(const InputEvent& press)> listener) {
    std::lock_guard guard(TheListening().mutex);
    TheListening().listener = std::move(listener);
}

void NotifyUnusedPress(const InputEvent& press) {
    // Held through the call, so SetUnusedPressListener waits for a running listener; the listener
    // must not call it.
    std::lock_guard guard(TheListening().mutex);
    if (TheListening().listener) {
        TheListening().listener(press);
    }
}

} // namespace pm::win
