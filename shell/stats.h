// PMZELK_STATS=1 in the environment: once a second, and once more at the end,
// one line on standard error with the frames drawn per second and the paint
// thread's processor load:
//   pmzelk: 1234.5 frames/s, paint thread 99% busy
// The line at the end gives the averages over the whole run.
#pragma once

void NotePaintThread(void); // called by the paint thread when it starts
void StartStats(void);
void StopStats(void);
