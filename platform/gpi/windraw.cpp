// WinFillRect, WinInvertRect, WinDrawBorder and WinDrawBitmap: device
// coordinates, any presentation space, the same clipping as every primitive.
// Rectangles are bottom-left inclusive, top-right exclusive.
//
// WinDrawBorder: DB_STANDARD counts cx and cy in system border widths, which
// are one pel here. The frame is solid clrFore (DB_PATCOPY uses no pattern):
// the cx leftmost and rightmost columns and the cy bottom and top rows of the
// rectangle. With DB_INTERIOR the rest is filled with clrBack. A frame wider
// than half the rectangle fills it. Other flags fail.
//
// WinDrawBitmap: DBM_NORMAL only. The source rectangle (the whole bitmap when
// null) is drawn with its lower-left corner at the destination point; parts
// of it outside the bitmap draw nothing. A monochrome bitmap shows set bits in
// clrFore and clear bits in clrBack; a colour bitmap is copied as it is (its
// pels become bits on a monochrome target). The bitmap may be selected
// somewhere, even into the target.
#include <algorithm>

#include "platform/gpi/attrs.h"
#include "platform/gpi/bitmap.h"
#include "platform/gpi/blit.h"
#include "platform/gpi/colors.h"
#include "platform/gpi/drawcall.h"

using namespace pm::gpi;

namespace {

using pm::PixelView;
using pm::Rect;

int ClampDevice(LONG v) {
    return std::clamp<LONG>(v, -DEVICE_LIMIT, DEVICE_LIMIT);
}

Rect BufferRect(const Canvas& c, const RECTL& r) {
    return Rect{ClampDevice(r.xLeft), ClampDevice(r.yBottom), ClampDevice(r.xRight),
                ClampDevice(r.yTop)}
        .Offset(c.Origin().x, c.Origin().y);
}

} // namespace

BOOL WinFillRect(HPS hps, PRECTL prcl, LONG lColor) {
    if (prcl == nullptr || !IsColorIndex(lColor)) {
        return FALSE;
    }
    DrawCall s(hps);
    if (!s.Ok()) {
        return FALSE;
    }
    if (Canvas* c = s.Out()) {
        c->FillRect(BufferRect(*c, *prcl), Paint::Solid(ForegroundPel(lColor, c->BitCount())));
    }
    return TRUE;
}

BOOL WinInvertRect(HPS hps, PRECTL prcl) {
    if (prcl == nullptr) {
        return FALSE;
    }
    DrawCall s(hps);
    if (!s.Ok()) {
        return FALSE;
    }
    if (Canvas* c = s.Out()) {
        c->FillRect(BufferRect(*c, *prcl), Paint::Invert());
    }
    return TRUE;
}

BOOL WinDrawBorder(HPS hps, PRECTL prcl, LONG cx, LONG cy, LONG clrFore, LONG clrBack,
                   ULONG flCmd) {
    if (prcl == nullptr || cx < 0 || cy < 0 || (flCmd & ~(DB_INTERIOR | DB_STANDARD)) != 0 ||
        !IsColorIndex(clrFore) || !IsColorIndex(clrBack)) {
        return FALSE;
    }
    DrawCall s(hps);
    if (!s.Ok()) {
        return FALSE;
    }
    Canvas* c = s.Out();
    if (c == nullptr) {
        return TRUE;
    }
    const Rect r = BufferRect(*c, *prcl);
    if (r.Empty()) {
        return TRUE;
    }
    const int w = std::min<LONG>(cx, (r.Width() + 1) / 2);
    const int h = std::min<LONG>(cy, (r.Height() + 1) / 2);
    const Rect inner{r.x0 + w, r.y0 + h, r.x1 - w, r.y1 - h};
    const Paint fore = Paint::Solid(ForegroundPel(clrFore, c->BitCount()));
    c->FillRect({r.x0, r.y0, r.x1, inner.y0}, fore);         // bottom
    c->FillRect({r.x0, inner.y1, r.x1, r.y1}, fore);         // top
    c->FillRect({r.x0, inner.y0, inner.x0, inner.y1}, fore); // left
    c->FillRect({inner.x1, inner.y0, r.x1, inner.y1}, fore); // right
    if (flCmd & DB_INTERIOR) {
        c->FillRect(inner, Paint::Solid(BackgroundPel(clrBack, c->BitCount())));
    }
    return TRUE;
}

BOOL WinDrawBitmap(HPS hpsDst, HBITMAP hbm, PRECTL pwrcSrc, PPOINTL pptlDst, LONG clrFore,
                   LONG clrBack, ULONG fl) {
    if (pptlDst == nullptr || fl != DBM_NORMAL || !IsColorIndex(clrFore) ||
        !IsColorIndex(clrBack)) {
        return FALSE;
    }
    std::shared_ptr<Bitmap> bm = FindBitmap(hbm);
    if (!bm) {
        return FALSE;
    }
    DrawCall s(hpsDst);
    if (!s.Ok()) {
        return FALSE;
    }
    Canvas* c = s.Out();
    if (c == nullptr) {
        return TRUE;
    }
    const PixelView src = bm->View();
    Rect from = src.Bounds();
    if (pwrcSrc != nullptr) {
        from = Rect{ClampDevice(pwrcSrc->xLeft), ClampDevice(pwrcSrc->yBottom),
                    ClampDevice(pwrcSrc->xRight), ClampDevice(pwrcSrc->yTop)};
    }
    const int x = ClampDevice(pptlDst->x) + c->Origin().x;
    const int y = ClampDevice(pptlDst->y) + c->Origin().y;
    const int dx = from.x0 - x;
    const int dy = from.y0 - y;
    // Target pels whose source pel is in the rectangle and in the bitmap.
    Region area = s.Clip().ToRegion();
    area.Intersect(from.Intersect(src.Bounds()).Offset(-dx, -dy));

    PelConversion conv;
    if (bm->Mono()) {
        conv = {PelConversion::Kind::MONO_TO_COLORS, ForegroundPel(clrFore, c->BitCount()),
                BackgroundPel(clrBack, c->BitCount())};
    } else if (c->BitCount() == 1) {
        conv.kind = PelConversion::Kind::TO_MONO;
    }
    CopyPels(c->Pixels(), area, src, dx, dy, conv);
    c->Touch(area.Bounds());
    return TRUE;
}
