// GpiMove, GpiLine, GpiPolyLine, GpiBox and paths. Primitives take world
// coordinates; the rules for the pels they set are in raster.h.
//
// Between GpiBeginPath and GpiEndPath, GpiMove, GpiLine and GpiPolyLine draw
// nothing and add to the path instead, in device coordinates as the
// transforms stand at that moment: a line starts a figure at the current
// position unless one is open, and GpiMove ends the open figure. GpiBox
// inside a path fails. GpiFillPath fills the closed path with the area
// attributes and deletes it. The current position moves to the end of each
// line; GpiBox leaves it where it was.
#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <vector>

#include "platform/gpi/attrs.h"
#include "platform/gpi/drawcall.h"

using namespace pm::gpi;

namespace {

using pm::Point;
using pm::Rect;

Point Device(const DeviceMapper& map, const POINTL& p) {
    return map(p.x, p.y);
}

// With the presentation space's mutex held; `map` is its mapping now.
void AddPathLines(PresentationSpace& ps, const DeviceMapper& map, const POINTL* to, LONG count) {
    if (count == 0) {
        return;
    }
    Path& path = ps.path;
    if (!path.figureOpen) {
        path.figureStarts.push_back(static_cast<std::uint32_t>(path.points.size()));
        path.points.push_back(Device(map, ps.current));
        path.world.push_back(ps.current);
        path.figureOpen = true;
    }
    const std::size_t at = path.points.size();
    const auto n = static_cast<std::size_t>(count);
    path.points.resize(at + n);
    map.Map(to, n, path.points.data() + at);
    path.world.insert(path.world.end(), to, to + n);
    ps.current = to[count - 1];
}

// Adds the lines to the open path, if there is one (then true).
// With the presentation space's mutex held.
bool AddToOpenPathLocked(PresentationSpace& ps, const POINTL* points, LONG count) {
    Path& path = ps.path;
    if (path.state != Path::State::OPEN) {
        return false;
    }
    const DeviceMapper& map = ps.Mapper();
    if (path.points.empty()) {
        path.mapping = map.Of();
    } else if (!SameMapping(path.mapping, map.Of())) {
        path.oneMapping = false;
    }
    AddPathLines(ps, map, points, count);
    return true;
}

bool AddToOpenPath(PresentationSpace& ps, const POINTL* points, LONG count) {
    std::lock_guard lock(ps.mutex);
    return AddToOpenPathLocked(ps, points, count);
}

// Keeps the path's figure for the outline that usually follows, when it is
// one figure mapped one way; the path is empty afterwards.
void KeepFilledFigure(PresentationSpace& ps) {
    Path& path = ps.path;
    FilledFigure& kept = ps.lastFill;
    kept.valid = path.figureStarts.size() == 1 && path.oneMapping;
    if (kept.valid) {
        std::swap(kept.world, path.world);
        std::swap(kept.device, path.points);
        kept.mapping = path.mapping;
    }
    path.Clear();
}

LONG Lines(HPS hps, const POINTL* points, LONG count) {
    std::shared_ptr<PresentationSpace> ps = FindPs(hps);
    if (!ps || !ps->dc || count < 0 || (count > 0 && points == nullptr)) {
        return GPI_ERROR;
    }
    // Outside a path the lines are drawn under the drawing call's locks
    // alone; whether a path is open is decided under them.
    if (ps->mayHavePath.load(std::memory_order_relaxed) && AddToOpenPath(*ps, points, count)) {
        return GPI_OK;
    }
    DrawCall s(ps);
    if (!s.Ok()) {
        return GPI_ERROR;
    }
    if (AddToOpenPathLocked(*ps, points, count)) {
        return GPI_OK;
    }
    Canvas* c = s.Out();
    if (c == nullptr) {
        if (count > 0) {
            ps->current = points[count - 1];
        }
        return GPI_OK;
    }
    const Paint paint = LinePaint(ps->attrs, c->BitCount());
    const DeviceMapper& map = ps->Mapper();
    if (const Point* device = ps->lastFill.Match(ps->current, points, count, map.Of())) {
        DrawPolyLine(*c, {device, static_cast<std::size_t>(count) + 1}, paint);
        ps->current = points[count - 1];
        return GPI_OK;
    }
    // Each point is mapped once, in one pass: a segment starts where the
    // last one ended.
    std::vector<Point>& device = ps->linePoints;
    device.resize(static_cast<std::size_t>(count) + 1);
    device[0] = Device(map, ps->current);
    map.Map(points, static_cast<std::size_t>(count), device.data() + 1);
    DrawPolyLine(*c, device, paint);
    if (count > 0) {
        ps->current = points[count - 1];
    }
    return GPI_OK;
}

} // namespace

