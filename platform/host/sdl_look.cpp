// What the host window shows besides the screen (platform/win/hostlook.h):
// the pointer's shape as one of SDL's system cursors, the active program's
// title as the window's title, and its icon as the window's icon (which X11
// window managers and task bars read as _NET_WM_ICON). On SDL's thread, like
// every SDL call of this driver.
#include <SDL.h>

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
    lookShown_ = look;
    lookApplied_ = true;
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
