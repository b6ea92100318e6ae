// What SDL has no call for when its window is to be the real desktop's
// background: the X11 properties that put it on every workspace, below
// every other window and out of the task bar and the pager, and a watch on
// whether it can be seen at all. Plain Xlib behind this header, which names
// nothing of X.
//
// The window's type (_NET_WM_WINDOW_TYPE_DESKTOP) is SDL's hint, set before
// the window is made; these calls are for the hidden window SDL made, before
// it is shown (window managers read the properties when a window is mapped).
#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "platform/host/hostmode.h"

struct SDL_Window;

namespace pm::host {

// Sets _NET_WM_DESKTOP to every workspace and _NET_WM_STATE to below,
// sticky, skip task bar and skip pager. False, with one line in `error`,
// when the window is not an X11 one.
bool MarkAsWallpaper(SDL_Window* window, std::string& error);

// Whether the window can be seen, through a connection of its own to the
// display (so SDL's events are left alone): not while fully covered by other
// windows, while DPMS has the monitor blanked, or while a full-screen window
// is on every monitor of its arena (x11_fullscreen.h). It also hears of
// monitors plugged in, out or set up anew. One thread uses it.
class WallpaperWatch {
  public:
    ~WallpaperWatch();
    // Null when the display cannot be reached: the window then counts as
    // always seen.
    static std::unique_ptr<WallpaperWatch> Start(SDL_Window* window);
    // Reads what the server said since the last call; DPMS and the
    // full-screen windows are asked at most once a second, and the latter
    // only after the window manager's clients changed. With `ask` false
    // (the caller knows the window unseen already, on battery) the server
    // is only listened to, not asked, and the answer is false.
    bool Seen(bool ask = true);
    // The monitors the window covers, for the full-screen rule.
    void SetArena(std::vector<Monitor> monitors);
    // True once after the monitors changed (as Seen read it), with the
    // display's monitors now (x11_monitors.h).
    bool MonitorsChanged(std::vector<Monitor>& now);

  private:
    struct X;
    explicit WallpaperWatch(std::unique_ptr<X> x);
    std::unique_ptr<X> x_;
};

} // namespace pm::host
