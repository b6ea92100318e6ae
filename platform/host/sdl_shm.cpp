/*
 * Pels reach the compositor in three steps: Ready picks a buffer that is not busy and fits it to
 * the size, Take records the changes against both buffers and fills the picked one through Draw,
 * and Commit attaches it and sends the damage. Each buffer lists what it lacks, and a separate
 * list holds what the compositor has not been told since the last commit, so a present skipped for
 * want of a buffer loses no change. A list that grows too long gives way to the whole picture.
 * Commit also keeps one frame callback outstanding, whose age Seen judges by.
 */
#include "platform/host/sdl_shm.h"

#include "platform/gpi/region.h"
#include "platform/host/wayland_shm.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <wayland-client.h>

#include <algorithm>
#include <cstring>
#include <span>

namespace pm::host {

namespace {

// More rectangles waiting for one buffer than this and it is drawn whole.
constexpr std::size_t kMaxDamage = 512;

std::uint64_t Area(const Rect& r) {
    return static_cast<std::uint64_t>(r.Width()) * static_cast<std::uint64_t>(r.Height());
}

} // namespace

struct ShmPresent::Wl {
    wl_display* display = nullptr;
    wl_surface* surface = nullptr;
    wl_event_queue* queue = nullptr;
    wl_registry* registry = nullptr;
    wl_shm* shm = nullptr;

    // The proxies that sit on the queue go before the queue itself. The display and the surface
    // came from SDL and are left alone.
    ~Wl() {
        if (shm) {
            wl_shm_destroy(shm);
        }
        if (registry) {
            wl_registry_destroy(registry);
        }
        if (queue) {
            wl_event_queue_destroy(queue);
        }
    }
};

struct ShmPresent::Buffer {
    ShmBuffer shm;           // busy from its commit until the compositor releases it
    bool whole = true;       // to be drawn whole before it is shown again
    std::vector<Rect> stale; // top-down screen rectangles it has not had yet

    // New memory holds nothing of the screen, so the missed rectangles are dropped and the next
    // Draw fills the buffer whole.
    bool Make(wl_shm* wlShm, int w, int h) {
        whole = true;
        stale.clear();
        return shm.Make(wlShm, w, h);
    }
};

ShmPresent::ShmPresent(std::unique_ptr<Wl> wl) : wl_(std::move(wl)) {
    buffers_[0] = std::make_unique<Buffer>();
    buffers_[1] = std::make_unique<Buffer>();
}

// The callback carries this object's address, so it must be gone before the object is, or a late
// answer would reach freed memory. The buffers were made from wl_'s wl_shm and go before it and
// its queue.
ShmPresent::~ShmPresent() {
    if (frame_) {
        wl_callback_destroy(frame_);
    }
    buffers_[0].reset();
    buffers_[1].reset();
    wl_.reset();
}

std::unique_ptr<ShmPresent> ShmPresent::Open(SDL_Window* window, std::function<void()> seenAgain) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_WAYLAND) {
        return nullptr;
    }
    auto wl = std::make_unique<Wl>();
    wl->display = info.info.wl.display;
    wl->surface = info.info.wl.surface;
    wl->queue = wl_display_create_queue(wl->display);
    if (!wl->queue) {
        return nullptr;
    }
    // The registry on our queue, through a wrapper, so that no event of it
    // can reach SDL's queue first.
    auto* wrapper = static_cast<wl_display*>(wl_proxy_create_wrapper(wl->display));
    if (!wrapper) {
        return nullptr;
    }
    wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(wrapper), wl->queue);
    wl->registry = wl_display_get_registry(wrapper);
    wl_proxy_wrapper_destroy(wrapper);
    static const wl_registry_listener kGlobals = {
        .global =
            [](void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t) {
                auto* w = static_cast<Wl*>(data);
                if (!w->shm && std::strcmp(interface, wl_shm_interface.name) == 0) {
                    w->shm = static_cast<wl_shm*>(
                        wl_registry_bind(registry, name, &wl_shm_interface, 1));
                }
            },
        .global_remove = [](void*, wl_registry*, uint32_t) {},
    };
    wl_registry_add_listener(wl->registry, &kGlobals, wl.get());
    // The round trip delivers the globals to the listener, which fills in shm before the call
    // returns. The address given to the listener outlives the move below, since moving the
    // unique_ptr leaves the Wl where it is.
    if (wl_display_roundtrip_queue(wl->display, wl->queue) < 0 || !wl->shm) {
        return nullptr;
    }
    auto present = std::unique_ptr<ShmPresent>(new ShmPresent(std::move(wl)));
    present->seenAgain_ = std::move(seenAgain);
    return present;
}

