#include "core/pattern.h"

#include "tests/core/world_fixture.h"

namespace {

// Colour assignment from chosen draws: a seed whose first two draws pick the
// wanted table entries for lColor and lBackColor.
class ColorsTest : public WorldTest {
  protected:
    static int EntryOf(LONG lColor) {
        for (int i = 0; i < C_COLORS - 1; i++) {
            if (alColorTable[i] == lColor) {
                return i;
            }
        }
        ADD_FAILURE() << "colour " << lColor << " is not drawn";
        return 0;
    }

    static USHORT SeedDrawing(LONG lColor, LONG lBackColor) {
        int iColor = EntryOf(lColor);
        int iBack = EntryOf(lBackColor);
        for (ULONG ul = 0; ul <= 0xFFFF; ul++) {
            SeedRandom(USHORT(ul));
            if (NextRandom() % 15 == iColor && NextRandom() % 15 == iBack) {
                return USHORT(ul);
            }
        }
        ADD_FAILURE() << "no seed draws " << lColor << ", " << lBackColor;
        return 0;
    }
};

TEST_F(ColorsTest, AssignmentCases) {
    struct {
        LONG lColorDrawn, lBackDrawn, lBackground;
        LONG lColor, lBackColor;
    } aCases[] = {
        {4, 9, -1, 4, 9},     // nothing to correct
        {4, -1, -1, 4, 0},    // black on the black background becomes CLR_BACKGROUND
        {5, -2, -2, 5, -1},   // white on white becomes black, and stays black
        {4, -1, 12, 4, 12},   // black turns dark green, the background itself
        {3, -1, 5, 3, 12},    // black on another background turns dark green
        {3, 2, 2, 3, 3},      // the background step makes the two equal again
        {1, 1, -1, 0, 1},     // equal colours: one below for a positive one...
        {5, 5, -1, 4, 5},     //
        {-2, -2, -1, -1, -2}, // ...one above for the others
        {-1, -1, -1, 0, 0},   // both steps apply
        {3, 14, 14, 3, 15},   // one above the background: pale grey
    };
    for (auto c : aCases) {
        SETTINGS.lBackgroundColor = c.lBackground;
        cBodies = 1;
        USHORT usSeed = SeedDrawing(c.lColorDrawn, c.lBackDrawn);
        SeedRandom(usSeed);
        NextRandom();
        NextRandom();
        LONG lPattern = alPatterns[NextRandom() % C_PATTERNS];

        SeedRandom(usSeed);
        AssignColors();
        EXPECT_EQ(aBodies[0].lColor, c.lColor) << c.lColorDrawn << "/" << c.lBackDrawn;
        EXPECT_EQ(aBodies[0].lBackColor, c.lBackColor) << c.lColorDrawn << "/" << c.lBackDrawn;
        EXPECT_EQ(aBodies[0].lPattern, lPattern);
    }
}

TEST_F(ColorsTest, OnBlackPaleGreyNeverShowsAndOnlyColoursChange) {
    cBodies = C_BODIES_MAX;
    aBodies[3].lX = 77;
    aBodies[3].idShape = ID_STAR;
    SeedRandom(9);
    for (int i = 0; i < 2000; i++) {
        AssignColors();
        for (int j = 0; j < cBodies; j++) {
            ASSERT_NE(aBodies[j].lColor, 15);
            ASSERT_NE(aBodies[j].lBackColor, 15);
        }
    }
    EXPECT_EQ(aBodies[3].lX, 77);
    EXPECT_EQ(aBodies[3].idShape, ID_STAR);
}

} // namespace
