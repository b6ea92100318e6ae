// The paint thread and the synchronisation protocol around it.
//
// semPause is the gate the paint thread passes at the top of every frame
// (set = closed); only the main thread sets and clears it. semDraw (in
// render/surfaces.h) is the drawing lock. The main thread suspends the paint
// thread only inside the bracket: take semDraw, DosSuspendThread, release
// semDraw; suspension is cooperative, so the thread stops at its next
// kernel wait, which is always outside a frame (see PaintThread).
//
// The pace: by default the thread draws one frame per refresh of the display,
// waiting for the display clock (DosWaitDisplayTick) at the top of the loop,
// before the gate and outside semDraw; the wait is a suspension point like
// the gate. With Unlimited Frames (fUnlimitedFrames = 1, command 35) the wait
// is skipped and frames follow each other without delay.
#pragma once

#include "core/shared.h"
#include "core/types.h"
#include "platform/pm.h"

extern ULONG semPause;
extern Shared<USHORT> fUnlimitedFrames; // 0: one frame per display refresh
extern USHORT fPausedBeforeMinimize;
extern USHORT fInDialog;

void PaintThread(void);

// The bracket around work that must not overlap a frame.
void SuspendPainting(void);
void ResumePainting(void);

// Frames drawn since start-up (for the statistics readout).
ULONG QueryFramesDrawn(void);
