// PMZELK_STATS=1 in the environment: once a second, and once more at the end,
// one line on standard error with the frames drawn per second, the paint
// thread's processor load and the pace it draws at ("display", one frame per
// refresh, or "unlimited"):
//   pmzelk: 60.0 frames/s, paint thread 2% busy, pace display
// With the first frame, the time of day it was drawn at (seconds since 1970):
//   pmzelk: first frame drawn at 1798800000.123456
// The line at the end gives the averages over the whole run, with the pace
// as it is at the end.
//
// PMZELK_STATS must be unset, empty, 0 or 1: CheckStatsSetting says so on
// standard error and is FALSE for any other value, and the program does not
// start.
#pragma once

#include "platform/pm.h"

BOOL CheckStatsSetting(void);
void NotePaintThread(void);        // called by the paint thread when it starts
void NoteFrameDrawn(ULONG cDrawn); // by the paint thread: frames drawn so far
void StartStats(void);
void StopStats(void);
