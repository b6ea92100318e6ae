#include "core/pattern.h"

#include "core/arith.h"
#include "tests/core/world_fixture.h"

#include <set>
#include <thread>
#include <vector>

namespace {

using PatternTest = WorldTest;

struct Expected {
    LONG lX, lY, lZ, lVX, lVY, lVZ, lColor, lBackColor, lPattern;
};

TEST_F(PatternTest, SeedOneMakesThreeOctagons) {
    NewPattern();
    const Expected aExpected[] = {
        {4167, -20099, 20233, 73, 664, 741, -1, 2, 11},
        {-21357, 23523, 13795, -73, -664, -741, 10, 9, 14},
        {-24963, -32461, -32183, 0, 0, 0, 6, 2, 13},
    };
    ASSERT_EQ(cBodies, 3);
    for (int i = 0; i < 3; i++) {
        const BODY& body = aBodies[i];
        const Expected& e = aExpected[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(body.idShape, ID_OCTAGON);
        EXPECT_EQ(body.lMass, 100);
        EXPECT_EQ(body.lMassScaled, 10000);
        EXPECT_EQ(body.lX, e.lX);
        EXPECT_EQ(body.lY, e.lY);
        EXPECT_EQ(body.lZ, e.lZ);
        EXPECT_EQ(body.lVX, e.lVX);
        EXPECT_EQ(body.lVY, e.lVY);
        EXPECT_EQ(body.lVZ, e.lVZ);
        EXPECT_EQ(body.lColor, e.lColor);
        EXPECT_EQ(body.lBackColor, e.lBackColor);
        EXPECT_EQ(body.lPattern, e.lPattern);
    }
}

TEST_F(PatternTest, ResetsTheWorldButNotTheAccelerations) {
    SETTINGS.idSpeed = IDM_TURBO;
    for (BODY& body : aBodies) {
        body.lAX = 5;
        body.lVX = 9;
    }
    fEscaped = 1;
    cColorFrames = 2;
    cRestartSeconds = 30;
    NewPattern();
    EXPECT_EQ(lTimeStep, 6);
    EXPECT_EQ(fEscaped, 0);
    EXPECT_EQ(cColorFrames, 0);
    EXPECT_EQ(cRestartSeconds, 0);
    EXPECT_EQ(aBodies[2].lVX, 0); // the odd one out stays at rest
    for (const BODY& body : aBodies) {
        EXPECT_EQ(body.lAX, 5);
    }
    for (int i = cBodies; i < C_BODIES_MAX; i++) {
        EXPECT_EQ(aBodies[i].lVX, 0);
        EXPECT_EQ(aBodies[i].lMass, 100);
    }
}

// With every shape active no attempt fails, so the draws can be counted:
// 1 for the count, 6 per body, 3 per body for the colours, 3 per pair.
TEST_F(PatternTest, FixedCountAndMassStillDraw) {
    SETTINGS.fsActiveShapes = FS_ALLSHAPES;
    SETTINGS.cMinTubes = SETTINGS.cMaxTubes = 7;
    SETTINGS.usMinMass = SETTINGS.usMaxMass = 250;
    Derive();
    ulTestTime = 0x10000 + 42; // only the low 16 bits seed
    NewPattern();
    EXPECT_EQ(cBodies, 7);
    EXPECT_EQ(QueryRandomState(), StateAfterDraws(42, 1 + 7 * 6 + 7 * 3 + 3 * 3));
    for (int i = 0; i < cBodies; i++) {
        EXPECT_EQ(aBodies[i].lMass, 250);
        EXPECT_EQ(aBodies[i].lMassScaled, 25000);
    }
}

TEST_F(PatternTest, EachFailedShapeAttemptCostsADraw) {
    SETTINGS.cMinTubes = SETTINGS.cMaxTubes = 2;
    Derive();
    NewPattern();
    // Replay: the count, then per body 3 positions, the mass, the colour and
    // shape attempts until the octagon (entry 4) comes up.
    SeedRandom(1);
    int cDraws = 0;
    auto draw = [&] {
        cDraws++;
        return NextRandom();
    };
    draw();
    for (int i = 0; i < 2; i++) {
        for (int j = 0; j < 5; j++) {
            draw();
        }
        while (draw() % C_SHAPES != 4) {
        }
    }
    cDraws += 2 * 3 + 3;
    EXPECT_GT(cDraws, 1 + 2 * 6 + 2 * 3 + 3);
    EXPECT_EQ(QueryRandomState(), StateAfterDraws(1, cDraws));
}

TEST_F(PatternTest, CountsCoverTheRangeAndPositionsAreOddInTheStartCube) {
    SETTINGS.cMinTubes = 2;
    SETTINGS.cMaxTubes = 30;
    Derive();
    std::set<int> setCounts;
    for (ulTestTime = 0; ulTestTime < 300; ulTestTime++) {
        NewPattern();
        setCounts.insert(cBodies);
        for (int i = 0; i < cBodies; i++) {
            for (LONG l : {aBodies[i].lX, aBodies[i].lY, aBodies[i].lZ}) {
                ASSERT_TRUE(l % 2 != 0 && l >= -32767 && l <= 32767) << l;
            }
        }
    }
    EXPECT_EQ(setCounts.size(), 29u);
    EXPECT_EQ(*setCounts.begin(), 2);
    EXPECT_EQ(*setCounts.rbegin(), 30);
}

// The partner's velocity cancels the pair's momentum up to the remainder of a
// division that truncates toward zero; components of body i are 0..799.
TEST_F(PatternTest, MassesCoverTheRangeAndPairsNearlyCancelTheirMomentum) {
    SETTINGS.cMinTubes = 2;
    SETTINGS.cMaxTubes = 30;
    SETTINGS.usMinMass = 10;
    SETTINGS.usMaxMass = 500;
    Derive();
    std::set<LONG> setMasses;
    for (ulTestTime = 0; ulTestTime < 300; ulTestTime++) {
        NewPattern();
        for (int i = 0; i < cBodies; i++) {
            setMasses.insert(aBodies[i].lMass);
        }
        for (int i = 0; i + 1 < cBodies; i += 2) {
            const BODY& a = aBodies[i];
            const BODY& b = aBodies[i + 1];
            const LONG alA[] = {a.lVX, a.lVY, a.lVZ};
            const LONG alB[] = {b.lVX, b.lVY, b.lVZ};
            for (int axis = 0; axis < 3; axis++) {
                ASSERT_GE(alA[axis], 0);
                ASSERT_LE(alA[axis], 799);
                ASSERT_LE(alB[axis], 0);
                LONG lMomentum = a.lMass * alA[axis] + b.lMass * alB[axis];
                ASSERT_EQ(lMomentum, a.lMass * alA[axis] % b.lMass);
            }
        }
        if (cBodies % 2) {
            const BODY& last = aBodies[cBodies - 1];
            ASSERT_EQ(last.lVX | last.lVY | last.lVZ, 0);
        }
    }
    EXPECT_EQ(*setMasses.begin(), 10);
    EXPECT_EQ(*setMasses.rbegin(), 500);
}

TEST_F(PatternTest, SameLowSixteenBitsOfTimeSamePatternOnAnyThread) {
    SETTINGS.cMaxTubes = 30;
    SETTINGS.fsActiveShapes = 0x0B;
    Derive();
    ulTestTime = 12345;
    NewPattern();
    std::vector<BODY> aFirst(aBodies, aBodies + C_BODIES_MAX);
    SHORT cFirst = cBodies;

    ulTestTime = 12345 + 65536;
    lLastSeed = -1; // as in a run of its own
    std::thread(NewPattern).join();
    EXPECT_EQ(cBodies, cFirst);
    EXPECT_EQ(std::memcmp(aFirst.data(), aBodies, sizeof aBodies), 0);
}

// Two patterns in the same second (Ctrl+R twice) differ: the second takes
// the seed after the clock's, wrapping at 16 bits, and is the pattern that
// seed gives in a run of its own.
TEST_F(PatternTest, TwoPatternsInOneSecondDiffer) {
    SETTINGS.cMaxTubes = 30;
    Derive();
    const struct {
        ULONG ulTime;
        ULONG ulNextSeed;
    } aCases[] = {{1, 2}, {65535, 0}};
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.ulTime);
        lLastSeed = -1;
        ulTestTime = c.ulTime;
        NewPattern();
        const std::vector<BODY> aFirst(aBodies, aBodies + C_BODIES_MAX);
        NewPattern();
        const std::vector<BODY> aSecond(aBodies, aBodies + C_BODIES_MAX);
        EXPECT_NE(std::memcmp(aFirst.data(), aSecond.data(), sizeof aBodies), 0);
        lLastSeed = -1;
        ulTestTime = c.ulNextSeed;
        NewPattern();
        EXPECT_EQ(std::memcmp(aSecond.data(), aBodies, sizeof aBodies), 0);
    }
}

// A record that skipped the clamp (a cancelled dialog can leave the minimum
// above the maximum) still gives a count inside the array and terminates.
TEST_F(PatternTest, UnclampedRecordStaysInsideTheArray) {
    struct {
        SHORT cMin, cMax, usMin, usMax;
        USHORT fs;
    } aCases[] = {
        {30, 6, 100, 100, 16}, // the count would run to 52
        {7, 6, 100, 100, 16},  // a zero range
        {2, 6, 401, 400, 16},  // a zero mass range
        {2, 6, 0, 0, 16},      // massless partners
        {2, 6, 100, 100, 0},   // no shape at all
    };
    for (auto c : aCases) {
        SETTINGS.cMinTubes = c.cMin;
        SETTINGS.cMaxTubes = c.cMax;
        SETTINGS.usMinMass = c.usMin;
        SETTINGS.usMaxMass = c.usMax;
        SETTINGS.fsActiveShapes = c.fs;
        Derive();
        for (ulTestTime = 0; ulTestTime < 100; ulTestTime++) {
            NewPattern();
            ASSERT_GE(cBodies, 0);
            ASSERT_LE(cBodies, C_BODIES_MAX);
        }
    }
}

} // namespace
