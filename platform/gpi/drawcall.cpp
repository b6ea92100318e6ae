#include "platform/gpi/drawcall.h"

#include <algorithm>

#include "platform/gpi/bitmap.h"
#include "platform/gpi/dc.h"

namespace pm::gpi {

LockPair::LockPair(AnyMutex* a, AnyMutex* b) {
    if (a == b || b == nullptr) {
        if (a != nullptr) {
            one_.emplace(*a);
        }
    } else if (a == nullptr) {
        one_.emplace(*b);
    } else {
        two_.emplace(*a, *b);
    }
}

AnyMutex* SurfaceLockOf(const DeviceContext& dc) {
    return dc.surface ? dc.surface->Lock() : nullptr;
}

AnyMutex* DeviceAccess::Lock() const {
    return SurfaceLockOf(*dc_);
}

bool DeviceAccess::Begin() {
    if (dc_->surface) {
        target_ = DrawTarget{};
        began_ = dc_->surface->Begin(target_);
        return began_;
    }
    {
        std::lock_guard lock(SelectionMutex());
        bitmap_ = dc_->selected;
    }
    if (!bitmap_) {
        return false;
    }
    target_ = DrawTarget{bitmap_->View(), {0, 0}, nullptr, bitmap_->Mono() ? 1 : 24};
    return true;
}

void DeviceAccess::Touch(const Rect& r) {
    if (r.Empty()) {
        return;
    }
    touched_ = touched_.Empty() ? r
                                : Rect{std::min(touched_.x0, r.x0), std::min(touched_.y0, r.y0),
                                       std::max(touched_.x1, r.x1), std::max(touched_.y1, r.y1)};
}

void DeviceAccess::End() {
    if (began_) {
        began_ = false;
        dc_->surface->End(touched_);
    }
    bitmap_.reset();
}

void EffectiveClip::Compute(const DrawTarget& target, const Region* deviceClip) {
    const Rect bounds = target.pixels.Bounds();
    region_ = nullptr;
    if (deviceClip == nullptr) {
        if (target.clip == nullptr) {
            extents_ = bounds;
            single_ = {bounds.x0, bounds.y0, bounds.x1, bounds.y1};
            return;
        }
        if (target.clip->Bounds().Intersect(bounds) == target.clip->Bounds()) {
            region_ = target.clip;
            extents_ = region_->Bounds();
            return;
        }
        own_ = *target.clip;
        own_.Intersect(bounds);
    } else {
        own_ = *deviceClip;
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

DrawCall::DrawCall(std::shared_ptr<PresentationSpace> ps) : ps_(std::move(ps)) {
    if (!ps_ || !ps_->dc) {
        return;
    }
    device_.emplace(ps_->dc);
    surfaceLock_.emplace(device_->Lock(), nullptr);
    psLock_.emplace(ps_->mutex);
    ok_ = true;
}

DrawCall::~DrawCall() {
    if (device_ && canvas_) {
        device_->Touch(canvas_->Touched());
    }
    if (device_) {
        device_->End();
    }
}

Canvas* DrawCall::Out() {
    if (!ok_) {
        return nullptr;
    }
    if (!begun_) {
        begun_ = true;
        if (device_->Begin()) {
            const DrawTarget& t = device_->Target();
            clip_.Compute(t, ps_->hasClip ? &ps_->clip : nullptr);
            canvas_.emplace(t.pixels, t.origin, t.bitCount, clip_.Boxes(), clip_.Extents());
        }
    }
    return canvas_ ? &*canvas_ : nullptr;
}

} // namespace pm::gpi
