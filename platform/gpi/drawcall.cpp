/*
 * Carries one drawing call from locking to reporting what was touched. The DrawCall constructor
 * takes the locks, Out() begins the device on first use and builds a canvas over the kept clip,
 * and the destructor's body ends the access before the members release the locks.
 */
#include "platform/gpi/drawcall.h"

#include <algorithm>

#include "platform/gpi/bitmap.h"
#include "platform/gpi/dc.h"

namespace pm::gpi {

LockPair::LockPair(AnyMutex* a, AnyMutex* b) {
    // Equal pointers are locked once, since locking one mutex twice could deadlock; two nulls lock
    // nothing.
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
        // The copied pointer keeps the bitmap alive until End(), though the mutex is released
        // here.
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
    // Keeps one bounding box: 0 to 2 and 5 to 6 in x give 0 to 6.
    touched_ = touched_.Empty() ? r
                                : Rect{std::min(touched_.x0, r.x0), std::min(touched_.y0, r.y0),
                                       std::max(touched_.x1, r.x1), std::max(touched_.y1, r.y1)};
}

void DeviceAccess::End() {
    if (began_) {
        // Cleared so that the destructor's repeated End() does not end the surface again.
        began_ = false;
        dc_->surface->End(touched_);
    }
    bitmap_.reset();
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
        // Set even if Begin() fails, so later calls return null without retrying.
        begun_ = true;
        if (device_->Begin()) {
            const DrawTarget& t = device_->Target();
            clip_ = &ps_->keptClip.For(t, ps_->hasClip ? &ps_->clip : nullptr);
            canvas_.emplace(t.pixels, t.origin, t.bitCount, clip_->Boxes(), clip_->Extents());
        }
    }
    return canvas_ ? &*canvas_ : nullptr;
}

} // namespace pm::gpi
