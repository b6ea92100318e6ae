// Device contexts: the memory device (DevOpenDC with OD_MEMORY and the token
// "*"), which draws on its selected bitmap, and surface devices
// (CreateSurfaceDC), which draw on a Surface of the window layer.
//
// At most one presentation space is associated with a device context at a
// time: GpiCreatePS with GPIA_ASSOC fails on a device context that already has
// one, and DevCloseDC fails while one is associated. Closing a memory device
// context releases its selected bitmap, which can then be deleted.
#pragma once

#include <atomic>
#include <memory>

#include "platform/base/geometry.h"
#include "platform/gpi/surface.h"

namespace pm::gpi {

class Bitmap;

class DeviceContext {
  public:
    DeviceContext() = default; // the memory device
    explicit DeviceContext(std::shared_ptr<Surface> s) : surface(std::move(s)) {}

    bool Memory() const { return surface == nullptr; }
    // CAPS_WIDTH and CAPS_HEIGHT: the surface's size, or the selected bitmap's
    // (0 x 0 when none is selected).
    Point DeviceSize() const;

    const std::shared_ptr<Surface> surface; // null for the memory device
    // The memory device's selected bitmap; guarded by SelectionMutex().
    std::shared_ptr<Bitmap> selected;

    // Open -> Associated (GpiCreatePS) -> Open (GpiDestroyPS); Open -> Closed
    // (DevCloseDC).
    enum State { OPEN, ASSOCIATED, CLOSED };
    std::atomic<int> state{OPEN};
};

std::shared_ptr<DeviceContext> FindDc(HDC hdc);

// What DevQueryCaps reports for CAPS_COLOR_PLANES and CAPS_COLOR_BITCOUNT
// (1 and 24 unless set otherwise); CAPS_COLORS is 2^(planes x bit count),
// capped at 2^24. Tests and the window layer may configure other values.
void SetDeviceColorFormat(LONG planes, LONG bitCount);

} // namespace pm::gpi
