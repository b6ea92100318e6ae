// What the Active Shapes previews draw: the shape in its square, and the
// focus arrow above the preview that has the keyboard.
//
// The arrow's clear bits, and the erasing of the arrow, use the dialog's
// background colour: the arrow stands on the dialog outside the preview, and
// the window colour would leave a white patch there on our grey dialogs.
#include "core/arith.h"
#include "dialogs/dialogs.h"
#include "dialogs/shapes.h"
#include "render/shapes.h"

namespace {

// 4000 / 65536 in 16.16 fixed point: the preview's world is 16.384 times
// finer than its pels, so DrawShape's integer vertices land between pels.
constexpr FIXED FX_PREVIEWSCALE = 0x00000FA0;

} // namespace

void DrawFocusArrow(HWND hwndPreview, BOOL fShow) {
    HPS hps = WinGetPS(hwndPreview);
    RECTL r;
    WinQueryWindowRect(hwndPreview, &r);
    BITMAPINFOHEADER bmp{};
    bmp.cbFix = sizeof bmp;
    if (hbmFocus && GpiQueryBitmapParameters(hbmFocus, &bmp)) {
        const LONG cx = bmp.cx;
        const LONG cy = bmp.cy;
        const LONG x = static_cast<LONG>(static_cast<ULONG>(SubWrap(r.xRight, cx)) / 2);
        const LONG y = r.yTop + WinQuerySysValue(HWND_DESKTOP, SV_CYBORDER);
        if (fShow) {
            POINTL ptl{x, y};
            WinDrawBitmap(hps, hbmFocus, nullptr, &ptl, SYSCLR_WINDOWTEXT, SYSCLR_DIALOGBACKGROUND,
                          DBM_NORMAL);
        } else {
            RECTL rArrow{x, y, x + cx, y + cy};
            WinFillRect(hps, &rArrow, SYSCLR_DIALOGBACKGROUND);
        }
    }
    WinReleasePS(hps);
}

void DrawShapePreview(HPS hps, PRECTL prcl, USHORT idShape) {
    RECTL sq = *prcl;
    WinInflateRect(dlgenv.hab, &sq, -dlgenv.cxAveChar, -dlgenv.cyEm);
    const SHORT cx = TruncShort(sq.xRight - sq.xLeft);
    const SHORT cy = TruncShort(sq.yTop - sq.yBottom);
    const SHORT side = cx < cy ? cx : cy;
    sq.xRight = sq.xLeft + side;
    sq.yTop = sq.yBottom + side;
    if (!CenterSquare(&sq, prcl)) {
        WinMessageBox(HWND_DESKTOP, HWND_DESKTOP, "Bad Rect", "PM ZELK!", 0,
                      MB_OK | MB_ICONEXCLAMATION);
    }
    GpiSetColor(hps, CLR_DARKGREEN);
    MATRIXLF m{};
    GpiQueryModelTransformMatrix(hps, 9, &m);
    m.fxM11 = FX_PREVIEWSCALE;
    m.fxM22 = FX_PREVIEWSCALE;
    GpiSetModelTransformMatrix(hps, 9, &m, TRANSFORM_REPLACE);
    POINTL aptl[2] = {{sq.xLeft, sq.yBottom}, {sq.xRight, sq.yTop}};
    GpiConvert(hps, CVTC_MODEL, CVTC_WORLD, 2, aptl);
    DrawShape(hps, aptl, idShape, aptl[1].x - aptl[0].x);
    GpiSetModelTransformMatrix(hps, 0, &m, TRANSFORM_REPLACE);
}

BOOL CenterSquare(PRECTL prclSquare, PRECTL prclOuter) {
    const SHORT w = TruncShort(prclSquare->xRight - prclSquare->xLeft);
    const SHORT h = TruncShort(prclSquare->yTop - prclSquare->yBottom);
    const SHORT dx = TruncShort(prclOuter->xRight - prclOuter->xLeft - w);
    const SHORT dy = TruncShort(prclOuter->yTop - prclOuter->yBottom - h);
    if (dx < 0 || dy < 0 || w != h) {
        return FALSE;
    }
    prclSquare->xLeft = prclOuter->xLeft + dx / 2;
    prclSquare->yBottom = prclOuter->yBottom + dy / 2;
    prclSquare->xRight = prclSquare->xLeft + w;
    prclSquare->yTop = prclSquare->yBottom + h;
    return TRUE;
}

// Each object made before a failure is released once, in the reverse order.
HBITMAP CreateFocusBitmap(void) {
    const LONG cx = dlgenv.cxAveChar + dlgenv.cxAveChar % 2 + 1;
    const LONG cy = dlgenv.cyEm + dlgenv.cyEm % 2;
    HDC hdc = DevOpenDC(dlgenv.hab, OD_MEMORY, "*", 0, nullptr, 0);
    if (!hdc) {
        return 0;
    }
    SIZEL sizl{cx, cy};
    HPS hps = GpiCreatePS(dlgenv.hab, hdc, &sizl, PU_PELS | GPIT_MICRO | GPIA_ASSOC);
    if (!hps) {
        DevCloseDC(hdc);
        return 0;
    }
    BITMAPINFOHEADER bmp{12, static_cast<USHORT>(cx), static_cast<USHORT>(cy), 1, 1};
    HBITMAP hbm = GpiCreateBitmap(hps, &bmp, 0, nullptr, nullptr);
    if (!hbm) {
        GpiDestroyPS(hps);
        DevCloseDC(hdc);
        return 0;
    }
    if (GpiSetBitmap(hps, hbm) == HBM_ERROR) {
        GpiDeleteBitmap(hbm);
        GpiDestroyPS(hps);
        DevCloseDC(hdc);
        return 0;
    }
    RECTL r{0, 0, cx, cy};
    WinFillRect(hps, &r, CLR_FALSE);
    GpiSetColor(hps, CLR_TRUE);

    // The head: rows widening by a pel on each side from the tip up.
    const LONG h = cx / 2;
    LONG k = 0;
    for (LONG i = 0; i < cy / 2 && 2 * i <= cx; ++i) {
        POINTL ptlFrom{h - i, i};
        POINTL ptlTo{h + i, i};
        GpiMove(hps, &ptlFrom);
        GpiLine(hps, &ptlTo);
        ++k;
    }
    // The shaft, from the head's widest row to the top.
    POINTL ptlShaft{cx / 3, k - 1};
    POINTL ptlTop{2 * (cx / 3), cy};
    GpiMove(hps, &ptlShaft);
    GpiBox(hps, DRO_FILL, &ptlTop, 0, 0);

    hbm = GpiSetBitmap(hps, 0);
    GpiDestroyPS(hps);
    DevCloseDC(hdc);
    return hbm;
}
