// The path of every drawing call: take the surface's lock, then the
// presentation space's mutex, Begin() the surface, clip to the target's clip
// and the presentation space's own clip, draw, End() with the touched
// rectangle, release in reverse order.
//
// A memory device context has no lock: its users keep apart themselves (the
// presentation space's mutex still orders the calls on one presentation
// space). Its target is the selected bitmap, kept alive for the call; without
// a selected bitmap there is nothing to draw on.
#pragma once

#include <memory>
#include <mutex>
#include <optional>

#include "platform/base/mutex.h"
#include "platform/gpi/clip.h"
#include "platform/gpi/ps.h"
#include "platform/gpi/raster.h"
#include "platform/gpi/surface.h"

namespace pm::gpi {

class Bitmap;
class DeviceContext;

// Locks one or two mutexes, either of which may be null: once when they are
// the same, both through std::scoped_lock when they differ.
class LockPair {
  public:
    LockPair(AnyMutex* a, AnyMutex* b);
    LockPair(const LockPair&) = delete;
    LockPair& operator=(const LockPair&) = delete;

  private:
    std::optional<std::scoped_lock<AnyMutex>> one_;
    std::optional<std::scoped_lock<AnyMutex, AnyMutex>> two_;
};

// The lock of a device context's surface; null for the memory device.
AnyMutex* SurfaceLockOf(const DeviceContext& dc);

// One device context's pels for the length of one call.
class DeviceAccess {
  public:
    explicit DeviceAccess(std::shared_ptr<DeviceContext> dc) : dc_(std::move(dc)) {}
    DeviceAccess(const DeviceAccess&) = delete;
    DeviceAccess& operator=(const DeviceAccess&) = delete;
    ~DeviceAccess() { End(); }

    AnyMutex* Lock() const;
    // With Lock() held. False when there is nothing to draw on.
    bool Begin();
    // Calls the surface's End() once, with everything Touch() collected.
    void End();
    void Touch(const Rect& r);
    const DrawTarget& Target() const { return target_; }
    const DeviceContext& Dc() const { return *dc_; }

  private:
    std::shared_ptr<DeviceContext> dc_;
    std::shared_ptr<Bitmap> bitmap_;
    DrawTarget target_;
    bool began_ = false;
    Rect touched_;
};

// One call on one presentation space. Ok() is false when the handle is bad or
// the presentation space has no device: the call fails. Out() is null when
// the device has nothing to draw on right now: the call succeeds without
// drawing.
class DrawCall {
  public:
    explicit DrawCall(HPS hps) : DrawCall(FindPs(hps)) {}
    explicit DrawCall(std::shared_ptr<PresentationSpace> ps);
    ~DrawCall();
    DrawCall(const DrawCall&) = delete;
    DrawCall& operator=(const DrawCall&) = delete;

    bool Ok() const { return ok_; }
    PresentationSpace& Ps() { return *ps_; }
    // Begins the surface on first use.
    Canvas* Out();
    // The clip of the canvas, once Out() has given one.
    const EffectiveClip& Clip() const { return *clip_; }

  private:
    std::shared_ptr<PresentationSpace> ps_;
    std::optional<DeviceAccess> device_;
    std::optional<LockPair> surfaceLock_;
    std::optional<std::unique_lock<AnyMutex>> psLock_;
    bool ok_ = false;
    bool begun_ = false;
    const EffectiveClip* clip_ = nullptr;
    std::optional<Canvas> canvas_;
};

} // namespace pm::gpi
