// Top-level frames as other processes see them, and theirs as we see them.
//
// The window manager knows nothing of files: a watcher (the desktop's
// per-user registry) is told of every change of a top-level frame and
// supplies the other processes' frames. Those appear in an enumeration of
// the desktop's children after our own windows (their z-order against ours
// is not known), each under a handle of its own that stays the same for as
// long as the window exists. Such a handle answers WinQueryWindowText,
// WinQueryWindowTextLength, WinQueryWindowProcess (its process id, thread 0)
// and WinLockWindow, and WinSetActiveWindow asks its process to raise and
// activate its host window (TRUE when it did, within a few seconds); every
// other call fails on it, WinIsWindow included, since the window is not one
// this process can act on.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/win/win.h"

namespace pm::win {

// A window as the watcher is told of it.
struct TopLevelState {
    HWND hwnd = 0;
    bool frame = false; // an existing frame window, child of the desktop
    TID tid = 0;        // its thread
    std::string title;
};

struct ForeignWindow {
    std::string id; // the same for as long as the window exists
    PID pid = 0;
    std::string title;
};

struct TopLevelWatcher {
    // After a window was made, destroyed, given a title or a parent. Called
    // on the thread that made the change, the window-system lock not held.
    std::function<void(const TopLevelState&)> changed;
    // Other processes' top-level frames now.
    std::function<std::vector<ForeignWindow>()> foreign;
    // Asks the window's process to raise and activate its host window, and
    // waits a bounded time for its answer; true when it did.
    std::function<bool(const ForeignWindow&)> activate;
};

// Installs the watcher (an empty one removes it); the windows that exist are
// reported to it at once.
void SetTopLevelWatcher(TopLevelWatcher watcher);

// Inside the window manager. Lock NOT held.
void NotifyTopLevel(HWND hwnd);
std::vector<HWND> ForeignTopLevels(); // as new handles where need be
std::optional<ForeignWindow> FindForeign(HWND hwnd);
bool ActivateForeign(const ForeignWindow& window);

} // namespace pm::win
