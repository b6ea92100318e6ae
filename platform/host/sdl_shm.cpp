#include "platform/host/sdl_shm.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace pm::host {

namespace {

// More rectangles waiting for one buffer than this and it is drawn whole.
constexpr std::size_t kMaxDamage = Staging::kMaxRects;

} // namespace

struct ShmPresent::Wl {
    wl_display* display = nullptr;
    wl_surface* surface = nullptr;
    wl_event_queue* queue = nullptr;
    wl_registry* registry = nullptr;
    wl_shm* shm = nullptr;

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
    wl_buffer* buffer = nullptr;
    std::uint32_t* pels = nullptr;
    std::size_t bytes = 0;
    int width = 0;
    int height = 0;
    bool busy = false;       // the compositor's, from its commit until it is released
    bool whole = true;       // to be drawn whole before it is shown again
    std::vector<Rect> stale; // staging's rectangles it has not had yet

    ~Buffer() { Drop(); }

    void Drop() {
        if (buffer) {
            wl_buffer_destroy(buffer);
            buffer = nullptr;
        }
        if (pels) {
            munmap(pels, bytes);
            pels = nullptr;
        }
        width = height = 0;
        busy = false;
        whole = true;
        stale.clear();
    }

    bool Make(wl_shm* shm, int w, int h) {
        Drop();
        const std::size_t size = static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4;
        const int fd = memfd_create("pmzelk-window", MFD_CLOEXEC);
        if (fd < 0) {
            return false;
        }
        int r;
        do {
            r = ftruncate(fd, static_cast<off_t>(size));
        } while (r != 0 && errno == EINTR);
        void* mem =
            r == 0 ? mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0) : MAP_FAILED;
        if (mem == MAP_FAILED) {
            close(fd);
            return false;
        }
        wl_shm_pool* pool = wl_shm_create_pool(shm, fd, static_cast<int32_t>(size));
        buffer = wl_shm_pool_create_buffer(pool, 0, w, h, w * 4, WL_SHM_FORMAT_XRGB8888);
        wl_shm_pool_destroy(pool);
        close(fd); // the compositor has its own
        static const wl_buffer_listener kReleased = {
            .release = [](void* data, wl_buffer*) { static_cast<Buffer*>(data)->busy = false; }};
        wl_buffer_add_listener(buffer, &kReleased, this);
        pels = static_cast<std::uint32_t*>(mem);
        bytes = size;
        width = w;
        height = h;
        return true;
    }
};

ShmPresent::ShmPresent(std::unique_ptr<Wl> wl) : wl_(std::move(wl)) {
    buffers_[0] = std::make_unique<Buffer>();
    buffers_[1] = std::make_unique<Buffer>();
}

ShmPresent::~ShmPresent() {
    buffers_[0].reset();
    buffers_[1].reset();
    wl_.reset();
}

std::unique_ptr<ShmPresent> ShmPresent::Open(SDL_Window* window) {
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
    if (wl_display_roundtrip_queue(wl->display, wl->queue) < 0 || !wl->shm) {
        return nullptr;
    }
    return std::unique_ptr<ShmPresent>(new ShmPresent(std::move(wl)));
}

ShmPresent::Buffer* ShmPresent::Free() {
    wl_display_dispatch_queue_pending(wl_->display, wl_->queue); // the releases read in
    for (auto& b : buffers_) {
        if (!b->busy) {
            return b.get();
        }
    }
    return nullptr;
}

void ShmPresent::Draw(Buffer& b, const Staging& staging, int k) {
    std::vector<Rect> all;
    if (b.whole) {
        std::memset(b.pels, 0, b.bytes); // black beyond the screen
        all.push_back({0, 0, staging.Width(), staging.Height()});
    }
    const std::vector<Rect>& rects = b.whole ? all : b.stale;
    for (const Rect& r : rects) {
        const Rect d =
            Rect{r.x0 * k, r.y0 * k, r.x1 * k, r.y1 * k}.Intersect({0, 0, b.width, b.height});
        if (d.Empty()) {
            continue;
        }
        const auto w = static_cast<std::size_t>(d.Width());
        for (int y = d.y0; y < d.y1; ++y) {
            std::uint32_t* dst = b.pels + static_cast<std::ptrdiff_t>(y) * b.width + d.x0;
            const std::uint32_t* src = staging.Row(y / k);
            if (k == 1) {
                std::memcpy(dst, src + d.x0, w * sizeof(std::uint32_t));
            } else if (y % k != 0 && y > d.y0) {
                std::memcpy(dst, dst - b.width, w * sizeof(std::uint32_t)); // the row above
            } else {
                for (std::size_t x = 0; x < w; ++x) {
                    dst[x] =
                        src[(static_cast<std::size_t>(d.x0) + x) / static_cast<std::size_t>(k)];
                }
            }
        }
    }
    b.whole = false;
    b.stale.clear();
}

bool ShmPresent::Present(const Staging& staging, int scale, int bufferScale, Point size,
                         const std::vector<Rect>& changed, bool whole) {
    for (auto& b : buffers_) {
        b->whole = b->whole || whole || b->stale.size() + changed.size() > kMaxDamage;
        if (!b->whole) {
            b->stale.insert(b->stale.end(), changed.begin(), changed.end());
        }
    }
    // What the compositor must take again from the buffer shown next: what
    // changed since the last commit, or all of it.
    damageAll_ = damageAll_ || whole || damage_.size() + changed.size() > kMaxDamage;
    if (!damageAll_) {
        damage_.insert(damage_.end(), changed.begin(), changed.end());
    }
    pending_ = pending_ || whole || !changed.empty();
    Buffer* b = Free();
    if (!b) {
        return false;
    }
    if (b->width != size.x || b->height != size.y) {
        if (!b->Make(wl_->shm, size.x, size.y)) {
            return false;
        }
    }
    const bool all = damageAll_ || b->whole || shown_ == nullptr;
    Draw(*b, staging, scale);
    wl_surface_set_buffer_scale(wl_->surface, bufferScale);
    wl_surface_attach(wl_->surface, b->buffer, 0, 0);
    const bool byBuffer = wl_proxy_get_version(reinterpret_cast<wl_proxy*>(wl_->surface)) >= 4;
    const auto damage = [&](const Rect& r) {
        if (byBuffer) {
            wl_surface_damage_buffer(wl_->surface, r.x0, r.y0, r.Width(), r.Height());
        } else {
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
    wl_surface_commit(wl_->surface);
    wl_display_flush(wl_->display);
    b->busy = true;
    shown_ = b;
    pending_ = false;
    return true;
}

bool ShmPresent::Read(int& width, int& height, std::vector<std::uint32_t>& pels) const {
    if (!shown_ || !shown_->pels) {
        return false;
    }
    width = shown_->width;
    height = shown_->height;
    pels.assign(shown_->pels, shown_->pels + static_cast<std::size_t>(width) * height);
    return true;
}

} // namespace pm::host
