/*
 * Calls CycleColors frame by frame and checks when it recolours and what it changes. Recolouring
 * draws random numbers, so a changed generator state marks such a frame, and the tests need no
 * look at the colours themselves. The frame count lives in the global cColorFrames, which the
 * tests set to choose where a cycle begins.
 */
#include "core/colorcycle.h"

#include "tests/core/world_fixture.h"

#include <vector>

namespace {

class ColorCycleTest : public WorldTest {
  protected:
    void SetUp() override {
        WorldTest::SetUp();
        NewPattern();
        SETTINGS.fVariableColor = 1;
    }

    // The frames (1 to cFrames) on which the bodies were recoloured, seen by
    // the generator moving.
    static std::vector<int> RecolouredFrames(int cFrames) {
        std::vector<int> aiFrames;
        for (int i = 1; i <= cFrames; i++) {
            ULONG ulBefore = QueryRandomState();
            CycleColors();
            if (QueryRandomState() != ulBefore) {
                aiFrames.push_back(i);
            }
        }
        return aiFrames;
    }
};

TEST_F(ColorCycleTest, RecoloursEveryCycleFrames) {
    struct {
        SHORT cCycle;
        std::vector<int> aiFrames;
    } aCases[] = {
        {3, {3, 6, 9}},
        {1, {1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {0, {1, 2, 3, 4, 5, 6, 7, 8, 9}}, // only a stored block brings these
        {-5, {1, 2, 3, 4, 5, 6, 7, 8, 9}},
    };
    for (const auto& c : aCases) {
        SETTINGS.cColorCycle = c.cCycle;
        // Each case starts a fresh cycle; otherwise the count left by the case before would shift
        // the expected frames.
        cColorFrames = 0;
        EXPECT_EQ(RecolouredFrames(9), c.aiFrames) << "cycle " << c.cCycle;
    }
}

TEST_F(ColorCycleTest, CountsNothingWhileOff) {
    SETTINGS.fVariableColor = 0;
    // One frame short of a cycle of 3, so a count that still ran while off would show.
    cColorFrames = 2;
    EXPECT_TRUE(RecolouredFrames(10).empty());
    EXPECT_EQ(cColorFrames, 2);
}

TEST_F(ColorCycleTest, RecolouringCountsFromTheLastReset) {
    SETTINGS.cColorCycle = 3;
    // Frame 3 recolours and restarts the count, and frame 4 leaves it at 1.
    EXPECT_EQ(RecolouredFrames(4), std::vector<int>{3});
    EXPECT_EQ(cColorFrames, 1);
    cColorFrames = 0; // Variable Color switched
    // Without the reset, the leftover 1 would bring the recolouring forward to frame 2.
    EXPECT_EQ(RecolouredFrames(3), std::vector<int>{3});
}

TEST_F(ColorCycleTest, FirstRecolouringOfAnUnseededPaintThread) {
    SETTINGS.cColorCycle = 1;
    SetRandomState(0);
    BODY bodyBefore = aBodies[0];
    CycleColors();
    // 38 % 15 = 8 and 7719 % 15 = 9 pick the colour table entries; the third draw picks the
    // pattern.
    EXPECT_EQ(aBodies[0].lColor, 2); // draws 38, 7719, 21238
    EXPECT_EQ(aBodies[0].lBackColor, 9);
    EXPECT_EQ(aBodies[0].lPattern, 11);
    EXPECT_EQ(aBodies[0].lX, bodyBefore.lX);
    EXPECT_EQ(aBodies[0].lVX, bodyBefore.lVX);
    EXPECT_EQ(aBodies[0].idShape, bodyBefore.idShape);
}

} // namespace
