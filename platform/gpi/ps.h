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

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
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
    std::vector<POINTL> world; // each point as given, in world coordinates
    std::vector<std::uint32_t> figureStarts;
    bool figureOpen = false; // the current position has been added as a start
    // The mapping every point was mapped with, while oneMapping holds.
    Mapping mapping{};
    bool oneMapping = true;

    void Clear() {
        state = State::NONE;
        points.clear();
        world.clear();
        figureStarts.clear();
        figureOpen = false;
        oneMapping = true;
    }
};

bool SameMapping(const Mapping& a, const Mapping& b);

// The one figure GpiFillPath filled last, kept so that the outline drawn
// next on the same points (the usual filled, outlined figure) takes their
// device points instead of mapping them again.
struct FilledFigure {
    std::vector<POINTL> world; // the start, then each point
    std::vector<Point> device;
    Mapping mapping{};
    bool valid = false;

    // The device points of the lines from `from` through `points`, when
    // they are the figure's under `now`; else null.
    const Point* Match(const POINTL& from, const POINTL* points, LONG count,
                       const Mapping& now) const;
};

class PresentationSpace {
  public:
    PresentationSpace(std::shared_ptr<DeviceContext> d, HDC h, ULONG u, SIZEL p)
        : dc(std::move(d)), hdc(h), units(u), page(p) {
        Reset();
        path.points.reserve(64);
        path.world.reserve(64);
        path.figureStarts.reserve(8);
    }

    void Reset();
    Mapping MappingNow() const { return {model, viewport, page}; }
    // With mutex held: the mapper of the mapping now, made again only when
    // the mapping has changed since the last call.
    const DeviceMapper& Mapper();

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
    FilledFigure lastFill;
    std::vector<Point> linePoints; // a polyline's device points, for one call
    std::optional<DeviceMapper> mapper;
    // False while no path can be open (set under mutex, read without it):
    // a line call then skips the look at the path before drawing, and
    // checks again under the drawing call's locks.
    std::atomic<bool> mayHavePath{false};
};

std::shared_ptr<PresentationSpace> FindPs(HPS hps);

} // namespace pm::gpi