void ShmPresent::AskFrame() {
    // One at a time: the first one unanswered is the one that tells.
    if (frame_) {
        return;
    }
    // From the surface itself, so on SDL's queue (see the header).
    frame_ = wl_surface_frame(wl_->surface);
    if (!frame_) {
        return;
    }
    static const wl_callback_listener kDone = {.done = &ShmPresent::FrameDone};
    wl_callback_add_listener(frame_, &kDone, this);
    frameAsked_ = Clock::now();
}

void ShmPresent::FrameDone(void* data, wl_callback* callback, std::uint32_t) {
    auto* self = static_cast<ShmPresent*>(data);
    wl_callback_destroy(callback);
    self->frame_ = nullptr;
    // The callback slot and the flag are reset before seenAgain_ runs, so code called from there
    // already finds the window seen. An answer that comes before Seen gave up calls nothing.
    if (self->unseen_) {
        self->unseen_ = false;
        if (self->seenAgain_) {
            self->seenAgain_();
        }
    }
}

void ShmPresent::Forget() {
    if (frame_) {
        wl_callback_destroy(frame_); // an answer that still comes is dropped
        frame_ = nullptr;
    }
    unseen_ = false;
}

// With no frame outstanding the window counts as seen. One asked for at 0 ms still passes at 249
// ms and fails from 250 ms on; the flag then holds until FrameDone or Forget clears it.
bool ShmPresent::Seen(Clock::time_point now) {
    if (frame_ && !unseen_ && now - frameAsked_ >= kUnseenAfter) {
        unseen_ = true;
    }
    return !unseen_;
}

// This handles only events already read into the queue and does not wait for more, so a buffer
// whose release has not been read in still counts as busy.
ShmPresent::Buffer* ShmPresent::Free() {
    wl_display_dispatch_queue_pending(wl_->display, wl_->queue); // the releases read in
    for (auto& b : buffers_) {
        if (!b->shm.busy) {
            return b.get();
        }
    }
    return nullptr;
}

std::uint64_t ShmPresent::Draw(Buffer& b, const PixelView& screen, int k) {
    std::vector<Rect> rects;
    if (b.whole) {
        for (int y = 0; y < b.shm.Height(); ++y) { // black beyond the screen
            std::memset(b.shm.Row(y), 0, static_cast<std::size_t>(b.shm.Width()) * 4);
        }
        rects.push_back({0, 0, screen.width, screen.height});
    } else if (b.stale.size() > 1) {
        // The rectangles of two takes overlap (a figure moved a little
        // between them): their union is copied once.
        const gpi::Region merged(std::span<const Rect>(b.stale));
        for (const Rect r : merged.Rects()) {
            rects.push_back(r);
        }
        if (rects.empty()) {
            rects = b.stale; // no memory for the union
        }
    } else {
        rects = b.stale;
    }
    std::uint64_t copied = 0;
    for (const Rect& r : rects) {
        copied += Area(r.Intersect(screen.Bounds()));
        // From screen pels to buffer pels, cut to what both hold: at k = 2 columns 3 to 5 become 6
        // to 10. In a buffer 1001 wide over a screen 500 wide, column 1000 is not touched and
        // keeps its black.
        const Rect d = Rect{r.x0 * k, r.y0 * k, r.x1 * k, r.y1 * k}.Intersect(
            {0, 0, std::min(b.shm.Width(), screen.width * k),
             std::min(b.shm.Height(), screen.height * k)});
        if (d.Empty()) {
            continue;
        }
        const auto w = static_cast<std::size_t>(d.Width());
        for (int y = d.y0; y < d.y1; ++y) {
            std::uint32_t* dst = b.shm.Row(y) + d.x0;
            // The screen's rows are bottom-up.
            const std::uint32_t* src = screen.Row(screen.height - 1 - y / k);
            if (k == 1) {
                std::memcpy(dst, src + d.x0, w * sizeof(std::uint32_t));
            } else if (y % k != 0 && y > d.y0) {
                std::memcpy(dst, b.shm.Row(y - 1) + d.x0,
                            w * sizeof(std::uint32_t)); // the row above
            } else {
                // Each source pel is repeated k times: with k = 2 and d.x0 = 10, x = 0, 1, 2, 3
                // reads source columns 5, 5, 6, 6. The other rows of the same source row are then
                // copied from this one.
                for (std::size_t x = 0; x < w; ++x) {
                    dst[x] =
                        src[(static_cast<std::size_t>(d.x0) + x) / static_cast<std::size_t>(k)];
                }
            }
        }
    }
    b.whole = false;
    b.stale.clear();
    return copied;
}

// A free buffer of another size is made anew and so drawn whole; one that fits keeps its pels and
// its stale list, and Draw only patches it.
bool ShmPresent::Ready(Point size) {
    ready_ = Free();
    if (ready_ && (ready_->shm.Width() != size.x || ready_->shm.Height() != size.y) &&
        !ready_->Make(wl_->shm, size.x, size.y)) {
        ready_ = nullptr;
    }
    return ready_ != nullptr;
}

