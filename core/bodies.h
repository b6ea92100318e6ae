// The bodies ("tubes") and the world state around them.
//
// Positions are signed 32-bit counts of 1/128 drawing unit (>> 7 gives drawing
// units, rounding toward minus infinity); x grows to the right, y upward, z
// toward the viewer. All arithmetic on the fields wraps at 32 bits (core/arith.h).
#pragma once

#include "core/settings.h"
#include "core/shared.h"
#include "core/types.h"

#include <cstddef>

inline constexpr int C_POSITION_FRACTION_BITS = 7;

// lColor and lBackColor come first and adjacent: the drawing layer takes them
// as the first two LONGs of an area attribute bundle. In memory the record is
// naturally aligned (two bytes of padding follow idShape), not packed to
// 58 bytes; it is never serialised.
struct BODY {
    LONG lColor;      // foreground pels of the fill pattern
    LONG lBackColor;  // background pels; the whole interior without Plaid
    USHORT idShape;   // ID_ELLIPSE .. ID_OCTAGON
    LONG lPattern;    // pattern symbol used with Plaid
    LONG lMass;       // from the settings' mass range
    LONG lMassScaled; // attraction strength, 100 × lMass
    LONG lX, lY, lZ;
    LONG lVX, lVY, lVZ;
    LONG lAX, lAY, lAZ;
};
static_assert(offsetof(BODY, lColor) == 0 && offsetof(BODY, lBackColor) == sizeof(LONG));

// The world. Bodies 0 .. cBodies − 1 form the current pattern. aBodies and
// cBodies are rewritten by NewPattern and stepped by the paint thread; the two
// never overlap, so they carry no lock of their own.
extern BODY aBodies[C_BODIES_MAX];
extern SHORT cBodies;

// Written by both threads without a lock.
extern Shared<SHORT> fEscaped;        // a body left the arena in the last step
extern Shared<SHORT> cColorFrames;    // frames since the last recolouring
extern Shared<SHORT> cRestartSeconds; // AutoRestart seconds since the last pattern

// Clears the counters and puts all 30 records at rest at the origin with mass
// 100. Colours, shape, pattern, lMassScaled, accelerations and cBodies stay.
void ResetBodies(BODY abody[C_BODIES_MAX]);
