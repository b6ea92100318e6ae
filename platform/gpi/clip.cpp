/*
 * Works out which boxes of a target may be drawn on, copying a region only when it has to be cut
 * or moved.
 */
#include "platform/gpi/clip.h"

namespace pm::gpi {

void EffectiveClip::Compute(const DrawTarget& target, const Region* deviceClip) {
    const Rect bounds = target.pixels.Bounds();
    region_ = nullptr;
    if (deviceClip == nullptr) {
        if (target.clip == nullptr) {
            extents_ = bounds;
            single_ = {bounds.x0, bounds.y0, bounds.x1, bounds.y1};
            return;
        }
        // A clip already inside the buffer is borrowed, so region_ stays usable only while the
        // target's region lives.
        if (target.clip->Bounds().Intersect(bounds) == target.clip->Bounds()) {
            region_ = target.clip;
            extents_ = region_->Bounds();
            return;
        }
        own_ = *target.clip;
        own_.Intersect(bounds);
    } else {
        own_ = *deviceClip;
        // The device clip moves into buffer coordinates before the intersections: with origin (10,
        // 5), x 0 to 4 becomes 10 to 14.
        own_.Offset(target.origin.x, target.origin.y);
        if (target.clip != nullptr) {
            own_.Intersect(*target.clip);
        }
        own_.Intersect(bounds);
    }
    region_ = &own_;
    extents_ = own_.Bounds();
}

std::span<const pixman_box32_t> EffectiveClip::Boxes() const {
    if (region_ != nullptr) {
        return region_->Boxes();
    }
    if (extents_.Empty()) {
        return {};
    }
    return {&single_, 1};
}

Region EffectiveClip::ToRegion() const {
    return region_ != nullptr ? *region_ : Region(extents_);
}

} // namespace pm::gpi