BOOL GpiMove(HPS hps, PPOINTL pptlPoint) {
    std::shared_ptr<PresentationSpace> ps = FindPs(hps);
    if (!ps || pptlPoint == nullptr) {
        return FALSE;
    }
    std::lock_guard lock(ps->mutex);
    ps->current = *pptlPoint;
    ps->path.figureOpen = false;
    return TRUE;
}

BOOL GpiQueryCurrentPosition(HPS hps, PPOINTL pptlPoint) {
    std::shared_ptr<PresentationSpace> ps = FindPs(hps);
    if (!ps || pptlPoint == nullptr) {
        return FALSE;
    }
    std::lock_guard lock(ps->mutex);
    *pptlPoint = ps->current;
    return TRUE;
}

LONG GpiLine(HPS hps, PPOINTL pptlEndPoint) {
    if (pptlEndPoint == nullptr) {
        return GPI_ERROR;
    }
    return Lines(hps, pptlEndPoint, 1);
}

LONG GpiPolyLine(HPS hps, LONG lCount, PPOINTL aptlPoints) {
    return Lines(hps, aptlPoints, lCount);
}

LONG GpiBox(HPS hps, LONG lControl, PPOINTL pptlPoint, LONG lHRound, LONG lVRound) {
    if (pptlPoint == nullptr ||
        (lControl != DRO_FILL && lControl != DRO_OUTLINE && lControl != DRO_OUTLINEFILL)) {
        return GPI_ERROR;
    }
    DrawCall s(hps);
    if (!s.Ok() || s.Ps().path.state == Path::State::OPEN) {
        return GPI_ERROR;
    }
    PresentationSpace& ps = s.Ps();
    Canvas* c = s.Out();
    if (c == nullptr) {
        return GPI_OK;
    }
    const DeviceMapper& map = ps.Mapper();
    const Point a = Device(map, ps.current);
    const Point b = Device(map, *pptlPoint);
    // The rounding is measured from the current position towards the corner,
    // so a rounding equal to the box's world size is exactly its device size.
    const long long hr = std::llabs(lHRound);
    const long long vr = std::llabs(lVRound);
    const Point r = map(ps.current.x + (pptlPoint->x >= ps.current.x ? hr : -hr),
                        ps.current.y + (pptlPoint->y >= ps.current.y ? vr : -vr));
    const Point o = c->Origin();
    const Rect corners{std::min(a.x, b.x) + o.x, std::min(a.y, b.y) + o.y, std::max(a.x, b.x) + o.x,
                       std::max(a.y, b.y) + o.y};
    const Paint area = AreaPaint(ps.attrs, c->BitCount());
    const Paint line = LinePaint(ps.attrs, c->BitCount());
    DrawBox(*c, corners, std::abs(r.x - a.x), std::abs(r.y - a.y),
            lControl == DRO_OUTLINE ? nullptr : &area, lControl == DRO_FILL ? nullptr : &line);
    return GPI_OK;
}

BOOL GpiBeginPath(HPS hps, LONG lPath) {
    std::shared_ptr<PresentationSpace> ps = FindPs(hps);
    if (!ps || lPath != 1) {
        return FALSE;
    }
    std::lock_guard lock(ps->mutex);
    if (ps->path.state == Path::State::OPEN) {
        return FALSE;
    }
    ps->path.Clear();
    ps->path.state = Path::State::OPEN;
    ps->mayHavePath.store(true, std::memory_order_relaxed);
    return TRUE;
}

BOOL GpiEndPath(HPS hps) {
    std::shared_ptr<PresentationSpace> ps = FindPs(hps);
    if (!ps) {
        return FALSE;
    }
    std::lock_guard lock(ps->mutex);
    if (ps->path.state != Path::State::OPEN) {
        return FALSE;
    }
    ps->path.state = Path::State::CLOSED;
    ps->mayHavePath.store(false, std::memory_order_relaxed);
    ps->path.figureOpen = false;
    return TRUE;
}

LONG GpiFillPath(HPS hps, LONG lPath, LONG lOptions) {
    if (lPath != 1 || (lOptions != FPATH_ALTERNATE && lOptions != FPATH_WINDING)) {
        return GPI_ERROR;
    }
    DrawCall s(hps);
    if (!s.Ok() || s.Ps().path.state != Path::State::CLOSED) {
        return GPI_ERROR;
    }
    PresentationSpace& ps = s.Ps();
    if (Canvas* c = s.Out()) {
        FillPolygon(*c, ps.path.points, ps.path.figureStarts, lOptions == FPATH_WINDING,
                    AreaPaint(ps.attrs, c->BitCount()), ps.scratch);
    }
    KeepFilledFigure(ps);
    return GPI_OK;
}
