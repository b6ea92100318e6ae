// The Memory Pig surface: a bitmap behind the same page viewport as the
// client's presentation space, into which the frames go while the mode is
// on, so that covered trails come back.
#include "core/settings.h"
#include "render/surfaces.h"

BOOL CreateMemPigOf(LONG cx, LONG cy) {
    DosSemRequest(&semDraw, SEM_INDEFINITE_WAIT);
    BOOL fOk = FALSE;
    const HPS hps = GpiQueryDevice(hpsClient) ? CreateMemorySurface(habSurfaces, cx, cy) : 0;
    if (hps) {
        // Six set-up calls; only all six failing counts as a failure. The
        // fill is the whole bitmap, in device pels.
        RECTL r{0, 0, cx, cy};
        fOk = SetUpSurface(hps);
        fOk |= WinFillRect(hps, &r, lBackColor);
        if (fOk) {
            hpsMem = hps;
            SETTINGS.fMemPig = 1;
        } else {
            DestroyMemorySurface(hps);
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
    if (!DestroyMemorySurface(hpsMem)) {
        DosSemClear(&semDraw);
        return FALSE;
    }
    SETTINGS.fMemPig = 0;
    hpsMem = 0;
    DosSemClear(&semDraw);
    return TRUE;
}
