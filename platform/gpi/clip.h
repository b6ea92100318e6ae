// The clip a presentation space draws with on one target.
#pragma once

#include <cstdint>
#include <span>

#include "platform/gpi/region.h"
#include "platform/gpi/surface.h"

namespace pm::gpi {

// The effective clip of one presentation space on one target, in buffer
// coordinates: the target's clip (or its whole buffer) intersected with the
// buffer and with the presentation space's device clip, if any.
class EffectiveClip {
  public:
    void Compute(const DrawTarget& target, const Region* deviceClip);
    std::span<const pixman_box32_t> Boxes() const;
    Rect Extents() const { return extents_; }
    // The clip as a region (a copy).
    Region ToRegion() const;

  private:
    const Region* region_ = nullptr; // the target's, or own_
    Region own_;
    pixman_box32_t single_{};
    Rect extents_;
};

// The effective clip of a presentation space's last drawing call, kept
// while the target's stamp and the extra clip stay as they were, so that a
// run of calls on an unchanged window works it out once. Guarded by the
// presentation space's mutex; used with the surface's lock held, under
// which a matching stamp means the target's clip is still the one it
// points into.
class KeptClip {
  public:
    const EffectiveClip& For(const DrawTarget& target, const Region* deviceClip) {
        if (target.stamp == 0 || target.stamp != stamp_ || target.clip != targetClip_ ||
            target.pixels.bits != pixels_.bits || target.pixels.width != pixels_.width ||
            target.pixels.height != pixels_.height) {
            clip_.Compute(target, deviceClip);
            stamp_ = target.stamp;
            targetClip_ = target.clip;
            pixels_ = target.pixels;
        }
        return clip_;
    }
    // The extra clip changed.
    void Forget() { stamp_ = 0; }

  private:
    EffectiveClip clip_;
    std::uint64_t stamp_ = 0;
    const Region* targetClip_ = nullptr;
    PixelView pixels_;
};

} // namespace pm::gpi
