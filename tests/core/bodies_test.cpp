/*
 * Fills the whole body array and the world's counters with recognisable values, calls ResetBodies
 * once, and checks which were reset and which survived.
 */
#include "core/bodies.h"

#include "tests/core/world_fixture.h"

namespace {

using BodiesTest = WorldTest;

TEST_F(BodiesTest, ResetPutsAllThirtyAtRestAndKeepsTheRest) {
    for (int i = 0; i < C_BODIES_MAX; i++) {
        aBodies[i] = BODY{-2, 12, ID_STAR, 17, 7, 700, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    }
    // Fewer bodies in use than the array holds, so the loop below proves that the reset ignores
    // the count.
    cBodies = 4;
    fEscaped = 1;
    cColorFrames = 2;
    cRestartSeconds = 80;

    ResetBodies(aBodies);

    EXPECT_EQ(fEscaped, 0);
    EXPECT_EQ(cColorFrames, 0);
    EXPECT_EQ(cRestartSeconds, 0);
    EXPECT_EQ(cBodies, 4);
    for (const BODY& body : aBodies) {
        // The OR is zero only if all six components are zero.
        EXPECT_EQ(body.lX | body.lY | body.lZ | body.lVX | body.lVY | body.lVZ, 0);
        EXPECT_EQ(body.lMass, 100);
        // Left for the new pattern to set, or for the first step to clear.
        EXPECT_EQ(body.lMassScaled, 700);
        EXPECT_EQ(body.lAX, 7);
        EXPECT_EQ(body.lAZ, 9);
        EXPECT_EQ(body.lColor, -2);
        EXPECT_EQ(body.lBackColor, 12);
        EXPECT_EQ(body.idShape, ID_STAR);
        EXPECT_EQ(body.lPattern, 17);
    }
}

} // namespace
