// The paint thread loops at the display's pace (or, with Unlimited Frames,
// without delay): the wait for the display clock, the gate, then the frame
// under semDraw, then a new pattern if a body escaped.
//
// A New Pattern from the main thread must stay out of the whole frame, the
// physics and the colour cycling included, because it rewrites the bodies
// the frame reads and writes. So the paint thread holds semDraw from the
// gate to the end of the drawing, and draws with DrawFrame, which does not
// ask for the lock again; the main thread's New Pattern takes semDraw and
// therefore waits for the frame to end. The thread's only kernel waits are
// the display clock, the gate and that one request, so a suspension, which
// takes effect at the next of them, always stops it between frames. The
// clock is waited for before the gate, so a Pause, a dialog or a minimise
// given during the wait stops the thread before the next frame, and nothing
// the main thread does waits on it for longer than one refresh.
#include "shell/paintthread.h"

#include <atomic>

#include "core/bodies.h"
#include "core/colorcycle.h"
#include "core/gravity.h"
#include "render/drawbodies.h"
#include "render/surfaces.h"
#include "shell/app.h"
#include "shell/commands.h"
#include "shell/stats.h"

ULONG semPause = 0;
Shared<USHORT> fUnlimitedFrames = 0;
USHORT fPausedBeforeMinimize = 0;
USHORT fInDialog = 0;

namespace {
std::atomic<ULONG> cFramesDrawn{0};
} // namespace

ULONG QueryFramesDrawn(void) {
    return cFramesDrawn.load(std::memory_order_relaxed);
}

void PaintThread(void) {
    if (DosR2StackRealloc(4096) != 0) {
        ErrorBox(707);
        return;
    }
    NotePaintThread();
    for (;;) {
        if (!fUnlimitedFrames) {
            DosWaitDisplayTick(SEM_INDEFINITE_WAIT);
        } else {
            // As fast as it can, but only while the frames can be seen.
            DosWaitDisplayShown(SEM_INDEFINITE_WAIT);
        }
        DosSemWait(&semPause, SEM_INDEFINITE_WAIT);
        DosSemRequest(&semDraw, SEM_INDEFINITE_WAIT);
        GravityStep();
        CycleColors();
        DrawFrame(aBodies);
        DosSemClear(&semDraw);
        NoteFrameDrawn(cFramesDrawn.fetch_add(1, std::memory_order_relaxed) + 1);
        if (fEscaped) {
            DoCommand(hwndClient, IDM_NEWPATTERN);
            fEscaped = 0;
        }
    }
}

void SuspendPainting(void) {
    DosSemRequest(&semDraw, SEM_INDEFINITE_WAIT);
    DosSuspendThread(tidPaint);
    DosSemClear(&semDraw);
}

void ResumePainting(void) {
    DosResumeThread(tidPaint);
}
