// WinFillRect, WinInvertRect, WinDrawBorder and WinDrawBitmap.
#include "tests/platform/gpi/fixture.h"

namespace {

using gpitest::MemoryCanvas;
using gpitest::Picture;

TEST(WinFillRect, Extent) {
    MemoryCanvas c(8, 6);
    RECTL r{2, 3, 6, 5}; // x 2..5, y 3..4
    ASSERT_TRUE(WinFillRect(c.hps, &r, CLR_BLACK));
    // Pictures list the top row first, so y 4 and y 3 are the second and third strings. The right
    // and top edges of the rectangle are not filled.
    EXPECT_PICTURE(
        c.Pic(), (Picture{"........", "..####..", "..####..", "........", "........", "........"}));
    MemoryCanvas d(8, 6);
    // No width, swapped corners and a place wholly off the bitmap all succeed and draw nothing.
    // The picture after the huge rectangle confirms it, as only that one's columns 0..2 are black.
    for (RECTL empty : {RECTL{2, 3, 2, 5}, RECTL{6, 5, 2, 3}, RECTL{20, 20, 30, 30}}) {
        EXPECT_TRUE(WinFillRect(d.hps, &empty, CLR_BLACK));
    }
    RECTL huge{-1000000, -5, 3, 1000000};
    EXPECT_TRUE(WinFillRect(d.hps, &huge, CLR_BLACK));
    EXPECT_PICTURE(
        d.Pic(), (Picture{"###.....", "###.....", "###.....", "###.....", "###.....", "###....."}));
    EXPECT_FALSE(WinFillRect(d.hps, nullptr, CLR_BLACK));
}

TEST(WinInvertRect, InvertsExactlyTheRectangle) {
    MemoryCanvas c(6, 3);
    RECTL left{0, 0, 3, 3};
    WinFillRect(c.hps, &left, CLR_BLUE);
    RECTL r{1, 1, 5, 2};
    ASSERT_TRUE(WinInvertRect(c.hps, &r));
    // The rectangle covers x 1..4 on row 1: two blue pels turn yellow and two white ones black.
    // Inverting again restores them, which callers can use to remove a highlight.
    EXPECT_PICTURE(c.Pic(), (Picture{"bbb...", "byy##.", "bbb..."})); // blue becomes yellow
    WinInvertRect(c.hps, &r);
    EXPECT_PICTURE(c.Pic(), (Picture{"bbb...", "bbb...", "bbb..."}));
}

TEST(WinDrawBorder, FrameAndInterior) {
    struct {
        LONG cx, cy;
        ULONG flags;
        Picture expected;
    } cases[] = {
        {1, 1, DB_STANDARD | DB_INTERIOR, {"######", "#....#", "#....#", "#....#", "######"}},
        {2, 1, DB_STANDARD, {"######", "##rr##", "##rr##", "##rr##", "######"}},
        {1, 2, DB_PATCOPY | DB_INTERIOR, {"######", "######", "#....#", "######", "######"}},
        {4, 1, DB_INTERIOR, {"######", "######", "######", "######", "######"}},
        {0, 0, DB_INTERIOR, {"......", "......", "......", "......", "......"}},
    };
    for (auto& k : cases) {
        MemoryCanvas c(6, 5);
        // Red shows what the call left alone: without DB_INTERIOR the inside stays red, with it
        // the inside is white. The width cx applies to the left and right sides and cy to the
        // bottom and top. Sides of 4 on a width of 6 overlap and cover everything, and widths of 0
        // leave only the interior.
        c.Clear(CLR_RED);
        RECTL r{0, 0, 6, 5};
        ASSERT_TRUE(WinDrawBorder(c.hps, &r, k.cx, k.cy, CLR_BLACK, CLR_WHITE, k.flags));
        EXPECT_PICTURE(c.Pic(), k.expected) << k.cx << "," << k.cy;
    }
    MemoryCanvas c(6, 5);
    RECTL r{0, 0, 6, 5};
    EXPECT_FALSE(WinDrawBorder(c.hps, &r, 1, 1, CLR_BLACK, CLR_WHITE, 0x0001));
    EXPECT_FALSE(WinDrawBorder(c.hps, &r, -1, 1, CLR_BLACK, CLR_WHITE, DB_STANDARD));
    EXPECT_FALSE(WinDrawBorder(c.hps, nullptr, 1, 1, CLR_BLACK, CLR_WHITE, DB_STANDARD));
}

class DrawBitmap : public ::testing::Test {
  protected:
    // Rows are stored bottom first and padded to four bytes, the leftmost pel in the highest bit:
    // 0x40 is 0100, giving ".X.", and 0xA0 is 1010, giving "X.X". The canvas c is a member, so its
    // presentation space exists before this runs and until after TearDown.
    void SetUp() override {
        // A 3 x 2 monochrome bitmap, set bits X:  top "X.X", bottom ".X."
        const BYTE bits[] = {0x40, 0, 0, 0, 0xA0, 0, 0, 0};
        BITMAPINFOHEADER h{12, 3, 2, 1, 1};
        mono = GpiCreateBitmap(c.hps, &h, CBM_INIT, const_cast<BYTE*>(bits), nullptr);
        ASSERT_NE(mono, 0u);
    }
    void TearDown() override { GpiDeleteBitmap(mono); }

