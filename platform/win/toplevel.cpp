/*
 * Passes changes of this process's top-level windows out to one watcher and gives other processes'
 * windows local handles. NotifyTopLevel takes a snapshot of a window and hands it to the watcher;
 * ForeignTopLevels asks the watcher for the current list and records it, and FindForeign looks
 * handles up in that record. The state behind one mutex is shared by all of them, and callbacks
 * are copied out and run after it is released.
 */
#include "platform/win/toplevel.h"

#include <map>
#include <mutex>

#include "platform/base/mutex.h"
#include "platform/win/internal.h"

namespace pm::win {

namespace {

// Handles of other processes' windows: far above the ones windows get here.
constexpr HWND FIRST_FOREIGN = 0x40000000;

struct Watching {
    Mutex<LockRank::ForeignWindows> mutex;
    TopLevelWatcher watcher;
    std::map<std::string, HWND> handleOf;
    std::map<HWND, ForeignWindow> windows;
    HWND next = FIRST_FOREIGN;
};

Watching& TheForeignWindows() {
    static auto* w = new Watching;
    return *w;
}

// Anything but a live frame on the desktop keeps frame false, tid 0 and an empty title, which is
// how the watcher learns that a window no longer counts.
TopLevelState StateOf(HWND hwnd) {
    TopLevelState s;
    s.hwnd = hwnd;
    WithWindow(hwnd, 0, [&](System& sys, Window& w) {
        if (!w.destroyed && w.parent == sys.desktop && w.cls && w.cls->name == WC_FRAME) {
            s.frame = true;
            s.tid = w.tid;
            s.title = w.text;
        }
        return 0;
    });
    return s;
}

} // namespace

void SetTopLevelWatcher(TopLevelWatcher watcher) {
    {
        std::lock_guard guard(TheForeignWindows().mutex);
        TheForeignWindows().watcher = std::move(watcher);
    }
    // Handles are gathered under the system lock and reported after it, since NotifyTopLevel must
    // run without it.
    std::vector<HWND> existing;
    if (System* sys = Current()) {
        auto lock = LockSystem(*sys);
        for (Window* c : sys->desktop->children) {
            existing.push_back(c->hwnd);
        }
    }
    for (HWND h : existing) {
        NotifyTopLevel(h);
    }
}

void NotifyTopLevel(HWND hwnd) {
    std::function<void(const TopLevelState&)> changed;
    {
        std::lock_guard guard(TheForeignWindows().mutex);
        changed = TheForeignWindows().watcher.changed;
    }
    if (changed) {
        changed(StateOf(hwnd));
    }
}

std::vector<HWND> ForeignTopLevels() {
    std::function<std::vector<ForeignWindow>()> foreign;
    {
        std::lock_guard guard(TheForeignWindows().mutex);
        foreign = TheForeignWindows().watcher.foreign;
    }
    if (!foreign) {
        return {};
    }
    std::vector<ForeignWindow> now = foreign();
    std::vector<HWND> handles;
    std::lock_guard guard(TheForeignWindows().mutex);
    Watching& w = TheForeignWindows();
    for (ForeignWindow& f : now) {
        // A known id keeps its handle. The first new one gets 0x40000000 and the next 0x40000001.
        auto [it, added] = w.handleOf.try_emplace(f.id, w.next);
        if (added) {
            ++w.next;
        }
        handles.push_back(it->second);
        // Overwritten each time, so FindForeign sees the latest title.
        w.windows[it->second] = std::move(f);
    }
    return handles;
}

std::optional<ForeignWindow> FindForeign(HWND hwnd) {
    if (hwnd < FIRST_FOREIGN) {
        return std::nullopt;
    }
    std::lock_guard guard(TheForeignWindows().mutex);
    auto it = TheForeignWindows().windows.find(hwnd);
    if (it == TheForeignWindows().windows.end()) {
        return std::nullopt;
    }
    return it->second;
}

bool ActivateForeign(const ForeignWindow& window) {
    std::function<bool(const ForeignWindow&)> activate;
    {
        std::lock_guard guard(TheForeignWindows().mutex);
        activate = TheForeignWindows().watcher.activate;
    }
    return activate && activate(window);
}

} // namespace pm::win
