/*
 * Creates, finds, resets and destroys presentation spaces, and keeps the mapping and clip that
 * drawing relies on. Creation checks its options, claims the device context when association is
 * asked for, and enters the space in a handle table; destruction undoes both. Calls in between
 * turn the handle into a shared pointer and take the space's mutex before touching guarded state.
 * Cached results are checked by comparing whole mappings, so a changed viewport needs no notice to
 * them.
 */
#include "platform/gpi/ps.h"

#include "platform/gpi/dc.h"
#include "platform/gpi/handles.h"
#include "platform/gpi/surface.h"

namespace pm::gpi {

namespace {

HandleTable<PresentationSpace>& Table() {
    static auto* table = new HandleTable<PresentationSpace>; // see handles.h
    return *table;
}

constexpr ULONG UNITS_MASK = 0x00FF;

} // namespace

void PresentationSpace::Reset() {
    attrs = Attributes{};
    model = Matrix{};
    viewport = {0, 0, page.cx, page.cy};
    current = {0, 0};
    // mayHavePath may stay true after this; a line call then only takes one extra look under the
    // mutex, finds no open path and draws.
    path.Clear();
    hasClip = false;
    clip.Clear();
    keptClip.Forget();
    lastFill.valid = false;
}

const DeviceMapper& PresentationSpace::Mapper() {
    const Mapping now = MappingNow();
    if (!mapper || !SameMapping(mapper->Of(), now)) {
        // This replaces the old mapper in place, so a reference from an earlier call must not be
        // kept across a mapping change.
        mapper.emplace(now);
    }
    return *mapper;
}

bool SameMapping(const Mapping& a, const Mapping& b) {
    return a.model == b.model && a.viewport.xLeft == b.viewport.xLeft &&
           a.viewport.yBottom == b.viewport.yBottom && a.viewport.xRight == b.viewport.xRight &&
           a.viewport.yTop == b.viewport.yTop && a.page.cx == b.page.cx && a.page.cy == b.page.cy;
}

const Point* FilledFigure::Match(const POINTL& from, const POINTL* points, LONG count,
                                 const Mapping& now) const {
    // The size is tested first, so world[0] exists when it is read: a count of 3 needs 4 kept
    // points, the start and three ends.
    if (!valid || world.size() != static_cast<std::size_t>(count) + 1 || world[0].x != from.x ||
        world[0].y != from.y || !SameMapping(mapping, now)) {
        return nullptr;
    }
    for (LONG i = 0; i < count; ++i) {
        if (world[i + 1].x != points[i].x || world[i + 1].y != points[i].y) {
            return nullptr;
        }
    }
    return device.data();
}

std::shared_ptr<PresentationSpace> FindPs(HPS hps) {
    return Table().Find(hps);
}

BOOL SetClipRegion(HPS hps, const Region* deviceClip) {
    std::shared_ptr<PresentationSpace> ps = FindPs(hps);
    if (!ps) {
        return FALSE;
    }
    // The region is copied before the lock to keep the mutex held briefly. Null means no extra
    // clip, recorded by hasClip, which an empty region is not.
    Region copy = deviceClip ? *deviceClip : Region();
    std::lock_guard lock(ps->mutex);
    ps->hasClip = deviceClip != nullptr;
    ps->clip = std::move(copy);
    ps->keptClip.Forget();
    return TRUE;
}

BOOL ResetPresentationSpace(HPS hps) {
    std::shared_ptr<PresentationSpace> ps = FindPs(hps);
    if (!ps) {
        return FALSE;
    }
    std::lock_guard lock(ps->mutex);
    ps->Reset();
    return TRUE;
}

} // namespace pm::gpi

using namespace pm::gpi;

HPS GpiCreatePS(HAB, HDC hdc, PSIZEL psizlSize, ULONG flOptions) {
    const ULONG units = flOptions & UNITS_MASK;
    if ((units != PU_PELS && units != PU_ARBITRARY) ||
        (flOptions & ~(UNITS_MASK | GPIT_MICRO | GPIA_ASSOC)) != 0) {
        return 0;
    }
    const bool associate = (flOptions & GPIA_ASSOC) != 0;
    std::shared_ptr<DeviceContext> dc;
    if (hdc != 0) {
        dc = FindDc(hdc);
        if (!dc) {
            return 0;
        }
    } else if (associate) {
        return 0;
    }
    SIZEL page = psizlSize ? *psizlSize : SIZEL{0, 0};
    if (page.cx < 0 || page.cy < 0) {
        return 0;
    }
    if (page.cx == 0 || page.cy == 0) {
        if (!dc) {
            return 0;
        }
        // Each zero extent is filled on its own: {0, 400} on a 640 x 480 device gives {640, 400}.
        const pm::Point size = dc->DeviceSize();
        page.cx = page.cx == 0 ? size.x : page.cx;
        page.cy = page.cy == 0 ? size.y : page.cy;
    }
    if (associate) {
        int expected = DeviceContext::OPEN;
        // The exchange lets only one of two simultaneous calls claim the device context. It
        // follows the other checks, so their early returns have nothing to undo.
        if (!dc->state.compare_exchange_strong(expected, DeviceContext::ASSOCIATED)) {
            return 0;
        }
    } else {
        // Without association the device context served only for its size.
        dc.reset();
    }
    auto ps = std::make_shared<PresentationSpace>(dc, associate ? hdc : 0, units, page);
    HPS hps = Table().Add(ps);
    // Here dc is set only if it was claimed above, so a failed Add gives it back.
    if (hps == 0 && dc) {
        dc->state.store(DeviceContext::OPEN);
    }
    return hps;
}

BOOL GpiDestroyPS(HPS hps) {
    std::shared_ptr<PresentationSpace> ps = Table().Remove(hps);
    if (!ps) {
        return FALSE;
    }
    if (ps->dc) {
        ps->dc->state.store(DeviceContext::OPEN);
    }
    return TRUE;
}

HDC GpiQueryDevice(HPS hps) {
    std::shared_ptr<PresentationSpace> ps = FindPs(hps);
    // An unassociated space yields 0, an unknown handle HDC_ERROR.
    return ps ? ps->hdc : HDC_ERROR;
}

BOOL GpiSetPageViewport(HPS hps, PRECTL prclViewport) {
    std::shared_ptr<PresentationSpace> ps = FindPs(hps);
    if (!ps || prclViewport == nullptr) {
        return FALSE;
    }
    std::lock_guard lock(ps->mutex);
    ps->viewport = *prclViewport;
    return TRUE;
}

BOOL GpiQueryPageViewport(HPS hps, PRECTL prclViewport) {
    std::shared_ptr<PresentationSpace> ps = FindPs(hps);
    if (!ps || prclViewport == nullptr) {
        return FALSE;
    }
    std::lock_guard lock(ps->mutex);
    *prclViewport = ps->viewport;
    return TRUE;
}
