// Each polygon is filled as a path with the alternate rule and then outlined
// with the same points. Vertex arithmetic is exact 32-bit: the tenth a = s / 10,
// the fifth and the star's half truncate toward zero, while the hexagon's
// quarter and half are arithmetic shifts; 3a means 3 × (s / 10).
#include "render/shapes.h"

#include "core/arith.h"
#include "core/settings.h"

POINTL aptlShape[11];

namespace {

POINTL At(LONG x, LONG y) {
    return POINTL{x, y};
}

LONG Plus(LONG a, LONG b) {
    return AddWrap(a, b);
}
LONG Times(LONG k, LONG a) {
    return MulWrap(k, a);
}

// Fills aptlShape for a polygon shape; returns the number of points, 0 for
// a shape that is not a polygon.
LONG PolygonOf(USHORT idShape, LONG x, LONG y, LONG X, LONG Y, LONG s) {
    const LONG a = DivTrunc(s, 10);
    switch (idShape) {
        case ID_STAR: {
            const LONG fifth = DivTrunc(s, 5);
            const LONG half = DivTrunc(s, 2);
            aptlShape[0] = At(Plus(x, fifth), Plus(y, s));
            aptlShape[1] = At(Plus(x, Times(3, a)), Plus(y, Times(6, a)));
            aptlShape[2] = At(x, Plus(y, Times(4, a)));
            aptlShape[3] = At(Plus(x, Times(4, a)), Plus(y, Times(4, a)));
            aptlShape[4] = At(Plus(x, half), y);
            aptlShape[5] = At(Plus(x, Times(6, a)), Plus(y, Times(4, a)));
            aptlShape[6] = At(Plus(x, s), Plus(y, Times(4, a)));
            aptlShape[7] = At(Plus(x, Times(7, a)), Plus(y, Times(6, a)));
            aptlShape[8] = At(Plus(x, Times(8, a)), Plus(y, s));
            aptlShape[9] = At(Plus(x, half), Plus(y, Times(7, a)));
            aptlShape[10] = aptlShape[0];
            return 11;
        }
        case ID_HEXAGON: {
            const LONG q = ShrArith(s, 2);
            const LONG h = ShrArith(s, 1);
            aptlShape[0] = At(x, Plus(y, q));
            aptlShape[1] = At(x, Plus(y, Times(3, q)));
            aptlShape[2] = At(Plus(x, h), Y);
            aptlShape[3] = At(X, Plus(y, Times(3, q)));
            aptlShape[4] = At(X, Plus(y, q));
            aptlShape[5] = At(Plus(x, h), y);
            aptlShape[6] = aptlShape[0];
            return 7;
        }
        case ID_OCTAGON:
            aptlShape[0] = At(x, Plus(y, Times(3, a)));
            aptlShape[1] = At(x, Plus(y, Times(7, a)));
            aptlShape[2] = At(Plus(x, Times(3, a)), Y);
            aptlShape[3] = At(Plus(x, Times(7, a)), Y);
            aptlShape[4] = At(X, Plus(y, Times(7, a)));
            aptlShape[5] = At(X, Plus(y, Times(3, a)));
            aptlShape[6] = At(Plus(x, Times(7, a)), y);
            aptlShape[7] = At(Plus(x, Times(3, a)), y);
            aptlShape[8] = aptlShape[0];
            return 9;
        default:
            return 0;
    }
}

} // namespace

void DrawShape(HPS hps, PPOINTL apt, USHORT idShape, LONG s) {
    switch (idShape) {
        case ID_ELLIPSE:
            GpiMove(hps, &apt[0]);
            GpiBox(hps, DRO_OUTLINEFILL, &apt[1], s, s);
            return;
        case ID_RECTANGLE:
            GpiMove(hps, &apt[0]);
            GpiBox(hps, DRO_OUTLINEFILL, &apt[1], s, 0);
            return;
        default:
            break;
    }
    const LONG n = PolygonOf(idShape, apt[0].x, apt[0].y, apt[1].x, apt[1].y, s);
    if (n == 0) {
        return;
    }
    GpiMove(hps, &aptlShape[0]);
    GpiBeginPath(hps, 1);
    GpiPolyLine(hps, n, aptlShape);
    GpiEndPath(hps);
    GpiFillPath(hps, 1, FPATH_ALTERNATE);
    GpiPolyLine(hps, n, aptlShape);
}
