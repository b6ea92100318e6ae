// Projection, visibility and the frame: what DrawBodies puts on the surfaces.
#include <gtest/gtest.h>

#include "core/bodies.h"
#include "core/colorcycle.h"
#include "core/settings.h"
#include "render/drawbodies.h"
#include "render/surfaces.h"
#include "tools/pmzelk-core/picture.h"

namespace {

// Positions carry seven fraction bits, so whole units are multiplied by 128 here: 600 units are
// stored as 76800.
BODY Body(LONG xUnits, LONG yUnits, LONG zUnits, USHORT id = ID_RECTANGLE) {
    BODY b{};
    b.lColor = CLR_BLUE;
    b.lBackColor = CLR_RED;
    b.idShape = id;
    b.lPattern = PATSYM_HALFTONE;
    b.lX = xUnits * 128;
    b.lY = yUnits * 128;
    b.lZ = zUnits * 128;
    return b;
}

// The size is n times usSizeFactor, where n is (z + 700) / 20 in whole numbers and at least 2.
// Depth 0 gives 35 * 2 = 70; depth -661 would give n = 1, is held at 2 and gives 4. The far edge
// is the near one plus the size, so x = -670 puts it at -600, the last place where the body is
// still drawn.
TEST(Projection, DepthGivesTheSizeAndTheBoxDecidesVisibility) {
    usSizeFactor = 2;
    const struct {
        const char* what;
        LONG x, y, z;
        LONG size;
        bool visible;
    } cases[] = {
        {"depth 0", 0, 0, 0, 70, true},
        {"depth -660: n is 2", 0, 0, -660, 4, true},
        {"further back stays at 2", 0, 0, -661, 4, true},
        {"far back", 0, 0, -100000, 4, true},
        {"x0 = 600 is drawn", 600, 0, 0, 70, true},
        {"x0 = 601 is skipped", 601, 0, 0, 70, false},
        {"x1 = -600 is drawn", -670, 0, 0, 70, true},
        {"x1 = -601 is skipped", -671, 0, 0, 70, false},
        {"y0 = 600 is drawn", 0, 600, 0, 70, true},
        {"y0 = 601 is skipped", 0, 601, 0, 70, false},
        {"y1 = -600 is drawn", 0, -670, 0, 70, true},
        {"y1 = -601 is skipped", 0, -671, 0, 70, false},
    };
    for (const auto& c : cases) {
        BODY b = Body(c.x, c.y, c.z);
        PROJECTION p = ProjectBody(&b);
        EXPECT_EQ(p.lSize, c.size) << c.what;
        EXPECT_EQ(p.aptl[1].x - p.aptl[0].x, c.size) << c.what;
        EXPECT_EQ(!!p.fVisible, c.visible) << c.what;
    }
    // -1 position unit is -1 drawing unit, not 0.
    BODY b = Body(0, 0, 0);
    // The fraction is dropped by rounding down: -1 >> 7 is -1, while -1 / 128 would give 0.
    b.lX = -1;
    EXPECT_EQ(ProjectBody(&b).aptl[0].x, -1);
    // The size is a 16-bit product.
    usSizeFactor = 4;
    b = Body(0, 0, 0);
    // The depth shifts down to 16776704 units; (16776704 + 700) / 20 * 4 is 3355480, whose low 16
    // bits are 13144.
    b.lZ = 0x7FFF0000;
    EXPECT_EQ(ProjectBody(&b).lSize, static_cast<SHORT>(((0x7FFF0000 >> 7) + 700) / 20 * 4));
    usSizeFactor = 2;
}

class Frame : public ::testing::Test {
  protected:
    void SetUp() override {
        SetDefaultSettings();
        InitColorTable();
        lBackColor = CLR_WHITE;
    }
    // The body count is global, so it is reset for the next test. ClosePicture may run a second
    // time here, after a test that closed its own picture.
    void TearDown() override {
        ClosePicture();
        cBodies = 0;
    }
    void Open(bool fMemPig) {
        std::string error;
        ASSERT_TRUE(OpenPicture(1200, 1200, fMemPig, error)) << error;
    }
    // World (0, 0) is the middle of the page, so x and y may run from -600 to 599. The mask leaves
    // a plain 0xRRGGBB value.
    ULONG At(int x, int y) { return PicturePels().At(x + 600, y + 600) & 0xFFFFFF; }
};

TEST_F(Frame, AnEmptyPatternStillTakesTheLockAndCountsTheFrame) {
    Open(false);
    cBodies = 0;
    SETTINGS.fVariableColor = 1;
    SETTINGS.cColorCycle = 100;
    cColorFrames = 0;
    DrawBodies(aBodies);
    EXPECT_EQ(cColorFrames, 1);
    EXPECT_EQ(semDraw, 0u); // released again
    EXPECT_EQ(DosSemRequest(&semDraw, SEM_IMMEDIATE_RETURN), 0);
    // The successful request above took the semaphore, so it must be given back before another
    // test draws.
    DosSemClear(&semDraw);
}

TEST_F(Frame, LaterBodiesPaintOverEarlierOnesAndEdgesClip) {
    Open(false);
    cBodies = 3;
    aBodies[0] = Body(0, 0, 0);
    aBodies[1] = Body(0, 0, 0);
    aBodies[1].lBackColor = CLR_GREEN;
    // At size 70 the box runs from x = 570 to 640, but the last column on the page is 599, which
    // is pel 1199.
    aBodies[2] = Body(570, -20, 0); // straddles the right edge
    DrawBodies(aBodies);
    EXPECT_EQ(At(35, 35), 0x00FF00u);  // body 1 over body 0
    EXPECT_EQ(At(590, 10), 0xFF0000u); // the visible part of body 2
    EXPECT_EQ(PicturePels().At(1199, 600 + 10) & 0xFFFFFF, 0xFF0000u);
}

TEST_F(Frame, PlaidFillsWithEachBodysPattern) {
    Open(false);
    cBodies = 1;
    aBodies[0] = Body(0, 0, 0);
    SETTINGS.fPlaid = 1;
    DrawBodies(aBodies);
    // Halftone: both colours inside the figure.
    bool sawBlue = false, sawRed = false;
    // A single halftone pel may be either colour, so a whole row inside the box is searched for
    // both.
    for (int x = 5; x < 60; ++x) {
        sawBlue |= At(x, 30) == 0x0000FF;
        sawRed |= At(x, 30) == 0xFF0000;
    }
    EXPECT_TRUE(sawBlue && sawRed);
}

TEST_F(Frame, MemoryPigCopiesEachBoxAndGivesTheSamePicture) {
    auto run = [&](bool fMemPig) {
        Open(fMemPig);
        cBodies = 4;
        for (int i = 0; i < 4; ++i) {
            aBodies[i] = Body(-500 + 260 * i, -300 + 150 * i, 100 * i, ID_ELLIPSE + i);
        }
        SETTINGS.fPlaid = 1;
        DrawBodies(aBodies);
        // The pels are copied while the picture is still open, because the next run opens a new
        // one.
        pm::PixelBuffer copy = PicturePels();
        ClosePicture();
        return copy;
    };
    const pm::PixelBuffer direct = run(false);
    const pm::PixelBuffer viaMemory = run(true);
    // Differences are counted and checked once, so a mismatch gives one failure rather than up to
    // 1440000.
    int differ = 0;
    for (int y = 0; y < 1200; ++y) {
        for (int x = 0; x < 1200; ++x) {
            differ += direct.At(x, y) != viaMemory.At(x, y);
        }
    }
    EXPECT_EQ(differ, 0);
}

} // namespace
