// The SDL window's presents under Wayland without GL: the pels go into
// wl_shm buffers (memory shared with the compositor) attached to the
// window's own wl_surface, which SDL made and keeps (its role, its
// decorations, its size and scale). Two buffers take turns: each is
// brought up to date with the rectangles that changed since it was last
// shown, and the compositor is told only the rectangles that changed since
// the buffer before it (damage). A software GL stack, where there is no GPU,
// costs many times more.
//
// The buffers' events come on an event queue of their own, so that SDL's
// dispatching of the display never sees them; SDL's thread reads them
// in with its own events, and Present takes them. One thread uses it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/base/geometry.h"
#include "platform/host/staging.h"

struct SDL_Window;

namespace pm::host {

class ShmPresent {
  public:
    ~ShmPresent();
    ShmPresent(const ShmPresent&) = delete;
    ShmPresent& operator=(const ShmPresent&) = delete;

    // Null when the window is not a Wayland one, or the compositor offers
    // no wl_shm.
    static std::unique_ptr<ShmPresent> Open(SDL_Window* window);

    // Shows `staging`, each pel `scale` x `scale` buffer pels, in a buffer
    // of `size` pels (the window's drawable) at `bufferScale` buffer pels
    // per window unit, black beyond the screen. `changed` (staging's
    // rectangles) changed since the last call; `whole` for everything.
    // False when nothing was shown: both buffers are still the
    // compositor's, or no memory; what changed is kept for the next call.
    bool Present(const Staging& staging, int scale, int bufferScale, Point size,
                 const std::vector<Rect>& changed, bool whole);
    // Whether changes wait for a buffer that the compositor still holds.
    bool Pending() const { return pending_; }
    // The pels last shown, top-down 0x00RRGGBB.
    bool Read(int& width, int& height, std::vector<std::uint32_t>& pels) const;

    struct Buffer;
    struct Wl;

  private:
    explicit ShmPresent(std::unique_ptr<Wl> wl);
    Buffer* Free();
    void Draw(Buffer& b, const Staging& staging, int scale);

    std::unique_ptr<Wl> wl_;
    std::unique_ptr<Buffer> buffers_[2];
    Buffer* shown_ = nullptr;
    bool pending_ = false;
    std::vector<Rect> damage_; // staging's rectangles changed since the last commit
    bool damageAll_ = false;
};

} // namespace pm::host
