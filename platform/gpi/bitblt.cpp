// GpiBitBlt: ROP_SRCCOPY only, in device coordinates on both sides.
//
// Three points: the target rectangle from point 0 (inclusive) to point 1
// (exclusive) and the source's lower-left corner at point 2. Four points:
// point 3 is the source's upper-right corner (exclusive) and the source must
// be the same size as the target; we do not stretch, and a different size
// fails. An empty target rectangle copies nothing and succeeds.
//
// Both sides are clipped: a target pel is written only when it lies in the
// target's effective clip and its source pel lies in the source's (its buffer,
// its surface's clip and its presentation space's clip). Target and source may
// be one presentation space, one buffer or two surfaces that share a lock.
// Pels copied from a colour buffer into a monochrome bitmap become set or
// clear bits as colours.h describes; from a monochrome bitmap they are copied
// as stored (set bits white, clear bits black).
#include "platform/gpi/blit.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/gpi/colors.h"
#include "platform/gpi/dc.h"
#include "platform/gpi/drawcall.h"
#include "platform/gpi/store_trace.h"

namespace pm::gpi {

namespace {

void ConvertRow(std::uint32_t* dst, const std::uint32_t* src, int n, const PelConversion& conv) {
    switch (conv.kind) {
        case PelConversion::Kind::COPY:
            std::memmove(dst, src, static_cast<std::size_t>(n) * sizeof(std::uint32_t));
            break;
        case PelConversion::Kind::TO_MONO:
            for (int i = 0; i < n; ++i) {
                dst[i] = PelFor(src[i], 1);
            }
            break;
        case PelConversion::Kind::MONO_TO_COLORS:
            for (int i = 0; i < n; ++i) {
                dst[i] = (src[i] & 0x00FFFFFFu) != 0 ? conv.setPel : conv.clearPel;
            }
            break;
    }
}

} // namespace

void CopyPels(const PixelView& dst, const Region& area, const PixelView& src, int dx, int dy,
              const PelConversion& conversion) {
    if (area.Empty()) {
        return;
    }
    PixelView from = src;
    int fdx = dx;
    int fdy = dy;
    // One buffer: read from a snapshot of the source rectangle, so that no
    // rectangle of the area overwrites pels another one has still to read.
    thread_local std::vector<std::uint32_t> snapshot;
    const Rect bounds = area.Bounds();
    const Rect srcBounds = bounds.Offset(dx, dy);
    if (src.bits == dst.bits && !bounds.Intersect(srcBounds).Empty()) {
        snapshot.resize(static_cast<std::size_t>(srcBounds.Width()) *
                        static_cast<std::size_t>(srcBounds.Height()));
        for (int y = 0; y < srcBounds.Height(); ++y) {
            std::memcpy(&snapshot[static_cast<std::size_t>(y) * srcBounds.Width()],
                        src.Row(srcBounds.y0 + y) + srcBounds.x0,
                        static_cast<std::size_t>(srcBounds.Width()) * sizeof(std::uint32_t));
        }
        from = {snapshot.data(), srcBounds.Width(), srcBounds.Height(), srcBounds.Width()};
        fdx = dx - srcBounds.x0;
        fdy = dy - srcBounds.y0;
    }
    for (const Rect r : area.Rects()) {
        for (int y = r.y0; y < r.y1; ++y) {
            ConvertRow(dst.Row(y) + r.x0, from.Row(y + fdy) + r.x0 + fdx, r.Width(), conversion);
            if (g_storeTrace != nullptr) {
                g_storeTrace->Copied(dst.Row(y) + r.x0, from.Row(y + fdy) + r.x0 + fdx, r.Width());
            }
        }
    }
}

} // namespace pm::gpi

using namespace pm::gpi;

namespace {

int ClampDevice(long long v) {
    return static_cast<int>(std::clamp<long long>(v, -DEVICE_LIMIT, DEVICE_LIMIT));
}

} // namespace

LONG GpiBitBlt(HPS hpsTarget, HPS hpsSource, LONG lCount, PPOINTL aptlPoints, LONG lRop,
               ULONG flOptions) {
    if (lRop != ROP_SRCCOPY || (lCount != 3 && lCount != 4) || aptlPoints == nullptr ||
        flOptions > BBO_IGNORE) {
        return GPI_ERROR;
    }
    const POINTL* p = aptlPoints;
    const long long cx = static_cast<long long>(p[1].x) - p[0].x;
    const long long cy = static_cast<long long>(p[1].y) - p[0].y;
    if (lCount == 4 && (static_cast<long long>(p[3].x) - p[2].x != cx ||
                        static_cast<long long>(p[3].y) - p[2].y != cy)) {
        return GPI_ERROR;
    }
    std::shared_ptr<PresentationSpace> tps = FindPs(hpsTarget);
    std::shared_ptr<PresentationSpace> sps = FindPs(hpsSource);
    if (!tps || !sps || !tps->dc || !sps->dc) {
        return GPI_ERROR;
    }
    if (cx <= 0 || cy <= 0) {
        return GPI_OK;
    }
    // The locks outlive the accesses, so End() runs with them held.
    LockPair surfaces(SurfaceLockOf(*tps->dc), SurfaceLockOf(*sps->dc));
    LockPair spaces(&tps->mutex, &sps->mutex);
    const bool oneDevice = tps->dc == sps->dc;
    DeviceAccess target(tps->dc);
    std::optional<DeviceAccess> sourceOwn;
    if (!oneDevice) {
        sourceOwn.emplace(sps->dc);
    }
    DeviceAccess& source = oneDevice ? target : *sourceOwn;
    if (!target.Begin() || (!oneDevice && !source.Begin())) {
        return GPI_OK;
    }
    const DrawTarget& tt = target.Target();
    const DrawTarget& st = source.Target();
    EffectiveClip tclip;
    EffectiveClip sclip;
    tclip.Compute(tt, tps->hasClip ? &tps->clip : nullptr);
    DrawTarget readFrom = st;
    if (st.readClip != nullptr) {
        readFrom.clip = st.readClip;
    }
    sclip.Compute(readFrom, sps->hasClip ? &sps->clip : nullptr);

    const int tx0 = ClampDevice(p[0].x) + tt.origin.x;
    const int ty0 = ClampDevice(p[0].y) + tt.origin.y;
    const pm::Rect rect{tx0, ty0, ClampDevice(p[0].x + cx) + tt.origin.x,
                        ClampDevice(p[0].y + cy) + tt.origin.y};
    const int dx = ClampDevice(p[2].x) + st.origin.x - tx0;
    const int dy = ClampDevice(p[2].y) + st.origin.y - ty0;

    Region area;
    if (tclip.Boxes().size() == 1 && sclip.Boxes().size() == 1) {
        // Both clips are rectangles (a window nothing covers, a bitmap):
        // the area is one rectangle too, found without region arithmetic.
        area = Region(rect.Intersect(tclip.Extents()).Intersect(sclip.Extents().Offset(-dx, -dy)));
    } else {
        area = tclip.ToRegion();
        area.Intersect(rect);
        Region readable = sclip.ToRegion();
        readable.Offset(-dx, -dy);
        area.Intersect(readable);
    }

    PelConversion conv;
    if (tt.bitCount == 1 && st.bitCount != 1) {
        conv.kind = PelConversion::Kind::TO_MONO;
    }
    CopyPels(tt.pixels, area, st.pixels, dx, dy, conv);
    target.Touch(area.Bounds());
    return GPI_OK;
}
