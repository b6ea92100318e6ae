// A new random pattern: the count, start positions, masses, shapes, colours and
// start velocities, all drawn from the calling thread's freshly seeded
// generator in a fixed order, so the seed and the settings fix the pattern.
#pragma once

#include "core/types.h"

// The pattern symbols (PATSYM_*) are the platform's, from core/types.h.
inline constexpr int C_PATTERNS = 7;

extern const LONG alPatterns[C_PATTERNS];

// Whole seconds since 1970-01-01 00:00:00 UTC; only the low 16 bits seed a
// pattern. The C library's clock unless the program points it elsewhere.
extern ULONG (*pfnCalendarTime)(void);

// The seed of the last pattern (-1: none yet). A pattern whose clock seed
// equals it takes the next value instead, so two patterns in one second
// differ; with the clock held still the seeds take turns between the
// clock's and the next, the same in every run.
extern LONG lLastSeed;

LONG RandomPattern();

// New colours and pattern symbols for bodies 0 .. cBodies − 1, three draws per
// body; the colour cycling runs it again every few frames.
void AssignColors();

// Rewrites the whole world. The caller keeps it from overlapping a frame.
void NewPattern();
