// Background Mode of the program window on Wayland: the window is hidden and
// the screen moves onto the background layer of the outputs, drawn by the
// same wallpaper as PM_HOST=wallpaper (wayland.h) over its own connection
// to the compositor, with its arena (every output, or PM_MONITOR's) and its
// input; asked again, the wallpaper goes and the window comes back as large
// as it was. Only one of the two takes the screen's changes and ticks the
// clock at a time: the window's listeners stop while the wallpaper runs, and
// come back once it has stopped.
#include <SDL.h>

#include <algorithm>

#include "platform/host/sdl_impl.h"
#include "platform/host/wayland.h"

namespace pm::host {

bool Sdl::Impl::ToLayer(Point& screen, std::string& why) {
    const WaylandOptions o{options_.monitor, options_.stats, options_.pauseOnBattery};
    // The window may never have been shown (Background Mode from the start)
    // and the screen counted as unseen: the wallpaper's frames say from now.
    port_.SetShown(true);
    std::unique_ptr<Driver> layer = StartWaylandBackground(port_, o, screen, why);
    if (!layer) {
        shownSaid_ = false; // told again as it is
        FollowVisibility();
        return false;
    }
    // The wallpaper watches the screen from here; the window's clock waits.
    port_.UnwatchClock(clockWatch_);
    layer_ = std::move(layer);
    // The wallpaper is up before the window goes, so the desktop never
    // shows between the two.
    SDL_HideWindow(window_);
    hidden_ = window_;
    shown_ = false;
    ReleaseModifiers(); // their key-ups go to the wallpaper
    Expect(screen);
    return true;
}

void Sdl::Impl::FromLayer(Point& screen) {
    SDL_ShowWindow(window_);
    SDL_RaiseWindow(window_);
    layer_.reset(); // its watches end here
    hidden_ = nullptr;
    WatchChanges();
    staging_.Refill(); // what the wallpaper took never reached the window's copy
    ShowOn(window_);
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    screen = {std::max(1, FromWindowUnits(w)), std::max(1, FromWindowUnits(h))};
    Expect(screen);
}

} // namespace pm::host
