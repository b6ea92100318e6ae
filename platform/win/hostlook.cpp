/*
 * Keeps one process-wide record of what the host shows and hands out copies of it. Publishing
 * calls pass a small function to Change, which edits the record under the mutex and wakes the
 * listener only if that function reports a difference. The host then fetches the whole record with
 * CurrentLook.
 */
#include "platform/win/hostlook.h"

#include <mutex>
#include <utility>

#include "platform/base/mutex.h"

namespace pm::win {

namespace {

struct Published {
    Mutex<LockRank::PublishedLook> mutex;
    HostLook look;
    std::function<void()> listener;
};

Published& ThePublishedLook() {
    // Never destroyed: a host thread may still ask while the process ends.
    static auto* published = new Published;
    return *published;
}

template <class F>
void Change(F&& change) {
    Published& p = ThePublishedLook();
    std::lock_guard guard(p.mutex);
    // The order matters: the edit is complete before the listener runs, and an edit that returns
    // false skips it.
    if (change(p.look) && p.listener) {
        p.listener();
    }
}

} // namespace

void PublishPointer(PointerShape shape) {
    Change([&](HostLook& look) { return std::exchange(look.pointer, shape) != shape; });
}

void PublishTitle(const std::string& utf8) {
    Change([&](HostLook& look) {
        if (look.title == utf8) {
            return false;
        }
        look.title = utf8;
        return true;
    });
}

void PublishIcon(std::shared_ptr<const HostIcon> icon) {
    Change([&](HostLook& look) {
        // Compares pointers, not pels: a newly rendered icon with identical pels still counts as a
        // change.
        if (look.icon == icon) {
            return false;
        }
        look.icon = std::move(icon);
        return true;
    });
}

void PublishStage(HostStage stage, int boxWidth, int boxHeight) {
    Change([&](HostLook& look) {
        if (look.stage == stage && look.boxWidth == boxWidth && look.boxHeight == boxHeight) {
            return false;
        }
        look.stage = stage;
        look.boxWidth = boxWidth;
        look.boxHeight = boxHeight;
        return true;
    });
}

void PublishMinimum(int width, int height) {
    Change([&](HostLook& look) {
        if (look.minWidth == width && look.minHeight == height) {
            return false;
        }
        look.minWidth = width;
        look.minHeight = height;
        return true;
    });
}

void PublishAsk(HostAsk ask) {
    Change([&](HostLook& look) {
        look.ask = ask;
        // Makes each ask a change: two Minimize asks in a row move the count from 0 to 2.
        ++look.asked;
        return true;
    });
}

HostLook CurrentLook() {
    Published& p = ThePublishedLook();
    std::lock_guard guard(p.mutex);
    return p.look;
}

void SetLookListener(std::function<void()> listener) {
    Published& p = ThePublishedLook();
    std::lock_guard guard(p.mutex);
    // Waits for the mutex that Change holds during a call, hence the old listener has finished by
    // now.
    p.listener = std::move(listener);
}

void ResetLook() {
    Change([](HostLook& look) {
        // Also sets asked back to 0, with ask None.
        look = HostLook{};
        return true;
    });
}

} // namespace pm::win
