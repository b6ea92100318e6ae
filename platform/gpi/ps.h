// Presentation spaces: the attributes, transforms, current position, path and
// extra clip of one drawing context, associated with at most one device
// context for its whole life. Normal and micro presentation spaces behave
// alike.
//
// A new presentation space (and ResetPresentationSpace) has: colour, area
// background colour and line colour CLR_DEFAULT (CLR_NEUTRAL and
// CLR_BACKGROUND when drawn), background mix BM_LEAVEALONE, pattern
// PATSYM_DEFAULT (solid), the identity model transform, the page viewport
// (0, 0)-(page cx, page cy), current position (0, 0), no path and no extra
// clip. The page units and page size stay as GpiCreatePS set them.
//
// Locking: a drawing call takes the surface's lock first and then the
// presentation space's mutex; calls that touch only the presentation space
// take its mutex alone.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/base/mutex.h"
#include "platform/gpi/clip.h"
#include "platform/gpi/raster.h"
#include "platform/gpi/region.h"
#include "platform/gpi/transform.h"

namespace pm::gpi {

class DeviceContext;

struct Attributes {
    LONG lineColor = CLR_DEFAULT;
    LONG areaColor = CLR_DEFAULT;
    LONG areaBackColor = CLR_DEFAULT;
    LONG textColor = CLR_DEFAULT;
    LONG backMix = BM_LEAVEALONE;
    LONG pattern = PATSYM_DEFAULT;
};

// Figures in device coordinates: a figure starts at each figureStarts entry
// and runs to the next one; each is closed for filling.
struct Path {
    enum class State { NONE, OPEN, CLOSED };
    State state = State::NONE;
    std::vector<Point> points;
    std::vector<std::uint32_t> figureStarts;
    bool figureOpen = false; // the current position has been added as a start

    void Clear() {
        state = State::NONE;
        points.clear();
        figureStarts.clear();
        figureOpen = false;
    }
};

class PresentationSpace {
  public:
    PresentationSpace(std::shared_ptr<DeviceContext> d, HDC h, ULONG u, SIZEL p)
        : dc(std::move(d)), hdc(h), units(u), page(p) {
        Reset();
        path.points.reserve(64);
        path.figureStarts.reserve(8);
    }

    void Reset();
    Mapping MappingNow() const { return {model, viewport, page}; }

    Mutex<LockRank::PresentationSpace> mutex;
    const std::shared_ptr<DeviceContext> dc; // null when not associated
    const HDC hdc;
    const ULONG units;
    const SIZEL page;

    // Guarded by mutex.
    Attributes attrs;
    Matrix model;
    RECTL viewport{};
    POINTL current{};
    Path path;
    bool hasClip = false;
    Region clip;       // device coordinates
    KeptClip keptClip; // forgotten whenever clip or hasClip changes
    PolygonScratch scratch;
};

std::shared_ptr<PresentationSpace> FindPs(HPS hps);

} // namespace pm::gpi
