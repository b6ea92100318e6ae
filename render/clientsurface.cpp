// The client window's surfaces: its presentation space, the Memory Pig
// surface as large as the screen, and the client's painting from it.
#include "core/settings.h"
#include "render/surfaces.h"

BOOL CreateClientPS(HAB hab, HWND hwndClient) {
    habSurfaces = hab;
    hwndSurfaces = hwndClient;
    HDC hdc = WinOpenWindowDC(hwndClient);
    if (!hdc) {
        return FALSE;
    }
    hpsClient = CreateClientSurface(hab, hdc);
    if (!hpsClient) {
        return FALSE;
    }
    if (SETTINGS.fMemPig && !CreateMemPig()) {
        SETTINGS.fMemPig = 0;
        return FALSE;
    }
    return TRUE;
}

BOOL CreateMemPig(void) {
    return CreateMemPigOf(WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN),
                          WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN));
}

BOOL ResizeMemPig(void) {
    DosSemRequest(&semDraw, SEM_INDEFINITE_WAIT);
    if (!SETTINGS.fMemPig || !hpsMem) {
        DosSemClear(&semDraw);
        return FALSE;
    }
    const LONG cx = WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN);
    const LONG cy = WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN);
    // The new bitmap is made up on a surface of its own, so that hpsMem
    // keeps its transform, viewport and attributes and changes only its
    // bitmap at the end. On any failure the old bitmap stays, and so does
    // the picture.
    BOOL fOk = FALSE;
    const HPS hpsNew = CreateMemorySurface(habSurfaces, cx, cy);
    if (hpsNew) {
        // lBackColor everywhere, then the old picture where it fits: the
        // copy, in device pels, takes only the pels inside the old bitmap.
        RECTL r{0, 0, cx, cy};
        WinFillRect(hpsNew, &r, lBackColor);
        POINTL aptl[3] = {{0, 0}, {cx, cy}, {0, 0}};
        GpiBitBlt(hpsNew, hpsMem, 3, aptl, ROP_SRCCOPY, BBO_IGNORE);
        const HBITMAP hbmNew = GpiSetBitmap(hpsNew, 0);
        const HBITMAP hbmOld = GpiSetBitmap(hpsMem, hbmNew);
        if (hbmOld != HBM_ERROR) {
            GpiDeleteBitmap(hbmOld);
            fOk = TRUE;
        } else {
            GpiDeleteBitmap(hbmNew);
        }
        DestroyMemorySurface(hpsNew);
    }
    DosSemClear(&semDraw);
    return fOk;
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
