// The screen: one framebuffer that every window draws into, the lock that
// guards it together with the window tree, and the region that has changed
// since the host last looked. This and input.h are all a host driver sees of
// the window system.
#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <vector>

#include "platform/base/mutex.h"
#include "platform/base/pixels.h"
#include "platform/gpi/region.h"
#include "platform/win/dirtytiles.h"

namespace pm::win {

class Screen {
  public:
    Screen(int width, int height);

    // The window-system lock: held for one operation at a time (a primitive,
    // a window move, a host's copy of the dirty pels), never across a call
    // into a window procedure.
    AnyMutex& Lock() { return mutex_; }

    // With the lock held.
    PixelView Pixels() { return buffer_.View(); }
    int Width() const { return buffer_.Width(); }
    int Height() const { return buffer_.Height(); }
    // Cheap enough for every drawing call: the rectangle is kept as it is
    // and merged into the region only when the host takes it, since a
    // region union per call costs more than most primitives. When many
    // gather before the host looks, they go into the region a batch at a
    // time, and past that, to the host's next look, as tiles.
    void MarkDirty(const Rect& r);
    // The changed region since the last call, now clean.
    gpi::Region TakeDirty();
    // A buffer of the new size that keeps the old pels where they still fit,
    // anchored at the top-left corner: a part beyond the new size is cut
    // off, and a part beyond the old one is black. Everything is dirty (the
    // windows paint it all again). False, with
    // the old buffer and size as they were, when there is no memory for it.
    bool Resize(int width, int height);

    // Called (with the lock held) when the dirty region becomes non-empty, so
    // a host can wake up; the listener must not take the lock.
    void SetDirtyListener(std::function<void()> listener);

  private:
    static constexpr std::size_t kMaxPending = 512;
    void Fold();

    Mutex<LockRank::WindowSystem> mutex_;
    PixelBuffer buffer_;
    gpi::Region dirty_;
    std::vector<Rect> pending_; // marked, not yet in dirty_
    DirtyTiles tiles_;          // marked past kMaxPending, not yet in dirty_
    std::function<void()> listener_;
};

} // namespace pm::win
