// Background Mode on the real desktop: when the window system asks
// (win/presentation.h), the host window is hidden and the screen moves onto
// a wallpaper window over the wallpaper's arena (every monitor as one, or
// the one PM_MONITOR names), as PM_HOST=wallpaper shows it, watched the same
// way and passing the clicks it does not use to the root window
// (sdl_wallpaper.cpp, x11_wallpaper.h, x11_rootclicks.h); asked
// again, the host window comes back where it was and as large, and the
// wallpaper goes. The screen's pels stay as they are across both moves
// (win/screen.h); only its size follows the window it is shown in.
//
// On Wayland the screen goes onto the background layer instead
// (sdl_background_wayland.cpp).
//
// Where no wallpaper can work the host refuses, with one line on standard
// error saying why, and the mode stays in the host window: an X11 display
// without a window manager, where a desktop-type window would simply cover
// every other, a Wayland compositor without layer-shell, or a video driver
// that is neither.
#include <SDL.h>

#include <algorithm>

#include "platform/base/printline.h"
#include "platform/host/sdl_background_x11.h"
#include "platform/host/sdl_impl.h"
#include "platform/host/x11_monitors.h"

namespace pm::host {

namespace {

bool OnDriver(const char* name) {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && SDL_strcasecmp(driver, name) == 0;
}

} // namespace

void Sdl::Impl::OfferBackground() {
    port_.WatchPresentation([this] {
        presentationAsked_.store(true);
        Wake();
    });
}

void Sdl::Impl::MovePresentation() {
    const win::PresentationQuestion q = port_.PresentationAsked();
    if (!q.number) {
        return;
    }
    win::PresentationAnswer a;
    const bool toWallpaper = q.want == win::Presentation::Wallpaper;
    if (toWallpaper && !hidden_) {
        std::string why;
        a.granted = ToWallpaper(a.screen, why);
        if (!a.granted) {
            PrintLine("Background Mode stays in the window: %s", why.c_str());
        }
    } else if (!toWallpaper && hidden_) {
        ToWindow(a.screen);
        a.granted = true;
    } else {
        a.granted = true; // there already
        a.screen = asked_;
    }
    if (!port_.AnswerPresentation(q.number, a) && a.granted) {
        // Nobody waits for the screen there any more: back as it was.
        Point ignored;
        if (toWallpaper && hidden_) {
            ToWindow(ignored);
        }
    }
}

bool Sdl::Impl::ToWallpaper(Point& screen, std::string& why) {
    if (OnDriver("wayland")) {
        return ToLayer(screen, why);
    }
    if (!OnDriver("x11")) {
        why = "the host window is on neither X11 nor Wayland";
        return false;
    }
    if (!WindowManagerRuns(window_, why)) {
        return false;
    }
    // The wallpaper host's arena: every monitor as one, or PM_MONITOR's.
    Arena arena;
    if (!ChooseArena(options_.monitor, X11Monitors(), arena, why)) {
        return false;
    }
    const Monitor& box = arena.box;
    // The type is read when a window is made: set for this one only.
    SDL_SetHint(SDL_HINT_X11_WINDOW_TYPE, "_NET_WM_WINDOW_TYPE_DESKTOP");
    SDL_Window* wallpaper =
        SDL_CreateWindow("PM", box.x, box.y, box.width, box.height,
                         SDL_WINDOW_BORDERLESS | SDL_WINDOW_SKIP_TASKBAR | SDL_WINDOW_HIDDEN);
    SDL_SetHint(SDL_HINT_X11_WINDOW_TYPE, "_NET_WM_WINDOW_TYPE_NORMAL");
    if (!wallpaper) {
        why = SdlError("cannot open the wallpaper window");
        return false;
    }
    if (!MarkAsWallpaper(wallpaper, why)) {
        SDL_DestroyWindow(wallpaper);
        return false;
    }
    // A window not shown yet (Background Mode from the start) has no place
    // to go back to: the window manager gives it one when it first shows.
    hiddenPlaced_ = !(SDL_GetWindowFlags(window_) & SDL_WINDOW_HIDDEN);
    SDL_GetWindowPosition(window_, &hiddenAt_.x, &hiddenAt_.y);
    // The wallpaper first, so that the desktop never shows between the two.
    SDL_ShowWindow(wallpaper);
    SDL_SetWindowPosition(wallpaper, box.x, box.y); // some managers place on mapping
    SDL_HideWindow(window_);
    hidden_ = window_;
    ShowOn(wallpaper);
    WatchWallpaper(arena);
    screen = WallpaperScreen(box);
    Expect(screen);
    return true;
}

void Sdl::Impl::ToWindow(Point& screen) {
    if (layer_) {
        FromLayer(screen);
        return;
    }
    SDL_Window* wallpaper = window_;
    SDL_ShowWindow(hidden_);
    // Mapped again, a window goes where the manager likes: put it back.
    if (hiddenPlaced_) {
        SDL_SetWindowPosition(hidden_, hiddenAt_.x, hiddenAt_.y);
    }
    SDL_RaiseWindow(hidden_);
    watch_.reset();
    rootClicks_.reset();
    battery_.reset();
    ShowOn(hidden_);
    hidden_ = nullptr;
    SDL_DestroyWindow(wallpaper);
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    screen = {std::max(1, FromWindowUnits(w)), std::max(1, FromWindowUnits(h))};
    Expect(screen);
}

void Sdl::Impl::ShowOn(SDL_Window* window) {
    window_ = window;
    surface_ = nullptr; // the next frame presents all of the screen there
    needPresent_ = true;
    lookApplied_ = false; // title, icon and pointer go to this window too
    lookChanged_.store(true);
    ReleaseModifiers(); // their key-ups went to the other window
    QueryRefresh();
    FollowVisibility();
}

void Sdl::Impl::Expect(Point screen) {
    // The window system takes this size itself; the present that sees it
    // must not take it for a resize from elsewhere.
    asked_ = screen;
    pending_.push_back(screen);
    if (pending_.size() > 8) {
        pending_.pop_front();
    }
}

void Sdl::Impl::CloseBackground() {
    port_.WatchPresentation(nullptr);
    if (layer_) {
        layer_.reset();
        hidden_ = nullptr; // the window itself, which Close destroys
    }
    if (hidden_) {
        SDL_DestroyWindow(hidden_);
        hidden_ = nullptr;
    }
}

} // namespace pm::host
