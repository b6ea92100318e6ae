// Operations shared by the window manager's files; all with the
// window-system lock held unless they say otherwise.
#pragma once

#include <utility>
#include <vector>

#include "platform/win/system.h"

namespace pm::win {

// Runs fn(sys, window) with the window-system lock held when hwnd names a
// window of the running system; otherwise returns fallback. Lock NOT held.
template <class R, class F>
R WithWindow(HWND hwnd, R fallback, F fn) {
    System* sys = Current();
    if (!sys) {
        return fallback;
    }
    auto lock = LockSystem(*sys);
    Window* w = FindWindow(*sys, hwnd);
    return w ? static_cast<R>(fn(*sys, *w)) : fallback;
}

// The typed accessor of a standard control's own state (a frame's
// FrameData, a menu window's MenuWin, ...): the state hwnd keeps when it is a
// T, else null. A window that is being destroyed cannot be reached through
// it, so a control's state is never used from its WM_DESTROY on. Lock NOT
// held; ControlStateLocked is the same with the lock held.
template <class T>
std::shared_ptr<T> ControlStateLocked(const Window& w) {
    return !w.dying && w.extraType == &typeid(T) ? std::static_pointer_cast<T>(w.extra)
                                                 : std::shared_ptr<T>();
}
template <class T>
std::shared_ptr<T> ControlState(HWND hwnd) {
    return WithWindow(hwnd, std::shared_ptr<T>(),
                      [](System&, Window& w) { return ControlStateLocked<T>(w); });
}

// Gives hwnd its state (at WM_CREATE). Lock NOT held.
template <class T>
bool SetControlState(HWND hwnd, std::shared_ptr<T> state) {
    return WithWindow(hwnd, false, [&](System&, Window& w) {
        w.extra = std::move(state);
        w.extraType = &typeid(T);
        return true;
    });
}

// Tree links.
void Unlink(Window* w);
void LinkAt(Window* w, Window* parent, HWND behind); // HWND_TOP, HWND_BOTTOM or a sibling
bool WinIsChildLocked(System& sys, HWND hwnd, Window* ancestor);

// The visible regions of every showing window, taken before a change.
using RegionSnapshot = std::vector<std::pair<Window*, gpi::Region>>;
RegionSnapshot SnapshotVisible(System& sys);

// A window whose pels moved with it by (dx, dy).
struct MovedPels {
    Window* window = nullptr;
    int dx = 0;
    int dy = 0;
};

// After a change of the tree: copies the pels of a moved window, restores
// the saved bits of windows that went away, and gives every window the part
// it can show now but could not before as its update region. Windows that
// appeared take their saved bits.
void Expose(System& sys, const RegionSnapshot& before, const MovedPels* moved);

// Save-bits of windows over `screenRect` (other than w's own family) no
// longer match what lies beneath them.
void SpoilSavedBits(System& sys, Window* w, const Rect& screenRect);

// The standard window classes (frame, title bar, buttons, static ...);
// registered once per system. Lock NOT held.
void EnsureStandardClasses();

// Activation and focus. Lock NOT held: they send messages.
void ActivateWindow(HWND hwnd);

// Sends a message and waits for the result, marshalled to the owner thread.
// Lock NOT held.
MRESULT SendTo(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// Runs work on the thread that owns hwnd's queue and waits for it; runs it at
// once when that is the calling thread or the window has no queue. Lock NOT
// held.
MRESULT RunOnOwner(HWND hwnd, std::function<MRESULT()> work);

// Serves messages sent from other threads to the calling thread's queue.
// Returns true when one was served. Lock held (released around each call).
bool ServeSent(System& sys, Queue* q, Lock& lock);

} // namespace pm::win
