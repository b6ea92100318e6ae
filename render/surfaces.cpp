/*
 * Builds and frees the presentation spaces the bodies are drawn on, and holds the handles and lock
 * that the drawing code shares. A client surface gets its attributes at once, while a memory
 * surface comes back bare: CreateMemPigOf then runs SetUpSurface on it, and ResizeMemPig only
 * takes its bitmap. Creating and freeing take no lock, since callers may already hold semDraw;
 * ResetViewport takes it itself.
 */
#include "render/surfaces.h"

#include "core/settings.h"

HPS hpsClient = 0;
HPS hpsMem = 0;
ULONG semDraw = 0;
HAB habSurfaces = 0;
HWND hwndSurfaces = 0;

namespace {

constexpr LONG L_PAGE = 1200;
constexpr LONG L_CENTRE = 600;

} // namespace

BOOL SetUpSurface(HPS hps) {
    MATRIXLF m;
    BOOL ok = GpiQueryModelTransformMatrix(hps, 9, &m);
    // Only the translation is replaced, so world (-600, -600) lands on page (0, 0) and (600, 600)
    // on (1200, 1200).
    m.lM31 = L_CENTRE;
    m.lM32 = L_CENTRE;
    ok |= GpiSetModelTransformMatrix(hps, 9, &m, TRANSFORM_REPLACE);
    ok |= GpiSetBackMix(hps, BM_OVERPAINT);
    LINEBUNDLE lb{};
    lb.lColor = CLR_BLACK;
    ok |= GpiSetAttrs(hps, PRIM_LINE, LBB_COLOR, 0, &lb);
    ok |= GpiSetPattern(hps, PATSYM_NOSHADE);
    return ok;
}

HPS CreateClientSurface(HAB hab, HDC hdc) {
    SIZEL sizl{L_PAGE, L_PAGE};
    const HPS hps = GpiCreatePS(hab, hdc, &sizl, PU_ARBITRARY | GPIT_NORMAL | GPIA_ASSOC);
    if (hps) {
        SetUpSurface(hps);
    }
    return hps;
}

HPS CreateMemorySurface(HAB hab, LONG cx, LONG cy) {
    const HDC hdc = DevOpenDC(hab, OD_MEMORY, "*", 0, nullptr, 0);
    if (!hdc) {
        return 0;
    }
    SIZEL sizl{L_PAGE, L_PAGE};
    const HPS hps = GpiCreatePS(hab, hdc, &sizl, PU_ARBITRARY | GPIT_MICRO | GPIA_ASSOC);
    if (!hps) {
        DevCloseDC(hdc);
        return 0;
    }
    LONG alCaps[2] = {0, 0};
    // Two capabilities in a row, planes and then bits per pel, so that blits to the window need no
    // format conversion.
    DevQueryCaps(hdc, CAPS_COLOR_PLANES, 2, alCaps);
    BITMAPINFOHEADER bmp{12, static_cast<USHORT>(cx), static_cast<USHORT>(cy),
                         static_cast<USHORT>(alCaps[0]), static_cast<USHORT>(alCaps[1])};
    const HBITMAP hbm = GpiCreateBitmap(hps, &bmp, 0, nullptr, nullptr);
    if (hbm && GpiSetBitmap(hps, hbm) != HBM_ERROR) {
        return hps;
    }
    if (hbm) {
        GpiDeleteBitmap(hbm);
    }
    GpiDestroyPS(hps);
    DevCloseDC(hdc);
    return 0;
}

BOOL DestroyMemorySurface(HPS hps) {
    // A bitmap still selected into a presentation space cannot be deleted, so it is taken out
    // first.
    const HBITMAP hbm = GpiSetBitmap(hps, 0);
    if (hbm == HBM_ERROR || (hbm && !GpiDeleteBitmap(hbm))) {
        return FALSE;
    }
    // Asked for now, because the handle cannot be had from hps once that is destroyed.
    const HDC hdc = GpiQueryDevice(hps);
    const BOOL fDestroyed = GpiDestroyPS(hps);
    const LONG lClosed = DevCloseDC(hdc);
    return hdc != HDC_ERROR || fDestroyed || lClosed == DEV_OK;
}

BOOL ResetViewport(LONG cx, LONG cy) {
    DosSemRequest(&semDraw, SEM_INDEFINITE_WAIT);
    RECTL r{0, 0, cx, cy};
    BOOL ok = GpiSetPageViewport(hpsClient, &r);
    // hpsMem counts only while the mode is on; success on either surface is enough.
    if (SETTINGS.fMemPig && GpiSetPageViewport(hpsMem, &r)) {
        ok = TRUE;
    }
    DosSemClear(&semDraw);
    return ok;
}
