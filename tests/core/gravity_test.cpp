/*
 * Checks the gravity step in its parts and as a whole: ApplyPairForce adds to the accelerations of
 * two bodies, IntegrateBodies turns accelerations into velocities and positions and tests the
 * arena bound, and GravityStep runs both over the bodies in use. The expected values fix the
 * integer behaviour exactly, including wrapping, truncation and shifts, so reordering an operation
 * can break them. Tests that integrate set the globals cBodies, lTimeStep or fFriction where the
 * result depends on them.
 */
#include "core/gravity.h"

#include "tests/core/world_fixture.h"

#include <cstdint>

namespace {

class GravityTest : public WorldTest {
  protected:
    // A body at rest with zero acceleration, so whatever a test finds there afterwards was added
    // by the call. Positions count 128 to one unit of distance.
    static BODY At(LONG lX, LONG lY, LONG lZ, LONG lMassScaled = 10000) {
        BODY body{};
        body.lX = lX;
        body.lY = lY;
        body.lZ = lZ;
        body.lMassScaled = lMassScaled;
        return body;
    }
};

// The difference of positions is shifted right by 7 before use, so 127 gives 0 units but -1 gives
// -1. Each body then gains the other's lMassScaled times the difference, divided by the squared
// distance: for strength 7 at -2 units, 7 * -2 / 4 truncates to -3.
TEST_F(GravityTest, PairForceCases) {
    struct {
        const char* pszWhat;
        BODY a, b;
        LONG lAX, lAY, lAZ, lBX, lBY, lBZ;
    } aCases[] = {
        {"under one unit apart, B not below A: r2 is 10 and nothing moves", At(0, 0, 0),
         At(127, 127, 127), 0, 0, 0, 0, 0, 0},
        {"one unit apart in x", At(0, 0, 0), At(128, 0, 0), 10000, 0, 0, -10000, 0, 0},
        {"a difference of -1 is one unit below", At(1, 0, 0), At(0, 0, 0), -10000, 0, 0, 10000, 0,
         0},
        {"a difference of +1 is no unit", At(0, 0, 0), At(1, 0, 0), 0, 0, 0, 0, 0, 0},
        {"each pulled by the other's strength", At(0, 0, 0, 500), At(0, 3 * 128, 4 * 128, 2500), 0,
         2500 * 3 / 25, 2500 * 4 / 25, 0, -500 * 3 / 25, -500 * 4 / 25},
        {"quotients truncate toward zero", At(0, 0, 0, 7), At(-2 * 128, 0, 0, 7), -3, 0, 0, 3, 0,
         0},
        // 65536^2 wraps to 0, replaced by 10; 10000 * 65536 = 655360000.
        {"a squared distance wrapping to 0 counts as 10", At(0, 0, 0), At(1 << 23, 0, 0), 65536000,
         0, 0, -65536000, 0, 0},
        // 2 * 32768^2 = 2^31 wraps to -2^31 and is used; 65536 * 32768 wraps likewise.
        {"a squared distance wrapping negative is used", At(0, 0, 0, 65536),
         At(1 << 22, 1 << 22, 0, 65536), 1, 1, 0, -1, -1, 0},
    };
    // By reference, because the call writes the accelerations into the case's own bodies.
    for (auto& c : aCases) {
        ApplyPairForce(&c.a, &c.b);
        EXPECT_EQ(c.a.lAX, c.lAX) << c.pszWhat;
        EXPECT_EQ(c.a.lAY, c.lAY) << c.pszWhat;
        EXPECT_EQ(c.a.lAZ, c.lAZ) << c.pszWhat;
        EXPECT_EQ(c.b.lAX, c.lBX) << c.pszWhat;
        EXPECT_EQ(c.b.lAY, c.lBY) << c.pszWhat;
        EXPECT_EQ(c.b.lAZ, c.lBZ) << c.pszWhat;
    }
}

// The bound itself is still inside: 500000 passes and 500001 escapes. The bodies are at rest, so
// integration tests exactly the position given.
TEST_F(GravityTest, ArenaBound) {
    struct {
        LONG lX, lY, lZ;
        bool fEscaped;
    } aCases[] = {
        {500000, 0, 0, false},    {500001, 0, 0, true},     {-500001, 0, 0, true},
        {0, -500000, 0, false},   {0, -500001, 0, true},    {0, 0, 500000, false},
        {0, 0, 500001, true},     {0, 0, -500001, false},   // no absolute value on z
        {0, 0, INT32_MIN, false}, {INT32_MIN, 0, 0, false}, // |−2^31| is −2^31
        {0, INT32_MIN, 0, false},
    };
    cBodies = 1;
    for (auto c : aCases) {
        aBodies[0] = At(c.lX, c.lY, c.lZ);
        // Integration only ever raises the flag, so it has to be cleared by hand before each case.
        fEscaped = 0;
        IntegrateBodies(aBodies);
        EXPECT_EQ(fEscaped != 0, c.fEscaped) << c.lX << ", " << c.lY << ", " << c.lZ;
    }
}

TEST_F(GravityTest, StepNeverClearsTheEscapeFlag) {
    cBodies = 1;
    aBodies[0] = At(0, 0, 0);
    fEscaped = 1;
    GravityStep();
    EXPECT_EQ(fEscaped, 1);
}

// Velocity is updated first and the position uses the new value: 5 + 3 * 4 = 17, then 10 + 17 * 4
// = 78. Moving by the old velocity would give 30.
TEST_F(GravityTest, VelocityAndPositionBothTakeTheTimeStep) {
    cBodies = 1;
    aBodies[0] = At(10, 0, 0);
    aBodies[0].lVX = 5;
    aBodies[0].lAX = 3;
    lTimeStep = 4;
    IntegrateBodies(aBodies);
    EXPECT_EQ(aBodies[0].lVX, 5 + 3 * 4);
    EXPECT_EQ(aBodies[0].lX, 10 + 17 * 4);
}

TEST_F(GravityTest, PositionsWrapAt32Bits) {
    cBodies = 1;
    aBodies[0] = At(INT32_MAX, 0, 0);
    aBodies[0].lVX = 1;
    lTimeStep = 1;
    IntegrateBodies(aBodies);
    EXPECT_EQ(aBodies[0].lX, INT32_MIN);
    // The wrapped position has no positive absolute value, so the bound test doesn't see it as
    // outside.
    EXPECT_EQ(fEscaped, 0);
}

// Friction subtracts the velocity shifted right by 7. As the shift rounds down, -1 loses -1 and
// comes to rest, while 1 to 127 lose 0 and never slow down.
TEST_F(GravityTest, FrictionTakesAnArithmeticShift) {
    struct {
        LONG lV, lSlowed;
    } aCases[] = {{127, 127}, {-127, -126}, {128, 127},
                  {256, 254}, {-128, -127}, {-1, 0},
                  {1, 1},     {0, 0},       {INT32_MIN, INT32_MIN + 16777216}};
    SETTINGS.fFriction = 1;
    lTimeStep = 2;
    cBodies = 1;
    for (auto c : aCases) {
        aBodies[0] = At(0, 0, 0);
        aBodies[0].lVX = aBodies[0].lVY = aBodies[0].lVZ = c.lV;
        IntegrateBodies(aBodies);
        EXPECT_EQ(aBodies[0].lVX, c.lSlowed) << c.lV;
        EXPECT_EQ(aBodies[0].lVZ, c.lSlowed) << c.lV;
        // The position moves by the slowed velocity. The product is taken unsigned because the
        // last case overflows: 2 * (-2^31 + 2^24) wraps to 33554432.
        EXPECT_EQ(aBodies[0].lY, LONG(2u * ULONG(c.lSlowed))) << c.lV;
    }
}

// Follows the seed 1 pattern through one step of length 2. Body 0 starts with lX 4167 and lVX 73,
// so an acceleration of -21 gives 73 - 42 = 31 and 4167 + 62 = 4229. Body 2 starts at rest, so its
// velocity is just twice its acceleration.
TEST_F(GravityTest, SeedOneStep) {
    NewPattern();
    GravityStep();
    struct {
        int i;
        LONG lAX, lAY, lAZ, lVX, lVY, lVZ, lX, lY, lZ;
    } aExpected[] = {
        {0, -21, 17, -20, 31, 698, 701, 4229, -18703, 21635},
        {2, 9, 17, 28, 18, 34, 56, -24927, -32393, -32071},
    };
    for (auto e : aExpected) {
        const BODY& body = aBodies[e.i];
        SCOPED_TRACE(e.i);
        EXPECT_EQ(body.lAX, e.lAX);
        EXPECT_EQ(body.lAY, e.lAY);
        EXPECT_EQ(body.lAZ, e.lAZ);
        EXPECT_EQ(body.lVX, e.lVX);
        EXPECT_EQ(body.lVY, e.lVY);
        EXPECT_EQ(body.lVZ, e.lVZ);
        EXPECT_EQ(body.lX, e.lX);
        EXPECT_EQ(body.lY, e.lY);
        EXPECT_EQ(body.lZ, e.lZ);
    }
}

TEST_F(GravityTest, FewerThanTwoBodiesMakeNoPair) {
    aBodies[0] = At(0, 0, 0);
    aBodies[1] = At(128, 0, 0);
    // Stale accelerations show which bodies the step clears.
    aBodies[0].lAX = aBodies[1].lAX = 7;
    cBodies = 1;
    GravityStep();
    EXPECT_EQ(aBodies[0].lAX, 0); // cleared, nothing added
    EXPECT_EQ(aBodies[1].lAX, 7); // not in use, not touched
    // With no body in use the step must touch nothing, not even the first entry of a pair.
    cBodies = 0;
    GravityStep();
    EXPECT_EQ(aBodies[1].lAX, 7);
}

} // namespace
