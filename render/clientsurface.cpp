// The client presentation space and the Memory Pig surface. Both map a page
// of 1200 × 1200 units, translated so that world (0, 0) is the centre, onto
// the client window through the same page viewport, so a point has the same
// device coordinates on both.
#include "core/settings.h"
#include "render/surfaces.h"

namespace {

constexpr LONG L_PAGE = 1200;
constexpr LONG L_CENTRE = 600;

// The anchor block and the client window the surfaces belong to.
HAB habSurfaces = 0;
HWND hwndSurfaces = 0;

// The attributes both surfaces share; TRUE when at least one call took.
BOOL SetUpAttributes(HPS hps) {
    MATRIXLF m;
    BOOL ok = GpiQueryModelTransformMatrix(hps, 9, &m);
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

} // namespace

BOOL CreateClientPS(HAB hab, HWND hwndClient) {
    habSurfaces = hab;
    hwndSurfaces = hwndClient;
    HDC hdc = WinOpenWindowDC(hwndClient);
    if (!hdc) {
        return FALSE;
    }
    SIZEL sizl{L_PAGE, L_PAGE};
    hpsClient = GpiCreatePS(hab, hdc, &sizl, PU_ARBITRARY | GPIT_NORMAL | GPIA_ASSOC);
    if (!hpsClient) {
        return FALSE;
    }
    SetUpAttributes(hpsClient);
    if (SETTINGS.fMemPig && !CreateMemPig()) {
        SETTINGS.fMemPig = 0;
        return FALSE;
    }
    return TRUE;
}

BOOL CreateMemPig(void) {
    DosSemRequest(&semDraw, SEM_INDEFINITE_WAIT);
    BOOL fOk = FALSE;
    HDC hdcMem = 0;
    HBITMAP hbm = 0;
    if (GpiQueryDevice(hpsClient)) {
        hdcMem = DevOpenDC(habSurfaces, OD_MEMORY, "*", 0, nullptr, 0);
    }
    if (hdcMem) {
        SIZEL sizl{L_PAGE, L_PAGE};
        hpsMem = GpiCreatePS(habSurfaces, hdcMem, &sizl, PU_ARBITRARY | GPIT_MICRO | GPIA_ASSOC);
        if (!hpsMem) {
            DevCloseDC(hdcMem);
        }
    }
    if (hdcMem && hpsMem) {
        LONG alCaps[2] = {0, 0};
        DevQueryCaps(hdcMem, CAPS_COLOR_PLANES, 2, alCaps);
        BITMAPINFOHEADER bmp{12, static_cast<USHORT>(WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN)),
                             static_cast<USHORT>(WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN)),
                             static_cast<USHORT>(alCaps[0]), static_cast<USHORT>(alCaps[1])};
        hbm = GpiCreateBitmap(hpsMem, &bmp, 0, nullptr, nullptr);
        if (!hbm) {
            GpiDestroyPS(hpsMem);
            DevCloseDC(hdcMem);
        } else if (GpiSetBitmap(hpsMem, hbm) == HBM_ERROR) {
            GpiDeleteBitmap(hbm);
            GpiDestroyPS(hpsMem);
            DevCloseDC(hdcMem);
            hbm = 0;
        }
    }
    if (hbm) {
        // Six set-up calls; only all six failing counts as a failure.
        MATRIXLF m;
        BOOL ok = GpiQueryModelTransformMatrix(hpsMem, 9, &m);
        m.lM31 = L_CENTRE;
        m.lM32 = L_CENTRE;
        ok |= GpiSetModelTransformMatrix(hpsMem, 9, &m, TRANSFORM_REPLACE);
        // The whole bitmap, in device pels: it is as large as the screen.
        RECTL r{0, 0, WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN),
                WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN)};
        ok |= WinFillRect(hpsMem, &r, lBackColor);
        ok |= GpiSetBackMix(hpsMem, BM_OVERPAINT);
        LINEBUNDLE lb{};
        lb.lColor = CLR_BLACK;
        ok |= GpiSetAttrs(hpsMem, PRIM_LINE, LBB_COLOR, 0, &lb);
        ok |= GpiSetPattern(hpsMem, PATSYM_NOSHADE);
        if (ok) {
            SETTINGS.fMemPig = 1;
            fOk = TRUE;
        } else {
            GpiSetBitmap(hpsMem, 0);
            GpiDeleteBitmap(hbm);
            GpiDestroyPS(hpsMem);
            DevCloseDC(hdcMem);
        }
    }
    if (!fOk) {
        hpsMem = 0;
    }
    DosSemClear(&semDraw);
    return fOk;
}

