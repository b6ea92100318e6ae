// The paint thread and the synchronisation protocol around it.
//
// semPause is the gate the paint thread passes at the top of every frame
// (set = closed); only the main thread sets and clears it. semDraw (in
// render/surfaces.h) is the drawing lock. The main thread suspends the paint
// thread only inside the bracket: take semDraw, DosSuspendThread, release
// semDraw; suspension is cooperative, so the thread stops at its next
// semaphore call, which is always outside a frame (see PaintThread).
#pragma once

#include "core/types.h"
#include "platform/pm.h"

extern ULONG semPause;
extern USHORT fPausedBeforeMinimize;
extern USHORT fInDialog;

void PaintThread(void);

// The bracket around work that must not overlap a frame.
void SuspendPainting(void);
void ResumePainting(void);

// Frames drawn since start-up (for the statistics readout).
ULONG QueryFramesDrawn(void);
