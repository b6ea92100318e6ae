// What a device context draws on. The memory device draws on its selected
// bitmap; the window layer gives each window device context a Surface that
// draws into the screen framebuffer, clipped to the window's visible region.
// Every drawing call goes through the same path: take Lock(), Begin(),
// draw clipped to the target's clip (and to the presentation space's own clip,
// if it has one), End() with the touched rectangle, release the lock.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string_view>

#include "platform/base/mutex.h"
#include "platform/base/pixels.h"
#include "platform/gpi/gpi.h"
#include "platform/gpi/region.h"

namespace pm::gpi {

struct DrawTarget {
    PixelView pixels;             // the whole buffer
    Point origin;                 // buffer position of device point (0, 0)
    const Region* clip = nullptr; // in buffer coordinates; null: the whole buffer
    int bitCount = 24;            // 1 for a monochrome bitmap, else 24
    // Where pels may be read from (as a bit-block transfer's source), when
    // that is less than the clip; null: the clip.
    const Region* readClip = nullptr;
    // Nonzero when the surface vouches that, while a later Begin() gives the
    // same stamp, the target is the same buffer, origin and clip with the
    // same contents: what was worked out from it may be kept till then.
    std::uint64_t stamp = 0;
};

class Surface {
  public:
    virtual ~Surface() = default;
    // The lock held around one drawing operation, or null when the surface's
    // owner keeps its users apart itself.
    virtual AnyMutex* Lock() = 0;
    // With Lock() held. False when there is nothing to draw on right now.
    virtual bool Begin(DrawTarget& target) = 0;
    // With Lock() held, after drawing; `touched` is in buffer coordinates.
    virtual void End(const Rect& touched) { (void)touched; }
    // Size of the device in pels (CAPS_WIDTH, CAPS_HEIGHT). Called without
    // Lock() held.
    virtual Point DeviceSize() = 0;
};

// A device context on a surface of the caller's (the window layer's window
// device contexts). Closed with DevCloseDC like any other.
HDC CreateSurfaceDC(std::shared_ptr<Surface> surface);

// An extra clip in device coordinates for one presentation space (the cached
// presentation space of WinBeginPaint is clipped to the update region); null
// removes it.
BOOL SetClipRegion(HPS hps, const Region* deviceClip);

// Puts every attribute, the transforms and the current position back to
// those of a new presentation space (cached presentation spaces are reused),
// and drops any path and the extra clip of SetClipRegion.
BOOL ResetPresentationSpace(HPS hps);

// Text in the system font for the standard controls. `pt` is the left end of
// the baseline in device coordinates. With TEXT_MNEMONIC a '~' is not drawn
// and underlines the character after it.
inline constexpr ULONG TEXT_MNEMONIC = 0x0001;
BOOL DrawText(HPS hps, POINTL pt, std::string_view text, LONG lColor, ULONG flags);
LONG QueryTextWidth(std::string_view text, ULONG flags); // pels

} // namespace pm::gpi
