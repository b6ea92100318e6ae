// GpiBox: both corners included; the outline is the filled set's pels with a
// 4-neighbour outside it; rounding values are the full axes of the corners.
#include "tests/platform/gpi/fixture.h"

namespace {

using gpitest::MemoryCanvas;
using gpitest::Picture;

// Black lines, a solid red area.
void Prepare(HPS hps) {
    // The order matters: GpiSetColor sets the colour of every primitive, lines included, so the
    // black line colour has to come after it. LBB_COLOR makes GpiSetAttrs take the colour alone
    // from the bundle and ignore its other fields.
    GpiSetColor(hps, CLR_RED);
    LINEBUNDLE line{CLR_BLACK, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    GpiSetAttrs(hps, PRIM_LINE, LBB_COLOR, 0, &line);
}

// The box runs from the current position to the opposite corner, hence the move first. A refused
// box fails the test here, so the cases that expect GPI_ERROR call GpiBox directly.
void Box(HPS hps, POINTL from, POINTL to, LONG control, LONG h = 0, LONG v = 0) {
    GpiMove(hps, &from);
    EXPECT_EQ(GpiBox(hps, control, &to, h, v), GPI_OK);
}

TEST(Box, CornersIncludedEitherWay) {
    // Rows are listed from the top while y counts up from the bottom: in six rows, y 4 is the
    // second row and y 1 the fifth. Corners (2, 1) and (7, 4) thus give 6 x 4 pels, both ends
    // included.
    const Picture expected{
        "..........", "..######..", "..#rrrr#..", "..#rrrr#..", "..######..", "..........",
    };
    // The same box from its lower left, its upper right and its upper left corner.
    for (auto [from, to] :
         {std::pair<POINTL, POINTL>{{2, 1}, {7, 4}}, {{7, 4}, {2, 1}}, {{2, 4}, {7, 1}}}) {
        MemoryCanvas c(10, 6);
        Prepare(c.hps);
        Box(c.hps, from, to, DRO_OUTLINEFILL);
        EXPECT_PICTURE(c.Pic(), expected);
        POINTL cur{};
        GpiQueryCurrentPosition(c.hps, &cur);
        EXPECT_EQ(cur.x, from.x); // GpiBox leaves the current position
        EXPECT_EQ(cur.y, from.y);
    }
}

TEST(Box, FillOutlineAndBoth) {
    struct {
        LONG control;
        Picture expected;
    } cases[] = {
        {DRO_FILL, {"......", ".rrrr.", ".rrrr.", ".rrrr.", "......"}},
        {DRO_OUTLINE, {"......", ".####.", ".#..#.", ".####.", "......"}},
        {DRO_OUTLINEFILL, {"......", ".####.", ".#rr#.", ".####.", "......"}},
    };
    for (auto& k : cases) {
        MemoryCanvas c(6, 5);
        Prepare(c.hps);
        Box(c.hps, {1, 1}, {4, 3}, k.control);
        EXPECT_PICTURE(c.Pic(), k.expected);
    }
    MemoryCanvas c(6, 5);
    POINTL to{4, 3};
    // A control that asks for neither fill nor outline is an error, as is a missing corner point.
    EXPECT_EQ(GpiBox(c.hps, 0, &to, 0, 0), GPI_ERROR);
    EXPECT_EQ(GpiBox(c.hps, DRO_FILL, nullptr, 0, 0), GPI_ERROR);
}

// Rounding equal to the box's size: the ellipse inscribed in its 16 x 16 pels.
TEST(Box, InscribedEllipse) {
    MemoryCanvas c;
    Prepare(c.hps);
    // Rounding is measured like the corners, as a difference: 15 spans the 16 pels from 0 to 15.
    Box(c.hps, {0, 0}, {15, 15}, DRO_OUTLINEFILL, 15, 15);
    const Picture circle{
        ".....######.....", "...##rrrrrr##...", "..#rrrrrrrrrr#..", ".#rrrrrrrrrrrr#.",
        ".#rrrrrrrrrrrr#.", "#rrrrrrrrrrrrrr#", "#rrrrrrrrrrrrrr#", "#rrrrrrrrrrrrrr#",
        "#rrrrrrrrrrrrrr#", "#rrrrrrrrrrrrrr#", "#rrrrrrrrrrrrrr#", ".#rrrrrrrrrrrr#.",
        ".#rrrrrrrrrrrr#.", "..#rrrrrrrrrr#..", "...##rrrrrr##...", ".....######.....",
    };
    EXPECT_PICTURE(c.Pic(), circle);
    // Larger values are the same ellipse.
    MemoryCanvas d;
    Prepare(d.hps);
    // Each value is limited to the box on its own, so 1000 and 99 both come down to 15.
    Box(d.hps, {0, 0}, {15, 15}, DRO_OUTLINEFILL, 1000, 99);
    EXPECT_PICTURE(d.Pic(), circle);
}

TEST(Box, EllipseOfAWideBox) {
    MemoryCanvas c(12, 6);
    Prepare(c.hps);
    Box(c.hps, {0, 0}, {11, 5}, DRO_OUTLINE, 11, 5);
    EXPECT_PICTURE(c.Pic(), (Picture{
                                "...######...",
                                ".##......##.",
                                "#..........#",
                                "#..........#",
                                ".##......##.",
                                "...######...",
                            }));
}

TEST(Box, RoundedCorners) {
    MemoryCanvas c(12, 8);
    Prepare(c.hps);
    // Full axes of 4 mean a radius of about 2, which at this size takes away just the four corner
    // pels, such as (1, 1) and (10, 6).
    Box(c.hps, {1, 1}, {10, 6}, DRO_OUTLINE, 4, 4);
    EXPECT_PICTURE(c.Pic(), (Picture{
                                "............",
                                "..########..",
                                ".#........#.",
                                ".#........#.",
                                ".#........#.",
                                ".#........#.",
                                "..########..",
                                "............",
                            }));
    // A zero in either value gives square corners.
    for (auto [h, v] : {std::pair{4, 0}, std::pair{0, 4}, std::pair{0, 0}}) {
        MemoryCanvas s(12, 8);
        Prepare(s.hps);
        Box(s.hps, {1, 1}, {10, 6}, DRO_OUTLINE, h, v);
        // 0 is black, the line colour: the corner pel is drawn, so the corner is square.
        EXPECT_EQ(s.At(1, 1), 0u) << h << "," << v;
        EXPECT_EQ(s.At(10, 6), 0u) << h << "," << v;
    }
}

TEST(Box, SmallBoxes) {
    // In boxes this small each pel has a neighbour outside the box, so all of it is outline and no
    // red shows, although fill is asked for as well.
    struct {
        POINTL to;
        LONG round;
        Picture expected;
    } cases[] = {
        {{0, 0}, 0, {"..", "#."}},          // one pel
        {{0, 0}, 5, {"..", "#."}},          // one pel, rounded
        {{1, 1}, 1, {"...", "##.", "##."}}, // the 2 x 2 ellipse keeps its four pels
        {{2, 0}, 2, {"...", "###"}},        // a line of three
    };
    for (auto& k : cases) {
        // The canvas takes its size from the expected picture, so a new case needs rows of equal
        // length.
        MemoryCanvas c(static_cast<int>(k.expected[0].size()), static_cast<int>(k.expected.size()));
        Prepare(c.hps);
        Box(c.hps, {0, 0}, k.to, DRO_OUTLINEFILL, k.round, k.round);
        EXPECT_PICTURE(c.Pic(), k.expected);
    }
}

TEST(Box, NotInsideAPath) {
    MemoryCanvas c;
    // The path stays open, and that alone makes the otherwise valid box below fail.
    GpiBeginPath(c.hps, 1);
    POINTL to{4, 4};
    EXPECT_EQ(GpiBox(c.hps, DRO_FILL, &to, 0, 0), GPI_ERROR);
}

// The arrow the shape dialog draws into a monochrome bitmap: set bits where
// the arrow is, pointing down, 9 x 12 pels for a 7-pel average character
// and a 12-pel em.
TEST(Box, FocusArrowBitmap) {
    // Always odd, so that the arrow has a middle column: 7 + 1 + 1 = 9, and a width of 8 would
    // give 9 too. The height is rounded up to even, and 12 stays 12.
    const int cx = 7 + 7 % 2 + 1;
    const int cy = 12 + 12 % 2;
    MemoryCanvas c(cx, cy, 1, PU_PELS, {cx, cy});
    // A RECTL leaves out its right and top edges, so this covers the whole bitmap, unlike GpiBox,
    // whose far corner is drawn.
    RECTL all{0, 0, cx, cy};
    WinFillRect(c.hps, &all, CLR_FALSE);
    GpiSetColor(c.hps, CLR_TRUE);
    const int h = cx / 2;
    int k = 0;
    // The head, from its tip up: row i is 2 * i + 1 pels wide around column h = 4. Here 2 * i <= 9
    // ends the loop before cy / 2 = 6 does, so i runs from 0 to 4, the last row spans x 0 to 8,
    // and k is left at 5.
    for (int i = 0; i < cy / 2 && 2 * i <= cx; ++i, ++k) {
        POINTL a{h - i, i}, b{h + i, i};
        GpiMove(c.hps, &a);
        GpiLine(c.hps, &b);
    }
    // The shaft starts on the head's widest row, k - 1 = 4, so no gap can open between them. Its
    // corners are (3, 4) and (6, 12): four columns, both ends included, with row 12 falling
    // outside the bitmap.
    POINTL shaft{cx / 3, k - 1}, top{2 * (cx / 3), cy};
    GpiMove(c.hps, &shaft);
    GpiBox(c.hps, DRO_FILL, &top, 0, 0);
    Picture p = c.Pic();
    for (std::string& row : p) {
        for (char& ch : row) {
            // Swapped so that the picture below shows the arrow itself as X.
            ch = ch == '.' ? 'X' : '.'; // set bits are white
        }
    }
    EXPECT_PICTURE(p, (Picture{
                          "...XXXX..",
                          "...XXXX..",
                          "...XXXX..",
                          "...XXXX..",
                          "...XXXX..",
                          "...XXXX..",
                          "...XXXX..",
                          "XXXXXXXXX",
                          ".XXXXXXX.",
                          "..XXXXX..",
                          "...XXX...",
                          "....X....",
                      }));
}

} // namespace
