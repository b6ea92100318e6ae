// The SDL driver's presents, and the read-back that tests ask for. The path
// depends on SDL's video driver:
//
//   - x11 (and SDL's drivers that show nothing): the window's own surface,
//     shared memory with the X server. At one host pel per screen pel the
//     changed pels go straight from the screen into it (staging.h), and the
//     window is updated by those rectangles alone; at other scales they go
//     through the staging copy and are scaled into it. No GL: on a display
//     without a GPU a software GL stack costs more than all the drawing.
//   - wayland, where SDL has no software window surface: wl_shm buffers on
//     the window's own wl_surface (sdl_shm.h), brought up to date from the
//     staging copy by the changed rectangles and shown with those as
//     damage. Where that cannot be had, a renderer and a texture of the
//     screen's size: the changed rectangles go into the texture, and each
//     present draws it scaled to the window's drawable, nearest pel, which
//     with a software GL stack costs ten times more. The renderer runs
//     without vsync: on either path the loop's refresh deadline keeps the
//     pace, so that a window that the compositor stops asking frames of
//     never blocks it.
#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/host/sdl_impl.h"

namespace pm::host {

void Sdl::Impl::ScreenResized(Point size) {
    screen_ = size;
    needPresent_ = true;
    // The first size seen is the screen's start, not a resize, when it is
    // the one the window was made for: the window may have a size of its own
    // on the way by then (full screen at once), which this must not undo.
    if (!std::exchange(screenSeen_, true) && size == madeFor_) {
        return;
    }
    const auto it = std::find(pending_.begin(), pending_.end(), size);
    if (it != pending_.end()) {
        pending_.erase(pending_.begin(), it + 1); // the window's own size
        return;
    }
    // Resized from elsewhere: the window follows, unless the user has given
    // it a size of the display's.
    asked_ = size;
    if (!fullscreen_ && !(SDL_GetWindowFlags(window_) & SDL_WINDOW_MAXIMIZED)) {
        SDL_SetWindowSize(window_, ToWindowUnits(size.x), ToWindowUnits(size.y));
    }
}

namespace {

// The window surfaces whose pels are ours as they stand (0x00RRGGBB in 32
// bits); any other format is converted rect by rect.
bool SameFormat(const SDL_Surface* s) {
    return s->format->format == SDL_PIXELFORMAT_RGB888 ||
           s->format->format == SDL_PIXELFORMAT_ARGB8888;
}

bool UsesRenderer(const char* driver) {
    return driver && SDL_strcasecmp(driver, "wayland") == 0;
}

} // namespace

bool Sdl::Impl::OpenPresent(std::string& error) {
    if (!UsesRenderer(SDL_GetCurrentVideoDriver())) {
        if (!SDL_GetWindowSurface(window_)) {
            error = SdlError("cannot draw into the host window");
            return false;
        }
        return true;
    }
    shm_ = ShmPresent::Open(window_, [this] { Wake(); });
    if (shm_) {
        return true;
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    renderer_ = SDL_CreateRenderer(window_, -1, 0);
    if (!renderer_) {
        error = SdlError("cannot draw into the host window");
        return false;
    }
    return true;
}

void Sdl::Impl::ClosePresent() {
    shm_.reset();
    if (texture_) {
        SDL_DestroyTexture(texture_);
        texture_ = nullptr;
    }
    if (renderer_) {
        SDL_DestroyRenderer(renderer_);
        renderer_ = nullptr;
    }
}

Staging::Update Sdl::Impl::TakeChanges() {
    Staging::Update u;
    if (dirty_.exchange(false)) {
        u = port_.TakeChanges(staging_);
        if (u.resized) {
            ScreenResized({staging_.Width(), staging_.Height()});
        }
    }
    return u;
}

void Sdl::Impl::Blit(SDL_Surface* s, const Rect& r, std::vector<SDL_Rect>& updated) {
    const int k = scale_;
    // The host pels of r that the window has: the window may be smaller
    // than the screen for a moment while a resize goes round.
    const Rect d = Rect{r.x0 * k, r.y0 * k, r.x1 * k, r.y1 * k}.Intersect({0, 0, s->w, s->h});
    if (d.Empty()) {
        return;
    }
    updated.push_back({d.x0, d.y0, d.Width(), d.Height()});
    if (staging_.Direct()) {
        return; // the pels are in the surface already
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
}

void Sdl::Impl::Frame() {
    const bool forced = forceFrame_.exchange(false);
    if (layer_) {
        // The wallpaper takes the screen's changes while it shows them, and
        // the hidden window has nothing to read back.
        if (ReadAsked()) {
            Answer({}, false);
        }
        return;
    }
    FollowPixelRatio();
    if (shm_) {
        FrameShm(forced);
    } else if (renderer_) {
        FrameTexture(forced);
    } else {
        FrameSurface(forced);
    }
}

void Sdl::Impl::FrameSurface(bool forced) {
    // A new window surface (the window changed size) holds nothing yet.
    SDL_Surface* s = SDL_GetWindowSurface(window_);
    if (s && (s != surface_ || s->w != surfaceSize_.x || s->h != surfaceSize_.y)) {
        surface_ = s;
        surfaceSize_ = {s->w, s->h};
        needPresent_ = true;
        staging_.Refill();
    }
    const bool direct = s && scale_ == 1 && SameFormat(s) && !SDL_MUSTLOCK(s);
    staging_.Target(direct ? static_cast<std::uint32_t*>(s->pixels) : nullptr, s ? s->w : 0,
                    s ? s->h : 0, s ? s->pitch / static_cast<int>(sizeof(std::uint32_t)) : 0);
    if (staging_.Stale()) {
        dirty_.store(true);
    }
    const Staging::Update u = TakeChanges();
    if (!s) {
        return;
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
        if (!staging_.Direct()) {
            SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 0, 0, 0));
        }
        Blit(s, {0, 0, staging_.Width(), staging_.Height()}, updated_);
        updated_.assign(1, SDL_Rect{0, 0, s->w, s->h});
    } else {
        for (const Rect& r : u.rects) {
            Blit(s, r, updated_);
        }
    }
    // Read before presenting, answer after, so that the frame read is
    // already counted.
    HostFrame read;
    bool readOk = false;
    const bool asked = ReadAsked();
    if (asked) {
        read.width = s->w;
        read.height = s->h;
        read.pels.assign(static_cast<std::size_t>(s->w) * static_cast<std::size_t>(s->h), 0);
        readOk = SDL_ConvertPixels(s->w, s->h, s->format->format, s->pixels, s->pitch,
                                   SDL_PIXELFORMAT_RGB888, read.pels.data(),
                                   s->w * static_cast<int>(sizeof(std::uint32_t))) == 0;
    }
    if (SDL_MUSTLOCK(s)) {
        SDL_UnlockSurface(s);
    }
    Count(u, whole);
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

void Sdl::Impl::FrameTexture(bool forced) {
    staging_.Target(nullptr, 0, 0, 0);
    const Staging::Update u = TakeChanges();
    const int w = staging_.Width();
    const int h = staging_.Height();
    if (w <= 0 || h <= 0) {
        return;
    }
    bool fill = false; // the texture is new: every pel goes up
    if (!texture_ || textureSize_ != Point{w, h}) {
        if (texture_) {
            SDL_DestroyTexture(texture_);
        }
        // Static: SDL keeps no copy of its own beside the GL texture, as it
        // does for a streaming one; the alpha byte is not looked at.
        texture_ =
            SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
        if (!texture_) {
            return;
        }
        SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
        textureSize_ = {w, h};
        fill = true;
    }
    Point out;
    if (SDL_GetRendererOutputSize(renderer_, &out.x, &out.y) != 0) {
        return;
    }
    if (out != drawnSize_) {
        drawnSize_ = out;
        needPresent_ = true;
    }
    if (u.rects.empty() && !needPresent_ && !forced && !fill) {
        return;
    }
    const int pitch = static_cast<int>(staging_.Stride() * sizeof(std::uint32_t));
    if (fill) {
        SDL_UpdateTexture(texture_, nullptr, staging_.Row(0), pitch);
    } else {
        for (const Rect& r : u.rects) {
            const SDL_Rect sr{r.x0, r.y0, r.Width(), r.Height()};
            SDL_UpdateTexture(texture_, &sr, staging_.Row(r.y0) + r.x0, pitch);
        }
    }
    // The back buffer's old pels are gone after a present: each one draws
    // the whole window, black beyond the screen.
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    const SDL_Rect dst{0, 0, w * scale_, h * scale_};
    SDL_RenderCopy(renderer_, texture_, nullptr, &dst);
    HostFrame read;
    bool readOk = false;
    const bool asked = ReadAsked();
    if (asked) {
        read.width = out.x;
        read.height = out.y;
        read.pels.assign(static_cast<std::size_t>(out.x) * static_cast<std::size_t>(out.y), 0);
        readOk = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGB888, read.pels.data(),
                                      out.x * static_cast<int>(sizeof(std::uint32_t))) == 0;
    }
    Count(u, fill);
    SDL_RenderPresent(renderer_);
    needPresent_ = false;
    NotePresent();
    if (asked) {
        Answer(std::move(read), readOk);
    }
}

void Sdl::Impl::FrameShm(bool forced) {
    if (SDL_GetWindowFlags(window_) & SDL_WINDOW_HIDDEN) {
        return; // nothing to show on: the changes wait, and the show presents the whole
    }
    Point out;
    SDL_GetWindowSizeInPixels(window_, &out.x, &out.y);
    if (out.x <= 0 || out.y <= 0) {
        return;
    }
    if (out != drawnSize_) {
        drawnSize_ = out;
        needPresent_ = true;
    }
    const bool changed = dirty_.exchange(false);
    if (!changed && !needPresent_ && !forced && !shm_->Pending()) {
        return;
    }
    const bool whole = needPresent_;
    // Without a free buffer the changes are still taken: each buffer keeps
    // the rectangles it lacks, and the screen has their pels when it is free.
    const bool ready = shm_->Ready(out);
    ShmPresent::Taken t;
    port_.TakeChanges([&](const PixelView& screen, const std::vector<Rect>& dirty) {
        t = shm_->Take(screen, dirty, scale_, whole);
    });
    needPresent_ = false;
    if (t.resized) {
        ScreenResized(t.size);
    }
    Staging::Update u;
    u.changed = t.changed;
    u.copied = t.copied;
    if (!ready || !shm_->Commit(scale_, ratio_)) {
        // Both buffers are still the compositor's: the next refresh tries
        // again with what waits.
        dirty_.store(true);
        Count(u, false);
        if (forced) {
            forceFrame_.store(true);
        }
        return;
    }
    Count(u, false);
    presents_.fetch_add(1);
    if (ReadAsked()) {
        HostFrame read;
        const bool ok = shm_->Read(read.width, read.height, read.pels);
        Answer(std::move(read), ok);
    }
}

void Sdl::Impl::Count(const Staging::Update& u, bool whole) {
    if (options_.stats) {
        pelsChanged_ += u.changed;
        pelsUploaded_ +=
            whole ? static_cast<std::uint64_t>(screen_.x) * static_cast<std::uint64_t>(screen_.y)
                  : u.copied;
    }
}

bool Sdl::Impl::ReadAsked() {
    std::lock_guard lock(mutex_);
    return readAsked_;
}

void Sdl::Impl::Answer(HostFrame&& f, bool ok) {
    for (std::uint32_t& p : f.pels) {
        p &= 0x00FFFFFF; // the unused byte is the surface's to fill
    }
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
