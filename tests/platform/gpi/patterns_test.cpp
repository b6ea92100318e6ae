// Area patterns: 8 x 8 bits aligned to device (0, 0); set bits in the area
// colour, clear bits in the area background colour with BM_OVERPAINT, left
// alone with BM_LEAVEALONE.
#include "tests/platform/gpi/fixture.h"

namespace {

using gpitest::MemoryCanvas;
using gpitest::Picture;

// Black set bits over white clear bits, in an 8 x 8 box at device (0, 0).
Picture PatternPicture(LONG symbol, pm::Rect box = {0, 0, 7, 7}) {
    MemoryCanvas c(8, 8);
    c.Clear(CLR_RED);
    GpiSetColor(c.hps, CLR_BLACK);
    GpiSetBackColor(c.hps, CLR_WHITE);
    GpiSetBackMix(c.hps, BM_OVERPAINT);
    EXPECT_TRUE(GpiSetPattern(c.hps, symbol));
    POINTL from{box.x0, box.y0}, to{box.x1, box.y1};
    GpiMove(c.hps, &from);
    GpiBox(c.hps, DRO_FILL, &to, 0, 0);
    return c.Pic();
}

TEST(Patterns, OurBitsForEachSymbol) {
    struct {
        LONG symbol;
        Picture bits; // top row first: device rows 7 down to 0
    } cases[] = {
        {PATSYM_SOLID, Picture(8, "########")},
        {PATSYM_DEFAULT, Picture(8, "########")},
        {PATSYM_NOSHADE, Picture(8, "........")},
        {PATSYM_VERT, Picture(8, "#...#...")},
        {PATSYM_HORIZ,
         {"........", "........", "........", "########", "........", "........", "........",
          "########"}},
        {PATSYM_DIAG1,
         {"...#...#", "..#...#.", ".#...#..", "#...#...", "...#...#", "..#...#.", ".#...#..",
          "#...#..."}},
        {PATSYM_DIAG2,
         {"#......#", "......##", ".....##.", "....##..", "...##...", "..##....", ".##.....",
          "##......"}},
        {PATSYM_DIAG3,
         {".#...#..", "..#...#.", "...#...#", "#...#...", ".#...#..", "..#...#.", "...#...#",
          "#...#..."}},
        {PATSYM_DIAG4,
         {".##.....", "..##....", "...##...", "....##..", ".....##.", "......##", "#......#",
          "##......"}},
        {PATSYM_HALFTONE,
         {".#.#.#.#", "#.#.#.#.", ".#.#.#.#", "#.#.#.#.", ".#.#.#.#", "#.#.#.#.", ".#.#.#.#",
          "#.#.#.#."}},
    };
    for (auto& k : cases) {
        EXPECT_PICTURE(PatternPicture(k.symbol), k.bits) << "symbol " << k.symbol;
    }
}

TEST(Patterns, AlignedToTheDeviceOrigin) {
    // A box that starts inside the tile shows the tile's own bits there.
    const Picture whole = PatternPicture(PATSYM_DIAG2);
    const Picture part = PatternPicture(PATSYM_DIAG2, {3, 2, 6, 5});
    for (int row = 0; row < 8; ++row) {
        const int y = 7 - row;
        for (int x = 0; x < 8; ++x) {
            const bool inside = x >= 3 && x <= 6 && y >= 2 && y <= 5;
            EXPECT_EQ(part[row][x], inside ? whole[row][x] : 'r') << x << "," << y;
        }
    }
}

TEST(Patterns, BackgroundMix) {
    struct {
        LONG mix;
        LONG symbol;
        Picture expected;
    } cases[] = {
        {BM_OVERPAINT, PATSYM_VERT, {"#...#...", "#...#..."}},
        {BM_LEAVEALONE, PATSYM_VERT, {"#rrr#rrr", "#rrr#rrr"}},
        {BM_DEFAULT, PATSYM_VERT, {"#rrr#rrr", "#rrr#rrr"}}, // BM_DEFAULT leaves alone
        {BM_OVERPAINT, PATSYM_NOSHADE, {"........", "........"}},
        {BM_LEAVEALONE, PATSYM_NOSHADE, {"rrrrrrrr", "rrrrrrrr"}},
    };
    for (auto& k : cases) {
        MemoryCanvas c(8, 2);
        c.Clear(CLR_RED);
        GpiSetColor(c.hps, CLR_BLACK);
        GpiSetBackColor(c.hps, CLR_WHITE);
        ASSERT_TRUE(GpiSetBackMix(c.hps, k.mix));
        GpiSetPattern(c.hps, k.symbol);
        POINTL from{0, 0}, to{7, 1};
        GpiMove(c.hps, &from);
        GpiBox(c.hps, DRO_FILL, &to, 0, 0);
        EXPECT_PICTURE(c.Pic(), k.expected) << "mix " << k.mix << " symbol " << k.symbol;
    }
}

// The program hands over its body record: colour and background colour are
// its first two LONGs, and nothing past them is read with that mask.
TEST(Patterns, AreaBundleFromARecordOfTheCaller) {
    struct Body {
        LONG lColor;
        LONG lBackColor;
        USHORT idShape;
    };
    Body body{CLR_BLUE, CLR_YELLOW, 52};
    MemoryCanvas c(8, 1);
    GpiSetBackMix(c.hps, BM_OVERPAINT);
    GpiSetPattern(c.hps, PATSYM_VERT);
    ASSERT_TRUE(GpiSetAttrs(c.hps, PRIM_AREA, ABB_COLOR | ABB_BACK_COLOR, 0, &body));
    POINTL from{0, 0}, to{7, 0};
    GpiMove(c.hps, &from);
    GpiBox(c.hps, DRO_FILL, &to, 0, 0);
    EXPECT_PICTURE(c.Pic(), (Picture{"byyybyyy"}));
}

TEST(Patterns, SetAttrsSymbolMixAndDefaults) {
    MemoryCanvas c(8, 1);
    c.Clear(CLR_RED);
    AREABUNDLE a{CLR_BLACK, CLR_WHITE, FM_OVERPAINT, BM_OVERPAINT, 0, PATSYM_HALFTONE, {0, 0}};
    ASSERT_TRUE(GpiSetAttrs(
        c.hps, PRIM_AREA,
        ABB_COLOR | ABB_BACK_COLOR | ABB_MIX_MODE | ABB_BACK_MIX_MODE | ABB_SYMBOL, 0, &a));
    POINTL from{0, 0}, to{7, 0};
    GpiMove(c.hps, &from);
    GpiBox(c.hps, DRO_FILL, &to, 0, 0);
    EXPECT_PICTURE(c.Pic(), (Picture{"#.#.#.#."}));
    // The default mask puts the pattern back to solid, whatever the bundle says.
    ASSERT_TRUE(GpiSetAttrs(c.hps, PRIM_AREA, ABB_SYMBOL, ABB_SYMBOL, &a));
    GpiBox(c.hps, DRO_FILL, &to, 0, 0);
    EXPECT_PICTURE(c.Pic(), (Picture{"########"}));

    // Refused values change nothing.
    AREABUNDLE bad = a;
    bad.usSymbol = 3;
    EXPECT_FALSE(GpiSetAttrs(c.hps, PRIM_AREA, ABB_SYMBOL | ABB_COLOR, 0, &bad));
    bad = a;
    bad.usBackMixMode = 7;
    EXPECT_FALSE(GpiSetAttrs(c.hps, PRIM_AREA, ABB_BACK_MIX_MODE, 0, &bad));
    EXPECT_FALSE(GpiSetAttrs(c.hps, PRIM_AREA, 0x0010, 0, &a)); // no such attribute of ours
    EXPECT_FALSE(GpiSetAttrs(c.hps, PRIM_CHAR, 1, 0, &a));
    EXPECT_FALSE(GpiSetAttrs(c.hps, PRIM_AREA, ABB_COLOR, 0, nullptr));
    EXPECT_FALSE(GpiSetPattern(c.hps, 1));
    EXPECT_FALSE(GpiSetPattern(c.hps, 18));
    EXPECT_FALSE(GpiSetBackMix(c.hps, 1));
    GpiBox(c.hps, DRO_FILL, &to, 0, 0);
    EXPECT_PICTURE(c.Pic(), (Picture{"########"}));
}

} // namespace
