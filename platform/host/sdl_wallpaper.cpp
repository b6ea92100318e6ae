// The SDL window as the real desktop's wallpaper: a borderless window over
// the monitors of its arena (every monitor as one, or the one PM_MONITOR
// names), marked for the window manager (x11_wallpaper.h) before it is
// shown, watched for whether it can be seen, and moved when the monitors
// change.
#include <algorithm>

#include "platform/base/printline.h"
#include "platform/host/sdl_impl.h"
#include "platform/host/x11_monitors.h"

namespace pm::host {

bool Sdl::Impl::OpenWallpaper(std::string& error) {
    Arena arena;
    if (!ChooseArena(options_.monitor, X11Monitors(), arena, error)) {
        return false;
    }
    const Monitor& box = arena.box;
    // Hidden until the properties are on it: a window manager reads them as
    // the window is mapped.
    window_ = SDL_CreateWindow("PM", box.x, box.y, box.width, box.height,
                               SDL_WINDOW_BORDERLESS | SDL_WINDOW_SKIP_TASKBAR | SDL_WINDOW_HIDDEN);
    if (!window_) {
        error = SdlError("cannot open the wallpaper window");
        return false;
    }
    if (!OpenSurface(error) || !MarkAsWallpaper(window_, error)) {
        return false;
    }
    SDL_ShowWindow(window_);
    SDL_SetWindowPosition(window_, box.x, box.y); // some managers place on mapping
    WatchWallpaper(arena);
    AskScreen(WallpaperScreen(box));
    return true;
}

void Sdl::Impl::WatchWallpaper(const Arena& arena) {
    watch_ = WallpaperWatch::Start(window_);
    rootClicks_ = RootClicks::Start(window_, port_, [this] { Wake(); });
    if (watch_) {
        watch_->SetArena(arena.monitors);
    }
    if (options_.pauseOnBattery) {
        battery_ = std::make_unique<BatteryWatch>(PowerSupplyFolder());
    }
    arena_ = arena.box;
}

Point Sdl::Impl::WallpaperScreen(const Monitor& box) const {
    return {std::max(kMinScreen, FromWindowUnits(box.width)),
            std::max(kMinScreen, FromWindowUnits(box.height))};
}

void Sdl::Impl::FollowMonitors() {
    std::vector<Monitor> now;
    if (!watch_ || !watch_->MonitorsChanged(now)) {
        return;
    }
    Arena arena;
    std::string error;
    if (!ChooseArena(options_.monitor, now, arena, error)) {
        // The monitor went: the picture stays where it was until it comes
        // back, rather than jump onto another.
        PrintLine("%s; the wallpaper stays where it was", error.c_str());
        return;
    }
    watch_->SetArena(arena.monitors);
    const Monitor& box = arena.box;
    if (box.x == arena_.x && box.y == arena_.y && box.width == arena_.width &&
        box.height == arena_.height) {
        return;
    }
    arena_ = box;
    SDL_SetWindowPosition(window_, box.x, box.y);
    SDL_SetWindowSize(window_, box.width, box.height);
    // The screen takes the new size as from a resize of the window; the
    // window system tells the program (WM_SYSVALUECHANGED) and places its
    // frame anew.
    const Point size = WallpaperScreen(box);
    if (size != asked_) {
        asked_ = size;
        pending_.push_back(size);
        ops.HostSize(size.x, size.y);
    }
}

} // namespace pm::host
