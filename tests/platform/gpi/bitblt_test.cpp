// GpiBitBlt between memory bitmaps: three and four points, clipping on both
// sides, one bitmap as source and target, monochrome conversions.
#include "tests/platform/gpi/fixture.h"

namespace {

using gpitest::MemoryCanvas;
using gpitest::Picture;

void Fill(HPS hps, RECTL r, LONG color) {
    WinFillRect(hps, &r, color);
}

// Red, with a blue block at x 2..4, y 2..3 and a green pel at (7, 7).
void PaintSource(MemoryCanvas& src) {
    src.Clear(CLR_RED);
    Fill(src.hps, {2, 2, 5, 4}, CLR_BLUE);
    Fill(src.hps, {7, 7, 8, 8}, CLR_GREEN);
}

LONG Blt(MemoryCanvas& dst, MemoryCanvas& src, std::vector<POINTL> pts) {
    return GpiBitBlt(dst.hps, src.hps, static_cast<LONG>(pts.size()), pts.data(), ROP_SRCCOPY,
                     BBO_IGNORE);
}

TEST(BitBlt, ThreePoints) {
    MemoryCanvas src(8, 8), dst(8, 8);
    PaintSource(src);
    // Target x 1..3, y 1..2 from source x 2..4, y 2..3.
    ASSERT_EQ(Blt(dst, src, {{1, 1}, {4, 3}, {2, 2}}), GPI_OK);
    EXPECT_PICTURE(dst.Pic(), (Picture{"........", "........", "........", "........", "........",
                                       ".bbb....", ".bbb....", "........"}));
}

TEST(BitBlt, FourPoints) {
    MemoryCanvas src(8, 8), dst(8, 8);
    PaintSource(src);
    ASSERT_EQ(Blt(dst, src, {{4, 4}, {8, 8}, {4, 4}, {8, 8}}), GPI_OK);
    EXPECT_PICTURE(dst.Pic(), (Picture{"....rrrg", "....rrrr", "....rrrr", "....rrrr", "........",
                                       "........", "........", "........"}));
    // A source of another size is refused: we do not stretch.
    MemoryCanvas other(8, 8);
    EXPECT_EQ(Blt(other, src, {{0, 0}, {4, 4}, {0, 0}, {8, 8}}), GPI_ERROR);
    EXPECT_EQ(other.Pic(), Picture(8, "........"));
}

TEST(BitBlt, ClippedOnBothSides) {
    struct {
        std::vector<POINTL> pts;
        Picture expected;
    } cases[] = {
        // The source runs off its top right: only (6..7, 6..7) exist.
        {{{0, 0}, {4, 4}, {6, 6}},
         {"........", "........", "........", "........", "........", "........", "rg......",
          "rr......"}},
        // The source starts below and left of its buffer.
        {{{2, 2}, {6, 6}, {-2, -2}},
         {"........", "........", "....rr..", "....rr..", "........", "........", "........",
          "........"}},
        // The target runs off its top right.
        {{{5, 5}, {12, 12}, {1, 1}},
         {".....rbb", ".....rbb", ".....rrr", "........", "........", "........", "........",
          "........"}},
    };
    for (auto& k : cases) {
        MemoryCanvas src(8, 8), dst(8, 8);
        PaintSource(src);
        ASSERT_EQ(Blt(dst, src, k.pts), GPI_OK);
        EXPECT_PICTURE(dst.Pic(), k.expected);
    }
}

TEST(BitBlt, WithinOneBitmap) {
    // Shifted by one pel right and up: every pel comes from the picture as it
    // was, never from pels the copy has just written.
    MemoryCanvas c(6, 4);
    Fill(c.hps, {0, 0, 1, 4}, CLR_BLUE);
    Fill(c.hps, {0, 0, 6, 1}, CLR_RED);
    Fill(c.hps, {2, 2, 3, 3}, CLR_BLACK);
    ASSERT_EQ(GpiBitBlt(c.hps, c.hps, 3, std::vector<POINTL>{{1, 1}, {6, 4}, {0, 0}}.data(),
                        ROP_SRCCOPY, BBO_IGNORE),
              GPI_OK);
    EXPECT_PICTURE(c.Pic(), (Picture{"bb.#..", "bb....", "brrrrr", "rrrrrr"}));
    // And back down to the left.
    ASSERT_EQ(GpiBitBlt(c.hps, c.hps, 3, std::vector<POINTL>{{0, 0}, {5, 3}, {1, 1}}.data(),
                        ROP_SRCCOPY, BBO_IGNORE),
              GPI_OK);
    EXPECT_PICTURE(c.Pic(), (Picture{"bb.#..", "b.#...", "b....r", "rrrrrr"}));
}

TEST(BitBlt, MonochromeConversions) {
    MemoryCanvas colour(4, 1), mono(4, 1, 1);
    Fill(colour.hps, {0, 0, 1, 1}, CLR_YELLOW);
    Fill(colour.hps, {1, 0, 2, 1}, CLR_DARKBLUE);
    Fill(colour.hps, {2, 0, 3, 1}, CLR_WHITE);
    Fill(colour.hps, {3, 0, 4, 1}, CLR_BLACK);
    ASSERT_EQ(Blt(mono, colour, {{0, 0}, {4, 1}, {0, 0}}), GPI_OK);
    EXPECT_PICTURE(mono.Pic(), (Picture{".#.#"})); // set bits are stored white

    MemoryCanvas back(4, 1);
    back.Clear(CLR_RED);
    ASSERT_EQ(Blt(back, mono, {{0, 0}, {4, 1}, {0, 0}}), GPI_OK);
    EXPECT_PICTURE(back.Pic(), (Picture{".#.#"}));
}

TEST(BitBlt, Refusals) {
    MemoryCanvas src(4, 4), dst(4, 4);
    PaintSource(src);
    std::vector<POINTL> pts{{0, 0}, {4, 4}, {0, 0}};
    EXPECT_EQ(GpiBitBlt(dst.hps, src.hps, 3, pts.data(), 0x0033, BBO_IGNORE), GPI_ERROR);
    EXPECT_EQ(GpiBitBlt(dst.hps, src.hps, 2, pts.data(), ROP_SRCCOPY, BBO_IGNORE), GPI_ERROR);
    EXPECT_EQ(GpiBitBlt(dst.hps, src.hps, 3, nullptr, ROP_SRCCOPY, BBO_IGNORE), GPI_ERROR);
    EXPECT_EQ(GpiBitBlt(dst.hps, src.hps, 3, pts.data(), ROP_SRCCOPY, 7), GPI_ERROR);
    EXPECT_EQ(GpiBitBlt(0, src.hps, 3, pts.data(), ROP_SRCCOPY, BBO_IGNORE), GPI_ERROR);
    EXPECT_EQ(GpiBitBlt(dst.hps, 0, 3, pts.data(), ROP_SRCCOPY, BBO_IGNORE), GPI_ERROR);
    std::vector<POINTL> empty{{3, 3}, {1, 1}, {0, 0}};
    EXPECT_EQ(GpiBitBlt(dst.hps, src.hps, 3, empty.data(), ROP_SRCCOPY, BBO_OR), GPI_OK);
    EXPECT_EQ(dst.Pic(), Picture(4, "...."));
}

} // namespace