ShmPresent::Taken ShmPresent::Take(const PixelView& screen, const std::vector<Rect>& dirty,
                                   int scale, bool whole) {
    Taken t;
    t.size = {screen.width, screen.height};
    if (t.size != screen_) {
        screen_ = {screen.width, screen.height};
        t.resized = true;
        whole = true;
    }
    // Top-down, as the buffers are.
    std::vector<Rect> changed;
    changed.reserve(dirty.size());
    for (const Rect& r : dirty) {
        const Rect c = r.Intersect(screen.Bounds());
        if (!c.Empty()) {
            // Flipping swaps the two edges: on a screen 100 high, rows 10 to 30 from the bottom
            // become 70 to 90 from the top.
            changed.push_back({c.x0, screen.height - c.y1, c.x1, screen.height - c.y0});
            t.changed += Area(c);
        }
    }
    for (auto& b : buffers_) {
        // Both buffers note the change, also the one about to be drawn, since Draw below empties
        // its list. With 500 rectangles waiting, 20 more exceed 512 and the buffer turns whole.
        b->whole = b->whole || whole || b->stale.size() + changed.size() > kMaxDamage;
        if (b->whole) {
            b->stale.clear();
        } else {
            b->stale.insert(b->stale.end(), changed.begin(), changed.end());
        }
    }
    // What the compositor must take again from the buffer shown next: what
    // changed since the last commit, or all of it.
    damageAll_ = damageAll_ || whole || damage_.size() + changed.size() > kMaxDamage;
    if (damageAll_) {
        damage_.clear();
    } else {
        damage_.insert(damage_.end(), changed.begin(), changed.end());
    }
    pending_ = pending_ || whole || !changed.empty();
    if (ready_) {
        // Read before Draw, which clears the buffer's whole flag; Commit needs it to choose full
        // damage.
        drawnWhole_ = ready_->whole;
        t.copied = Draw(*ready_, screen, scale);
        drawn_ = ready_;
        ready_ = nullptr;
    }
    return t;
}

bool ShmPresent::Commit(int scale, int bufferScale) {
    Buffer* b = drawn_;
    drawn_ = nullptr;
    if (!b) {
        return false;
    }
    const Point size{b->shm.Width(), b->shm.Height()};
    // The rectangles in damage_ are enough only for a patched buffer that follows an earlier
    // commit; a first or wholly drawn one is damaged from edge to edge.
    const bool all = damageAll_ || drawnWhole_ || shown_ == nullptr;
    wl_surface_set_buffer_scale(wl_->surface, bufferScale);
    wl_surface_attach(wl_->surface, b->shm.Buffer(), 0, 0);
    const bool byBuffer = wl_proxy_get_version(reinterpret_cast<wl_proxy*>(wl_->surface)) >= 4;
    const auto damage = [&](const Rect& r) {
        if (byBuffer) {
            wl_surface_damage_buffer(wl_->surface, r.x0, r.y0, r.Width(), r.Height());
        } else {
            // Older surfaces take damage in window units, so it is rounded outwards. At s = 2,
            // pels 3 to 7 start at unit 1; the rounded-up width of 2 would end at pel 6, and the
            // extra unit covers the last one.
            const int s = std::max(bufferScale, 1);
            wl_surface_damage(wl_->surface, r.x0 / s, r.y0 / s, (r.Width() + s - 1) / s + 1,
                              (r.Height() + s - 1) / s + 1);
        }
    };
    if (all) {
        damage({0, 0, size.x, size.y});
    } else {
        for (const Rect& r : damage_) {
            damage({r.x0 * scale, r.y0 * scale, r.x1 * scale, r.y1 * scale});
        }
    }
    damage_.clear();
    damageAll_ = false;
    // The frame request belongs to the surface state that the next commit applies, so it has to
    // come before that commit.
    AskFrame();
    wl_surface_commit(wl_->surface);
    wl_display_flush(wl_->display);
    // Marked by hand, as the compositor reports only the release; until then Free passes this
    // buffer over and its pels are not overwritten.
    b->shm.busy = true;
    shown_ = b;
    pending_ = false;
    return true;
}

bool ShmPresent::Read(int& width, int& height, std::vector<std::uint32_t>& pels) const {
    if (!shown_ || !shown_->shm.Buffer()) {
        return false;
    }
    width = shown_->shm.Width();
    height = shown_->shm.Height();
    // One copy from the first row takes the whole picture, which relies on the rows lying back to
    // back with no padding.
    pels.assign(shown_->shm.Row(0), shown_->shm.Row(0) + static_cast<std::size_t>(width) * height);
    return true;
}

} // namespace pm::host
