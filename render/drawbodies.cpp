// The projection is parallel: x and y drop their 7 fraction bits and become
// the box's lower-left corner; the depth only sizes the box, n = ((z >> 7) +
// 700) / 20, at least 2, times the size factor as a 16-bit product. There is
// no depth sorting: a later body paints over an earlier one.
#include "render/drawbodies.h"

#include "core/arith.h"
#include "core/colorcycle.h"
#include "core/settings.h"
#include "render/shapes.h"
#include "render/surfaces.h"

namespace {

constexpr LONG L_DEPTH_OFFSET = 700;
constexpr LONG L_DEPTH_DIVISOR = 20;
constexpr LONG L_MIN_DEPTH_FACTOR = 2;
constexpr LONG L_HALF_RANGE = 600;

} // namespace

PROJECTION ProjectBody(const BODY* pbody) {
    PROJECTION p{};
    p.aptl[0].x = ShrArith(pbody->lX, C_POSITION_FRACTION_BITS);
    p.aptl[0].y = ShrArith(pbody->lY, C_POSITION_FRACTION_BITS);
    LONG n = DivTrunc(AddWrap(ShrArith(pbody->lZ, C_POSITION_FRACTION_BITS), L_DEPTH_OFFSET),
                      L_DEPTH_DIVISOR);
    if (n < L_MIN_DEPTH_FACTOR) {
        n = L_MIN_DEPTH_FACTOR;
    }
    p.lSize = MulShort(TruncShort(n), usSizeFactor);
    p.aptl[1].x = AddWrap(p.aptl[0].x, p.lSize);
    p.aptl[1].y = AddWrap(p.aptl[0].y, p.lSize);
    p.fVisible = p.aptl[1].x >= -L_HALF_RANGE && p.aptl[1].y >= -L_HALF_RANGE &&
                 p.aptl[0].x <= L_HALF_RANGE && p.aptl[0].y <= L_HALF_RANGE;
    return p;
}

void DrawFrame(BODY* abody) {
    const BOOL fMemPig = SETTINGS.fMemPig ? TRUE : FALSE;
    const HPS hps = fMemPig ? hpsMem : hpsClient;
    for (SHORT i = 0; i < cBodies; ++i) {
        BODY* pbody = &abody[i];
        PROJECTION p = ProjectBody(pbody);
        if (!p.fVisible) {
            continue;
        }
        if (SETTINGS.fPlaid) {
            GpiSetPattern(hps, pbody->lPattern);
        }
        // The body's first two LONGs are the bundle's colour and background.
        GpiSetAttrs(hps, PRIM_AREA, ABB_COLOR | ABB_BACK_COLOR, 0, pbody);
        DrawShape(hps, p.aptl, pbody->idShape, p.lSize);
        if (fMemPig) {
            // Both surfaces share page, transform and viewport, so the
            // memory surface's device coordinates are the window's.
            GpiConvert(hpsMem, CVTC_WORLD, CVTC_DEVICE, 2, p.aptl);
            p.aptl[1].x += 1;
            p.aptl[1].y += 1;
            POINTL aptlBlt[3] = {p.aptl[0], p.aptl[1], p.aptl[0]};
            GpiBitBlt(hpsClient, hpsMem, 3, aptlBlt, ROP_SRCCOPY, BBO_IGNORE);
        }
    }
}

void DrawBodies(BODY* abody) {
    CycleColors();
    DosSemRequest(&semDraw, SEM_INDEFINITE_WAIT);
    DrawFrame(abody);
    DosSemClear(&semDraw);
}
