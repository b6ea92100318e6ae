// The SDL window's scale: how many drawable pels a screen pel takes, which
// is PM_SCALE when set and otherwise what the desktop asks
// (desktop_scale.h). Under Wayland the window's drawable has the output's
// scale of pels per window unit (SDL_WINDOW_ALLOW_HIGHDPI), and the scale
// follows the window from one output to another.
#include <algorithm>

#include "platform/host/desktop_scale.h"
#include "platform/host/sdl_impl.h"

namespace pm::host {

namespace {

constexpr int kMaxScale = 8;

} // namespace

void Sdl::Impl::ChooseScale() {
    desktopScale_ = 1;
    const char* driver = SDL_GetCurrentVideoDriver();
    if (options_.scale == 0 && driver && SDL_strcasecmp(driver, "x11") == 0) {
        desktopScale_ = X11DesktopScale();
    }
    scale_ = options_.scale > 0 ? options_.scale : std::min(desktopScale_ * ratio_, kMaxScale);
}

bool Sdl::Impl::FollowPixelRatio() {
    int w = 0;
    int h = 0;
    int pw = 0;
    int ph = 0;
    SDL_GetWindowSize(window_, &w, &h);
    SDL_GetWindowSizeInPixels(window_, &pw, &ph);
    const int ratio = w > 0 && pw > w ? std::clamp((pw + w / 2) / w, 1, kMaxScale) : 1;
    if (ratio == ratio_) {
        return false;
    }
    ratio_ = ratio;
    scale_ = options_.scale > 0 ? options_.scale : std::min(desktopScale_ * ratio_, kMaxScale);
    needPresent_ = true;
    return true;
}

} // namespace pm::host
