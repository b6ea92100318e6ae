// A new random pattern: the count, start positions, masses, shapes, colours and
// start velocities, all drawn from the calling thread's freshly seeded
// generator in a fixed order, so the clock and the settings fix the pattern.
#pragma once

#include "core/types.h"

// Pattern symbols of the platform, used for the fill when Plaid is on.
// The drawing layer declares the same symbols under the same guard.
#ifndef PMZELK_PATTERN_SYMBOLS
#define PMZELK_PATTERN_SYMBOLS
inline constexpr LONG PATSYM_VERT = 9;
inline constexpr LONG PATSYM_HORIZ = 10;
inline constexpr LONG PATSYM_DIAG1 = 11;
inline constexpr LONG PATSYM_DIAG2 = 12;
inline constexpr LONG PATSYM_DIAG3 = 13;
inline constexpr LONG PATSYM_DIAG4 = 14;
inline constexpr LONG PATSYM_HALFTONE = 17;
#endif
inline constexpr int C_PATTERNS = 7;

extern const LONG alPatterns[C_PATTERNS];

// Whole seconds since 1970-01-01 00:00:00 UTC; only the low 16 bits seed a
// pattern. The C library's clock unless the program points it elsewhere.
extern ULONG (*pfnCalendarTime)(void);

LONG RandomPattern();

// New colours and pattern symbols for bodies 0 .. cBodies − 1, three draws per
// body; the colour cycling runs it again every few frames.
void AssignColors();

// Rewrites the whole world. The caller keeps it from overlapping a frame.
void NewPattern();
