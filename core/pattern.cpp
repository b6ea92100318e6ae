#include "core/pattern.h"

#include "core/arith.h"
#include "core/bodies.h"
#include "core/random.h"
#include "core/settings.h"

#include <ctime>

const LONG alPatterns[C_PATTERNS] = {PATSYM_DIAG1, PATSYM_DIAG2, PATSYM_DIAG3,   PATSYM_DIAG4,
                                     PATSYM_HORIZ, PATSYM_VERT,  PATSYM_HALFTONE};

static ULONG QueryLibraryTime(void) {
    return static_cast<ULONG>(std::time(nullptr));
}

ULONG (*pfnCalendarTime)(void) = QueryLibraryTime;

LONG lLastSeed = -1;

inline constexpr LONG START_OFFSET = 32767;
inline constexpr LONG MASS_SCALE = 100;
inline constexpr SHORT START_SPEED_BOUND = 800;

LONG RandomPattern() {
    return alPatterns[NextRandom() % C_PATTERNS];
}

void AssignColors() {
    for (int i = 0; i < cBodies; i++) {
        BODY& body = aBodies[i];
        // Entry 15 (pale grey) is never drawn here.
        body.lColor = alColorTable[NextRandom() % (C_COLORS - 1)];
        body.lBackColor = alColorTable[NextRandom() % (C_COLORS - 1)];
        body.lPattern = RandomPattern();
        // Keep the pattern's two colours apart...
        if (body.lBackColor == body.lColor) {
            body.lColor = body.lBackColor <= 0 ? body.lBackColor + 1 : body.lBackColor - 1;
        }
        // ...and the interior off the window background; this may undo the
        // separation above, which is not tried again.
        if (body.lBackColor == SETTINGS.lBackgroundColor) {
            body.lBackColor = body.lBackColor > 15 ? 10 : body.lBackColor + 1;
        } else if (body.lBackColor == CLR_BLACK) {
            body.lBackColor = CLR_DARKGREEN;
        }
    }
}

static LONG RandomStart() {
    return 2 * NextRandom() - START_OFFSET;
}

// The settings clamp keeps cMinTubes <= cMaxTubes <= 30, but a record left
// half-edited by a cancelled dialog can break it; the count must still fit
// the array.
static SHORT RandomCount() {
    SHORT cMin = SETTINGS.cMinTubes;
    SHORT cMax = SETTINGS.cMaxTubes;
    SHORT cRange = AddShort(TruncShort(cMax - cMin), 1);
    SHORT c = AddShort(cMin, ModShort(NextRandom(), cRange));
    return c < 0 ? 0 : c > C_BODIES_MAX ? C_BODIES_MAX : c;
}

static LONG RandomMass() {
    SHORT usMin = SETTINGS.usMinMass;
    SHORT usMax = SETTINGS.usMaxMass;
    SHORT usRange = AddShort(TruncShort(usMax - usMin), 1);
    return AddShort(usMin, ModShort(NextRandom(), usRange));
}

// Draws until an active shape comes up, one draw per attempt. With no shape
// active at all (a record that skipped the clamp) the first draw is taken,
// rather than looping for ever.
static USHORT RandomShape() {
    BOOL fAnyActive = FALSE;
    for (const SHAPEENTRY& shape : aShapes) {
        fAnyActive = fAnyActive || shape.fActive != 0;
    }
    int k = NextRandom() % C_SHAPES;
    while (fAnyActive && !aShapes[k].fActive) {
        k = NextRandom() % C_SHAPES;
    }
    return aShapes[k].idShape;
}

// Body i gets a random velocity; its partner i + 1 the one that nearly cancels
// the pair's momentum (the remainder of the division is what is left over).
static void RandomVelocities(BODY& body, BODY& partner) {
    LONG* aplV[3] = {&body.lVX, &body.lVY, &body.lVZ};
    LONG* aplPartnerV[3] = {&partner.lVX, &partner.lVY, &partner.lVZ};
    for (LONG* plV : aplV) {
        *plV = NextRandom() % START_SPEED_BOUND;
    }
    for (int axis = 0; axis < 3; axis++) {
        *aplPartnerV[axis] = NegWrap(DivTrunc(MulWrap(body.lMass, *aplV[axis]), partner.lMass));
    }
}

void NewPattern() {
    ApplySpeed();
    ResetBodies(aBodies);
    // Two patterns in one second would get the same seed, and New Pattern
    // would show the pattern it replaces: the next seed is taken instead.
    USHORT usSeed = static_cast<USHORT>(pfnCalendarTime());
    if (usSeed == lLastSeed) {
        usSeed = static_cast<USHORT>(usSeed + 1);
    }
    lLastSeed = usSeed;
    SeedRandom(usSeed);

    cBodies = RandomCount();
    for (int i = 0; i < cBodies; i++) {
        BODY& body = aBodies[i];
        body.lX = RandomStart();
        body.lY = RandomStart();
        body.lZ = RandomStart();
        body.lMass = RandomMass();
        body.lMassScaled = MulWrap(MASS_SCALE, body.lMass);
        // Replaced by AssignColors, but the draw counts in the sequence.
        body.lBackColor = alColorTable[NextRandom() % C_COLORS];
        body.idShape = RandomShape();
    }

    AssignColors();

    // With an odd count the last body keeps the rest the reset gave it.
    int cPaired = cBodies - cBodies % 2;
    for (int i = 0; i < cPaired; i += 2) {
        RandomVelocities(aBodies[i], aBodies[i + 1]);
    }
}
