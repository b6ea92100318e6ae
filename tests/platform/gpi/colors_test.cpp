// The logical colour table, system colours and indexes that name no colour.
#include <thread>

#include "platform/gpi/colors.h"
#include "tests/platform/gpi/fixture.h"

namespace {

using gpitest::MemoryCanvas;
using gpitest::Picture;

// Checks how colour indexes turn into RGB values, both in the logical colour table and in the pels
// that drawing leaves. The system colours are shared by the whole process, since SetSystemColor
// takes no presentation space, so a value set in one test reaches the canvases of the next until
// TearDown resets it. The tests set a system colour, then read it back directly, through the
// logical table, or from a bitmap after a fill or a line.
class Colors : public ::testing::Test {
  protected:
    void TearDown() override { pm::gpi::ResetSystemColors(); }
};

TEST_F(Colors, DefaultLogicalTable) {
    MemoryCanvas c;
    const LONG expected[18] = {
        0xFFFFFF, 0x000000, 0xFFFFFF, 0x0000FF, 0xFF0000, 0xFF00FF, 0x00FF00, 0x00FFFF, 0xFFFF00,
        0x000000, 0x808080, 0x000080, 0x800000, 0x800080, 0x008000, 0x008080, 0x808000, 0xCCCCCC,
    };
    LONG table[18] = {};
    // The table starts at CLR_WHITE, index -2, and runs to CLR_PALEGRAY, 15: hence 18 entries and
    // i - 2 in the message.
    ASSERT_EQ(GpiQueryLogColorTable(c.hps, 0, CLR_WHITE, 18, table), 18);
    for (int i = 0; i < 18; ++i) {
        EXPECT_EQ(table[i], expected[i]) << "index " << i - 2;
    }
    LONG one = 0;
    EXPECT_EQ(GpiQueryLogColorTable(c.hps, 0, CLR_DARKGREEN, 1, &one), 1);
    EXPECT_EQ(one, 0x008000);

    // A range must lie wholly inside the table: two entries from the last index would run one past
    // it.
    EXPECT_EQ(GpiQueryLogColorTable(c.hps, 0, CLR_PALEGRAY, 2, table), QLCT_ERROR);
    EXPECT_EQ(GpiQueryLogColorTable(c.hps, 0, CLR_DEFAULT, 1, table), QLCT_ERROR);
    EXPECT_EQ(GpiQueryLogColorTable(c.hps, 1, CLR_BLUE, 1, table), QLCT_ERROR);
    EXPECT_EQ(GpiQueryLogColorTable(0, 0, CLR_BLUE, 1, table), QLCT_ERROR);
}

TEST_F(Colors, BackgroundAndNeutralFollowTheWindowColours) {
    MemoryCanvas c;
    ASSERT_TRUE(pm::gpi::SetSystemColor(SYSCLR_WINDOW, 0x102030));
    ASSERT_TRUE(pm::gpi::SetSystemColor(SYSCLR_WINDOWTEXT, 0xFF000000u | 0x405060));
    LONG rgb[8] = {};
    // Index 0 is the background, so the eighth entry, rgb[7], is CLR_NEUTRAL.
    GpiQueryLogColorTable(c.hps, 0, CLR_BACKGROUND, 8, rgb);
    EXPECT_EQ(rgb[0], 0x102030);
    EXPECT_EQ(rgb[7], 0x405060); // only 24 bits are kept

    RECTL r{0, 0, 2, 1};
    WinFillRect(c.hps, &r, CLR_BACKGROUND);
    EXPECT_EQ(c.At(0, 0), 0x102030u);
    // A new presentation space draws lines in CLR_NEUTRAL.
    POINTL to{5, 5};
    GpiLine(c.hps, &to);
    EXPECT_EQ(c.At(5, 5), 0x405060u);
}

TEST_F(Colors, SystemColourTable) {
    EXPECT_EQ(pm::gpi::QuerySystemColor(SYSCLR_WINDOW), 0xFFFFFF);
    EXPECT_EQ(pm::gpi::QuerySystemColor(SYSCLR_WINDOWTEXT), 0x000000);
    for (LONG i = SYSCLR_FIRST; i <= SYSCLR_LAST; ++i) {
        // A failed query gives -1, so any value from 0 up shows that the index has a colour.
        EXPECT_GE(pm::gpi::QuerySystemColor(i), 0) << i;
    }
    EXPECT_EQ(pm::gpi::QuerySystemColor(SYSCLR_FIRST - 1), -1);
    EXPECT_EQ(pm::gpi::QuerySystemColor(SYSCLR_LAST + 1), -1);
    EXPECT_FALSE(pm::gpi::SetSystemColor(CLR_BLUE, 0));
    ASSERT_TRUE(pm::gpi::SetSystemColor(SYSCLR_BACKGROUND, 0x00AB12));
    EXPECT_EQ(pm::gpi::QuerySystemColor(SYSCLR_BACKGROUND), 0x00AB12);

    MemoryCanvas c;
    RECTL r{0, 0, 1, 1};
    ASSERT_TRUE(WinFillRect(c.hps, &r, SYSCLR_BACKGROUND));
    EXPECT_EQ(c.At(0, 0), 0x00AB12u);
}

TEST_F(Colors, IndexThatNamesNoColour) {
    MemoryCanvas c;
    RECTL r{0, 0, 16, 16};
    // 16 is one past the last logical index, and SYSCLR_FIRST - 1 is one before the first system
    // colour.
    for (LONG bad : {16L, 100L, SYSCLR_FIRST - 1L, -255L}) {
        EXPECT_FALSE(WinFillRect(c.hps, &r, bad)) << bad;
        EXPECT_FALSE(GpiSetColor(c.hps, bad)) << bad;
        EXPECT_FALSE(GpiSetBackColor(c.hps, bad)) << bad;
        EXPECT_FALSE(WinDrawBorder(c.hps, &r, 1, 1, bad, CLR_WHITE, DB_STANDARD)) << bad;
    }
    EXPECT_EQ(c.Pic(), Picture(16, std::string(16, '.'))); // nothing drawn

    // The attributes stay as they were: red lines, a green area over a blue back colour.
    ASSERT_TRUE(GpiSetColor(c.hps, CLR_RED));
    EXPECT_FALSE(GpiSetColor(c.hps, 16));
    EXPECT_EQ(GpiQueryColor(c.hps), CLR_RED);
    AREABUNDLE good{CLR_GREEN, CLR_BLUE, 0, 0, 0, 0, {0, 0}};
    ASSERT_TRUE(GpiSetAttrs(c.hps, PRIM_AREA, ABB_COLOR | ABB_BACK_COLOR, 0, &good));
    // The bundle is taken whole or not at all: the good yellow must not be set when the back
    // colour 99 is refused.
    AREABUNDLE half{CLR_YELLOW, 99, 0, 0, 0, 0, {0, 0}}; // a good colour and a bad one
    EXPECT_FALSE(GpiSetAttrs(c.hps, PRIM_AREA, ABB_COLOR | ABB_BACK_COLOR, 0, &half));
    LINEBUNDLE badLine{-99, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_FALSE(GpiSetAttrs(c.hps, PRIM_LINE, LBB_COLOR, 0, &badLine));

    GpiSetPattern(c.hps, PATSYM_NOSHADE);
    GpiSetBackMix(c.hps, BM_OVERPAINT);
    POINTL a{0, 0}, b{3, 2};
    GpiMove(c.hps, &a);
    // The box runs from (0,0) to (3,2). Its two inner pels show the back colour, so b there means
    // that 99 did not replace blue.
    GpiBox(c.hps, DRO_OUTLINEFILL, &b, 0, 0);
    EXPECT_PICTURE(c.Pic({0, 0, 5, 4}), (Picture{".....", "rrrr.", "rbbr.", "rrrr."}));
}

TEST_F(Colors, MonochromeBitmaps) {
    // With one bit per pel, other colours must become black or white: yellow and 0xCCCCCC go to
    // white, dark blue and 0x808080 to black.
    MemoryCanvas c(8, 1, 1);
    struct {
        LONG color;
        std::uint32_t pel;
    } cases[] = {
        {CLR_TRUE, 0xFFFFFF},   {CLR_FALSE, 0},    {CLR_WHITE, 0xFFFFFF},    {CLR_BLACK, 0},
        {CLR_YELLOW, 0xFFFFFF}, {CLR_DARKBLUE, 0}, {CLR_PALEGRAY, 0xFFFFFF}, {CLR_DARKGRAY, 0},
    };
    for (auto k : cases) {
        RECTL r{0, 0, 1, 1};
        ASSERT_TRUE(WinFillRect(c.hps, &r, k.color));
        EXPECT_EQ(c.At(0, 0), k.pel) << k.color;
    }
}

TEST_F(Colors, SystemColoursFromManyThreads) {
    std::thread writer([] {
        for (ULONG i = 0; i < 2000; ++i) {
            pm::gpi::SetSystemColor(SYSCLR_WINDOW, i);
        }
    });
    MemoryCanvas c(4, 4);
    RECTL r{0, 0, 4, 4};
    for (int i = 0; i < 200; ++i) {
        WinFillRect(c.hps, &r, CLR_BACKGROUND);
        // The value depends on how far the writer has come, so only its 24-bit range is checked.
        EXPECT_LT(pm::gpi::QuerySystemColor(SYSCLR_WINDOW), 0x1000000);
    }
    // Join before the test ends: destroying a joinable std::thread terminates the program, and
    // TearDown would reset the colours while the writer still sets them.
    writer.join();
}

} // namespace
