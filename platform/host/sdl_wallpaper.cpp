// The SDL window as the real desktop's wallpaper: a borderless window over
// one monitor, marked for the window manager (x11_wallpaper.h) before it is
// shown, and watched for whether it can be seen.
#include <algorithm>

#include "platform/host/sdl_impl.h"

namespace pm::host {

bool Sdl::Impl::OpenWallpaper(std::string& error) {
    const int monitors = SDL_GetNumVideoDisplays();
    if (options_.monitor >= monitors) {
        error = "PM_MONITOR=" + std::to_string(options_.monitor) + ": the display has " +
                std::to_string(std::max(monitors, 0)) + " monitor(s), numbered from 0";
        return false;
    }
    SDL_Rect bounds;
    if (SDL_GetDisplayBounds(options_.monitor, &bounds) != 0) {
        error = SdlError("cannot learn the monitor's size");
        return false;
    }
    // Hidden until the properties are on it: a window manager reads them as
    // the window is mapped.
    window_ = SDL_CreateWindow("PM", bounds.x, bounds.y, bounds.w, bounds.h,
                               SDL_WINDOW_BORDERLESS | SDL_WINDOW_SKIP_TASKBAR | SDL_WINDOW_HIDDEN);
    if (!window_) {
        error = SdlError("cannot open the wallpaper window");
        return false;
    }
    if (!OpenSurface(error) || !MarkAsWallpaper(window_, error)) {
        return false;
    }
    SDL_ShowWindow(window_);
    SDL_SetWindowPosition(window_, bounds.x, bounds.y); // some managers place on mapping
    watch_ = WallpaperWatch::Start(window_);
    if (options_.pauseOnBattery) {
        battery_ = std::make_unique<BatteryWatch>(PowerSupplyFolder());
    }
    AskScreen(
        {std::max(kMinScreen, FromWindow(bounds.w)), std::max(kMinScreen, FromWindow(bounds.h))});
    return true;
}

} // namespace pm::host
