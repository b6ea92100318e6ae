// What the host window shows besides the screen (platform/win/hostlook.h):
// the pointer's shape as one of SDL's system cursors, the active program's
// title as the window's title, and its icon as the window's icon (which X11
// window managers and task bars read as _NET_WM_ICON). On SDL's thread, like
// every SDL call of this driver.
#include <SDL.h>

#include <algorithm>

#include "platform/host/sdl_impl.h"

namespace pm::host {

namespace {

SDL_SystemCursor CursorFor(PointerShape shape) {
    switch (shape) {
        case PointerShape::SizeWE:
            return SDL_SYSTEM_CURSOR_SIZEWE;
        case PointerShape::SizeNS:
            return SDL_SYSTEM_CURSOR_SIZENS;
        case PointerShape::SizeNWSE:
            return SDL_SYSTEM_CURSOR_SIZENWSE;
        case PointerShape::SizeNESW:
            return SDL_SYSTEM_CURSOR_SIZENESW;
        case PointerShape::Move:
            return SDL_SYSTEM_CURSOR_SIZEALL;
        case PointerShape::Arrow:
        default:
            return SDL_SYSTEM_CURSOR_ARROW;
    }
}

} // namespace

void Sdl::Impl::ApplyLook() {
    const HostLook look = port_.Look();
    if (!look.title.empty() && (!lookApplied_ || look.title != lookShown_.title)) {
        SDL_SetWindowTitle(window_, look.title.c_str());
    }
    if (look.icon && (!lookApplied_ || look.icon != lookShown_.icon) && look.icon->width > 0 &&
        look.icon->height > 0) {
        // SDL copies the pels; the surface only lends them.
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
            const_cast<std::uint32_t*>(look.icon->argb.data()), look.icon->width, look.icon->height,
            32, look.icon->width * 4, SDL_PIXELFORMAT_ARGB8888);
        if (surface) {
            SDL_SetWindowIcon(window_, surface);
            SDL_FreeSurface(surface);
        }
    }
    if (!lookApplied_ || look.pointer != lookShown_.pointer) {
        const auto i = static_cast<std::size_t>(look.pointer);
        if (i < std::size(cursors_)) {
            if (!cursors_[i]) {
                cursors_[i] = SDL_CreateSystemCursor(CursorFor(look.pointer));
            }
            if (cursors_[i]) {
                SDL_SetCursor(cursors_[i]);
            }
        }
    }
    if (ProgramWindow()) {
        ApplyStage(look);
    }
    lookShown_ = look;
    lookApplied_ = true;
}

void Sdl::Impl::TakeSize(Point size) {
    asked_ = size;
    pending_.push_back(size);
    InputEvent e;
    e.kind = InputEvent::Kind::HostSize;
    e.width = size.x;
    e.height = size.y;
    port_.Post(e);
}

void Sdl::Impl::ApplyStage(const HostLook& look) {
    if (hidden_) {
        return; // on the wallpaper: the window's turn comes when it is back
    }
    if (look.stage == HostStage::Box &&
        (stage_ != HostStage::Box || look.boxWidth != lookShown_.boxWidth ||
         look.boxHeight != lookShown_.boxHeight)) {
        // A box before the program's frame: a small window of its own, the
        // box's size, in the middle of the monitor.
        if (stage_ == HostStage::Program && !fullscreen_ &&
            !(SDL_GetWindowFlags(window_) & SDL_WINDOW_MAXIMIZED)) {
            SDL_GetWindowSize(window_, &normal_.x, &normal_.y);
        }
        if (fullscreen_) {
            ToggleFullscreen();
        }
        SDL_SetWindowResizable(window_, SDL_FALSE);
        SDL_SetWindowMinimumSize(window_, 1, 1);
        SDL_SetWindowSize(window_, ToWindowUnits(look.boxWidth), ToWindowUnits(look.boxHeight));
        SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
        TakeSize({look.boxWidth, look.boxHeight});
        SDL_ShowWindow(window_);
        SDL_RaiseWindow(window_);
        stage_ = HostStage::Box;
    } else if (look.stage == HostStage::Program && stage_ != HostStage::Program) {
        if (stage_ == HostStage::Box) {
            SDL_SetWindowSize(window_, normal_.x, normal_.y);
            SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
            TakeSize(
                {std::max(1, FromWindowUnits(normal_.x)), std::max(1, FromWindowUnits(normal_.y))});
        }
        SDL_SetWindowResizable(window_, SDL_TRUE);
        SDL_ShowWindow(window_);
        if (options_.fullscreen && stage_ == HostStage::Waiting && !fullscreen_) {
            ToggleFullscreen();
        }
        stage_ = HostStage::Program;
    }
    if (stage_ == HostStage::Program &&
        (!lookApplied_ || look.minWidth != lookShown_.minWidth ||
         look.minHeight != lookShown_.minHeight || lookShown_.stage != HostStage::Program)) {
        // No larger than the screen asked for, or than the monitor: a user
        // who asked for a small screen gets it, and the window stays on it.
        Point fit = asked_;
        SDL_Rect usable;
        if (SDL_GetDisplayUsableBounds(std::max(0, SDL_GetWindowDisplayIndex(window_)), &usable) ==
                0 &&
            usable.w > 0 && usable.h > 0) {
            fit = {std::min(fit.x, FromWindowUnits(usable.w)),
                   std::min(fit.y, FromWindowUnits(usable.h))};
        }
        SDL_SetWindowMinimumSize(
            window_, ToWindowUnits(std::max(kMinScreen, std::min(look.minWidth, fit.x))),
            ToWindowUnits(std::max(kMinScreen, std::min(look.minHeight, fit.y))));
    }
    if (look.asked != askSeen_) {
        askSeen_ = look.asked;
        switch (look.ask) {
            case HostAsk::Minimize:
                SDL_MinimizeWindow(window_);
                break;
            case HostAsk::Maximize:
                SDL_MaximizeWindow(window_);
                break;
            case HostAsk::Restore:
                SDL_RestoreWindow(window_);
                break;
            case HostAsk::LeaveFullScreen:
                if (fullscreen_) {
                    ToggleFullscreen();
                }
                break;
            case HostAsk::None:
                break;
        }
    }
    FollowVisibility();
}

void Sdl::Impl::FreeLook() {
    for (SDL_Cursor*& c : cursors_) {
        if (c) {
            SDL_FreeCursor(c);
            c = nullptr;
        }
    }
}

} // namespace pm::host
