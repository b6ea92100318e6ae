// The frame as the program draws it: DrawBodies through the client
// presentation space of a window onto the screen (screen_frame.h), with the
// host taking the dirty region 60 times a second as the SDL host does, for
// 6 and 30 tubes, mixed shapes and each shape alone, with and without Plaid
// and Memory Pig; beside the replayed floor of the same frame (floor.h).
#pragma once

#include "bench/render/summary.h"

// DrawBodies calls made by the benchmarks' timed loops (for instruction
// counts per frame under callgrind).
inline long g_cDrawBodies = 0;

// Makes the worlds and registers the benchmarks; false when a world cannot
// be made.
bool RegisterProgramFrames();
void PrintProgramSummary(const SummaryReporter& reporter);