    MemoryCanvas c{6, 4};
    HBITMAP mono = 0;
};

TEST_F(DrawBitmap, MonochromeInTwoColours) {
    c.Clear(CLR_RED);
    POINTL at{1, 1};
    // Set bits take the first colour and clear bits the second; the point is where the bitmap's
    // lower left corner goes.
    ASSERT_TRUE(WinDrawBitmap(c.hps, mono, nullptr, &at, CLR_BLUE, CLR_YELLOW, DBM_NORMAL));
    EXPECT_PICTURE(c.Pic(), (Picture{"rrrrrr", "rbybrr", "rybyrr", "rrrrrr"}));
    // The window text and window colours, as the focus arrow is drawn.
    ASSERT_TRUE(
        WinDrawBitmap(c.hps, mono, nullptr, &at, SYSCLR_WINDOWTEXT, SYSCLR_WINDOW, DBM_NORMAL));
    EXPECT_PICTURE(c.Pic(), (Picture{"rrrrrr", "r#.#rr", "r.#.rr", "rrrrrr"}));
}

TEST_F(DrawBitmap, PartOfTheBitmapAndClipping) {
    c.Clear(CLR_RED);
    RECTL part{1, 0, 5, 2}; // columns 1..2 of the bitmap; 3..4 are not in it
    POINTL at{0, 2};
    // The target shows bitmap columns 1..2 at x 0..1. Columns 3..4 have no source pels, so the red
    // at x 2..3 stays.
    ASSERT_TRUE(WinDrawBitmap(c.hps, mono, &part, &at, CLR_BLACK, CLR_WHITE, DBM_NORMAL));
    EXPECT_PICTURE(c.Pic(), (Picture{".#rrrr", "#.rrrr", "rrrrrr", "rrrrrr"}));
    POINTL corner{4, -1}; // runs off the right and the bottom
    // The bottom row falls on y -1 and is lost. The top row "X.X" lands on y 0 with only its first
    // two pels on the canvas.
    ASSERT_TRUE(WinDrawBitmap(c.hps, mono, nullptr, &corner, CLR_BLACK, CLR_WHITE, DBM_NORMAL));
    EXPECT_PICTURE(c.Pic(), (Picture{".#rrrr", "#.rrrr", "rrrrrr", "rrrr#."}));
}

TEST_F(DrawBitmap, ColourBitmapsAreCopied) {
    MemoryCanvas src(2, 1);
    RECTL one{0, 0, 1, 1};
    WinFillRect(src.hps, &one, CLR_GREEN);
    GpiSetBitmap(src.hps, 0); // a bitmap need not be selected to be drawn
    POINTL at{2, 2};
    // Both colours are black, so the green pel and the white one beside it can only come from the
    // bitmap itself.
    ASSERT_TRUE(WinDrawBitmap(c.hps, src.hbm, nullptr, &at, CLR_BLACK, CLR_BLACK, DBM_NORMAL));
    EXPECT_PICTURE(c.Pic(), (Picture{"......", "..g...", "......", "......"}));
    GpiSetBitmap(src.hps, src.hbm);

    EXPECT_FALSE(WinDrawBitmap(c.hps, mono, nullptr, &at, CLR_BLACK, CLR_WHITE, 0x0002));
    EXPECT_FALSE(WinDrawBitmap(c.hps, mono, nullptr, &at, 77, CLR_WHITE, DBM_NORMAL));
    EXPECT_FALSE(WinDrawBitmap(c.hps, 0, nullptr, &at, CLR_BLACK, CLR_WHITE, DBM_NORMAL));
    EXPECT_FALSE(WinDrawBitmap(c.hps, mono, nullptr, nullptr, CLR_BLACK, CLR_WHITE, DBM_NORMAL));
}

} // namespace