BOOL DestroyMemPig(void) {
    DosSemRequest(&semDraw, SEM_INDEFINITE_WAIT);
    HBITMAP hbm = GpiSetBitmap(hpsMem, 0);
    if (hbm == HBM_ERROR || !GpiDeleteBitmap(hbm)) {
        DosSemClear(&semDraw);
        return FALSE;
    }
    HDC hdc = GpiQueryDevice(hpsMem);
    const BOOL fDestroyed = GpiDestroyPS(hpsMem);
    const LONG lClosed = DevCloseDC(hdc);
    if (hdc == HDC_ERROR && !fDestroyed && lClosed != DEV_OK) {
        DosSemClear(&semDraw);
        return FALSE;
    }
    SETTINGS.fMemPig = 0;
    hpsMem = 0;
    DosSemClear(&semDraw);
    return TRUE;
}

BOOL ResizeMemPig(void) {
    DosSemRequest(&semDraw, SEM_INDEFINITE_WAIT);
    if (!SETTINGS.fMemPig || !hpsMem) {
        DosSemClear(&semDraw);
        return FALSE;
    }
    const LONG cx = WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN);
    const LONG cy = WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN);
    // The new bitmap is made up in a presentation space of its own, so that
    // hpsMem keeps its transform, viewport and attributes and changes only
    // its bitmap at the end.
    BOOL fOk = FALSE;
    HDC hdcNew = DevOpenDC(habSurfaces, OD_MEMORY, "*", 0, nullptr, 0);
    SIZEL sizl{0, 0};
    HPS hpsNew =
        hdcNew ? GpiCreatePS(habSurfaces, hdcNew, &sizl, PU_PELS | GPIT_MICRO | GPIA_ASSOC) : 0;
    HBITMAP hbmNew = 0;
    if (hpsNew) {
        LONG alCaps[2] = {0, 0};
        DevQueryCaps(hdcNew, CAPS_COLOR_PLANES, 2, alCaps);
        BITMAPINFOHEADER bmp{12, static_cast<USHORT>(cx), static_cast<USHORT>(cy),
                             static_cast<USHORT>(alCaps[0]), static_cast<USHORT>(alCaps[1])};
        hbmNew = GpiCreateBitmap(hpsNew, &bmp, 0, nullptr, nullptr);
    }
    if (hbmNew && GpiSetBitmap(hpsNew, hbmNew) != HBM_ERROR) {
        // lBackColor everywhere, then the old picture where it fits: the
        // copy takes only the pels that lie inside the old bitmap.
        RECTL r{0, 0, cx, cy};
        WinFillRect(hpsNew, &r, lBackColor);
        POINTL aptl[3] = {{0, 0}, {cx, cy}, {0, 0}};
        GpiBitBlt(hpsNew, hpsMem, 3, aptl, ROP_SRCCOPY, BBO_IGNORE);
        GpiSetBitmap(hpsNew, 0);
        const HBITMAP hbmOld = GpiSetBitmap(hpsMem, hbmNew);
        if (hbmOld != HBM_ERROR) {
            GpiDeleteBitmap(hbmOld);
            hbmNew = 0;
            fOk = TRUE;
        }
    }
    // On any failure the old bitmap stays, and so does the picture.
    if (hbmNew) {
        GpiDeleteBitmap(hbmNew);
    }
    if (hpsNew) {
        GpiDestroyPS(hpsNew);
    }
    if (hdcNew) {
        DevCloseDC(hdcNew);
    }
    DosSemClear(&semDraw);
    return fOk;
}

BOOL ResetViewport(LONG cx, LONG cy) {
    DosSemRequest(&semDraw, SEM_INDEFINITE_WAIT);
    RECTL r;
    WinSetRect(habSurfaces, &r, 0, 0, cx, cy);
    BOOL ok = GpiSetPageViewport(hpsClient, &r);
    if (SETTINGS.fMemPig && GpiSetPageViewport(hpsMem, &r)) {
        ok = TRUE;
    }
    DosSemClear(&semDraw);
    return ok;
}

void PaintClient(void) {
    RECTL r;
    HPS hps = WinBeginPaint(hwndSurfaces, 0, &r);
    if (SETTINGS.fMemPig && hpsMem) {
        r.xLeft -= 1;
        r.yBottom -= 1;
        POINTL aptl[4] = {
            {r.xLeft, r.yBottom}, {r.xRight, r.yTop}, {r.xLeft, r.yBottom}, {r.xRight, r.yTop}};
        DosSemRequest(&semDraw, SEM_INDEFINITE_WAIT);
        GpiBitBlt(hps, hpsMem, 4, aptl, ROP_SRCCOPY, BBO_IGNORE);
        DosSemClear(&semDraw);
    } else {
        WinFillRect(hps, &r, lBackColor);
    }
    WinEndPaint(hps);
}

void ClearWindow(void) {
    if (SETTINGS.fMemPig) {
        RECTL r;
        DosSemRequest(&semDraw, SEM_INDEFINITE_WAIT);
        WinQueryWindowRect(hwndSurfaces, &r);
        WinFillRect(hpsMem, &r, lBackColor);
        DosSemClear(&semDraw);
    }
    WinInvalidateRect(hwndSurfaces, nullptr, TRUE);
    WinUpdateWindow(hwndSurfaces);
}
