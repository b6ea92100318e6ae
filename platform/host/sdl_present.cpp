// The SDL driver's presents: the changed pels from the staging copy into the
// window's own surface, and the read-back that tests ask for.
#include <algorithm>
#include <cstring>

#include "platform/host/sdl_impl.h"

namespace pm::host {

void Sdl::Impl::ScreenResized() {
    const Point size{staging_.Width(), staging_.Height()};
    needPresent_ = true;
    const auto it = std::find(pending_.begin(), pending_.end(), size);
    if (it != pending_.end()) {
        pending_.erase(pending_.begin(), it + 1); // the window's own size
        return;
    }
    // Resized from elsewhere: the window follows, unless the user has given
    // it a size of the display's.
    asked_ = size;
    if (!fullscreen_ && !(SDL_GetWindowFlags(window_) & SDL_WINDOW_MAXIMIZED)) {
        SDL_SetWindowSize(window_, size.x * options_.scale, size.y * options_.scale);
    }
}

namespace {

// The window surfaces whose pels are ours as they stand (0x00RRGGBB in 32
// bits); any other format is converted rect by rect.
bool SameFormat(const SDL_Surface* s) {
    return s->format->format == SDL_PIXELFORMAT_RGB888 ||
           s->format->format == SDL_PIXELFORMAT_ARGB8888;
}

} // namespace

void Sdl::Impl::Blit(SDL_Surface* s, const Rect& r, std::vector<SDL_Rect>& updated) {
    const int k = options_.scale;
    // The host pels of r that the window has: the window may be smaller
    // than the screen for a moment while a resize goes round.
    const Rect d = Rect{r.x0 * k, r.y0 * k, r.x1 * k, r.y1 * k}.Intersect({0, 0, s->w, s->h});
    if (d.Empty()) {
        return;
    }
    const bool same = SameFormat(s);
    const int w = d.Width();
    rowScaled_.resize(static_cast<std::size_t>(w));
    auto* base = static_cast<std::uint8_t*>(s->pixels);
    for (int y = d.y0; y < d.y1; ++y) {
        auto* dst =
            reinterpret_cast<std::uint32_t*>(base + static_cast<std::ptrdiff_t>(y) * s->pitch) +
            d.x0;
        const std::uint32_t* src = staging_.Row(y / k);
        if (k == 1 && same) {
            std::memcpy(dst, src + d.x0, static_cast<std::size_t>(w) * sizeof(std::uint32_t));
            continue;
        }
        if (same && y % k != 0 && y > d.y0) {
            // The same screen row as the host row above.
            std::memcpy(dst, reinterpret_cast<std::uint8_t*>(dst) - s->pitch,
                        static_cast<std::size_t>(w) * sizeof(std::uint32_t));
            continue;
        }
        std::uint32_t* row = same ? dst : rowScaled_.data();
        for (int x = 0; x < w; ++x) {
            row[x] = src[(d.x0 + x) / k];
        }
        if (!same) {
            SDL_ConvertPixels(w, 1, SDL_PIXELFORMAT_RGB888, row, w * 4, s->format->format,
                              base + static_cast<std::ptrdiff_t>(y) * s->pitch +
                                  d.x0 * s->format->BytesPerPixel,
                              s->pitch);
        }
    }
    updated.push_back({d.x0, d.y0, w, d.Height()});
}

void Sdl::Impl::Frame() {
    const bool forced = forceFrame_.exchange(false);
    Staging::Update u;
    if (dirty_.exchange(false)) {
        u = port_.TakeChanges(staging_);
        if (u.resized) {
            ScreenResized();
        }
    }
    // A new window surface (the window changed size) holds nothing yet.
    SDL_Surface* s = SDL_GetWindowSurface(window_);
    if (!s) {
        return;
    }
    if (s != surface_ || s->w != surfaceSize_.x || s->h != surfaceSize_.y) {
        surface_ = s;
        surfaceSize_ = {s->w, s->h};
        needPresent_ = true;
    }
    if (u.rects.empty() && !needPresent_ && !forced) {
        return;
    }
    if (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0) {
        return;
    }
    updated_.clear();
    const bool whole = needPresent_ || forced;
    if (whole) {
        // Beyond the screen (a window larger than it) the window is black.
        SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 0, 0, 0));
        Blit(s, {0, 0, staging_.Width(), staging_.Height()}, updated_);
    } else {
        for (const Rect& r : u.rects) {
            Blit(s, r, updated_);
        }
    }
    // Read before presenting, answer after, so that the frame read is
    // already counted.
    HostFrame read;
    bool readOk = false;
    const bool asked = ReadIfAsked(s, read, readOk);
    if (SDL_MUSTLOCK(s)) {
        SDL_UnlockSurface(s);
    }
    if (options_.stats) {
        pelsChanged_ += u.changed;
        pelsUploaded_ +=
            whole ? static_cast<std::uint64_t>(staging_.Width()) * staging_.Height() : u.copied;
    }
    if (whole) {
        SDL_UpdateWindowSurface(window_);
    } else if (!updated_.empty()) {
        SDL_UpdateWindowSurfaceRects(window_, updated_.data(), static_cast<int>(updated_.size()));
    }
    needPresent_ = false;
    NotePresent();
    if (asked) {
        Answer(std::move(read), readOk);
    }
}

bool Sdl::Impl::ReadIfAsked(const SDL_Surface* s, HostFrame& f, bool& ok) {
    {
        std::lock_guard lock(mutex_);
        if (!readAsked_) {
            return false;
        }
    }
    f.width = s->w;
    f.height = s->h;
    f.pels.assign(static_cast<std::size_t>(f.width) * static_cast<std::size_t>(f.height), 0);
    ok = SDL_ConvertPixels(s->w, s->h, s->format->format, s->pixels, s->pitch,
                           SDL_PIXELFORMAT_RGB888, f.pels.data(),
                           f.width * static_cast<int>(sizeof(std::uint32_t))) == 0;
    for (std::uint32_t& p : f.pels) {
        p &= 0x00FFFFFF; // the unused byte is the surface's to fill
    }
    return true;
}

void Sdl::Impl::Answer(HostFrame&& f, bool ok) {
    {
        std::lock_guard lock(mutex_);
        read_ = std::move(f);
        readOk_ = ok;
        readDone_ = true;
        readAsked_ = false;
    }
    cv_.notify_all();
}

bool Sdl::Impl::ReadBack(HostFrame& out, std::chrono::milliseconds timeout) {
    if (!thread_.joinable() || quit_.load()) {
        return false;
    }
    {
        std::lock_guard lock(mutex_);
        readAsked_ = true;
        readDone_ = false;
    }
    forceFrame_.store(true);
    Wake();
    std::unique_lock lock(mutex_);
    if (!cv_.wait_for(lock, timeout, [&] { return readDone_; })) {
        readAsked_ = false;
        return false;
    }
    if (!readOk_) {
        return false;
    }
    out = std::move(read_);
    return true;
}

} // namespace pm::host
