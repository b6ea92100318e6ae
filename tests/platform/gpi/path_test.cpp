// Paths: the pels whose centres lie inside, alternate or winding; a centre on
// an edge is inside when the inside lies to its right or, on a horizontal
// edge, above it.
#include "tests/platform/gpi/fixture.h"

namespace {

using gpitest::MemoryCanvas;
using gpitest::Picture;

// Fills paths on memory bitmaps and compares the pels with pictures, with a coordinate rule or
// with a second canvas. A path is recorded between GpiBeginPath and GpiEndPath, starting from the
// current position, and GpiFillPath then consumes it, so each fill needs a path of its own.
// FillPolygon wraps that sequence for the plain shapes; the later tests spell it out because they
// set attributes, change transforms or break the order on purpose. A failed ASSERT inside
// FillPolygon leaves only the helper, and the calling test goes on to its picture.
void FillPolygon(HPS hps, std::initializer_list<POINTL> pts, LONG rule = FPATH_ALTERNATE) {
    std::vector<POINTL> v(pts);
    GpiMove(hps, &v[0]);
    ASSERT_TRUE(GpiBeginPath(hps, 1));
    GpiPolyLine(hps, static_cast<LONG>(v.size()), v.data());
    ASSERT_TRUE(GpiEndPath(hps));
    ASSERT_EQ(GpiFillPath(hps, 1, rule), GPI_OK);
}

TEST(Path, SquareCoversItsLeftAndBottomEdges) {
    MemoryCanvas c(8, 8);
    GpiSetColor(c.hps, CLR_BLACK);
    // Pel centres sit at whole coordinates, so the edges at 2 are taken and those at 6 are not: x
    // and y both run 2..5, sixteen pels.
    FillPolygon(c.hps, {{2, 2}, {6, 2}, {6, 6}, {2, 6}, {2, 2}});
    EXPECT_PICTURE(c.Pic(), (Picture{
                                "........",
                                "........",
                                "..####..",
                                "..####..",
                                "..####..",
                                "..####..",
                                "........",
                                "........",
                            }));
}

TEST(Path, CentresOnSlantedEdges) {
    // The hypotenuse runs through the centres (0,8) ... (8,0). As a right
    // edge it leaves them out; as a left edge it takes them.
    MemoryCanvas right(9, 9);
    GpiSetColor(right.hps, CLR_BLACK);
    // Three points with no return to the first: the fill closes the figure itself.
    FillPolygon(right.hps, {{0, 0}, {8, 0}, {0, 8}});
    MemoryCanvas left(9, 9);
    GpiSetColor(left.hps, CLR_BLACK);
    FillPolygon(left.hps, {{8, 0}, {8, 8}, {0, 8}});
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 9; ++x) {
            // (3,5) sums to 8 and so lies on the hypotenuse: white in right, black in left. Two
            // shapes sharing an edge thus neither overlap nor leave a gap. The x < 8 below drops
            // the left triangle's own upright edge, which is a right edge.
            const bool underDiagonal = x + y < 8;
            EXPECT_EQ(right.At(x, y) == 0, underDiagonal) << x << "," << y;
            EXPECT_EQ(left.At(x, y) == 0, !underDiagonal && x < 8) << x << "," << y;
        }
    }
}

// A pentagram: the alternate rule leaves the centre pentagon empty, the
// winding rule fills it.
TEST(Path, SelfIntersectingStar) {
    // At y = 6 the outline crosses at x = 5, 5.8, 10.2 and 11. The alternate rule fills 5 to 5.8
    // and 10.2 to 11, which holds only the centre 5, since 11 is on a right edge. The winding
    // counts between the crossings are 1, 2 and 1, none of them zero, so the winding rule takes
    // 5..10.
    const std::initializer_list<POINTL> star = {{8, 15}, {3, 0},  {15, 10},
                                                {1, 10}, {13, 0}, {8, 15}};
    MemoryCanvas alt;
    GpiSetColor(alt.hps, CLR_BLACK);
    FillPolygon(alt.hps, star, FPATH_ALTERNATE);
    EXPECT_PICTURE(alt.Pic(), (Picture{
                                  "................",
                                  "........#.......",
                                  "........#.......",
                                  ".......##.......",
                                  ".......###......",
                                  ".......###......",
                                  "...###....####..",
                                  "....##.....##...",
                                  ".....#.....#....",
                                  ".....#..........",
                                  ".....##..###....",
                                  ".....###.###....",
                                  "....###...##....",
                                  "....##.....##...",
                                  "....#.......#...",
                                  "................",
                              }));
    MemoryCanvas wind;
    GpiSetColor(wind.hps, CLR_BLACK);
    FillPolygon(wind.hps, star, FPATH_WINDING);
    EXPECT_PICTURE(wind.Pic(), (Picture{
                                   "................",
                                   "........#.......",
                                   "........#.......",
                                   ".......##.......",
                                   ".......###......",
                                   ".......###......",
                                   "...###########..",
                                   "....#########...",
                                   ".....#######....",
                                   ".....######.....",
                                   ".....#######....",
                                   ".....###.###....",
                                   "....###...##....",
                                   "....##.....##...",
                                   "....#.......#...",
                                   "................",
                               }));
}

// How the shapes are drawn: the path filled with the area attributes, then
// the same points as a polyline in the line colour. The star of size 10 at
// (3, 3): (5,13) (6,9) (3,7) (7,7) (8,3) (9,7) (13,7) (10,9) (11,13) (8,10).
TEST(Path, FilledShapeWithOutline) {
    MemoryCanvas c;
    GpiSetColor(c.hps, CLR_RED);
    LINEBUNDLE line{CLR_BLACK, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    // GpiSetColor sets the colour for all primitive types, so the line colour has to be set after
    // it. With LBB_COLOR as the mask, the zeros in the rest of the bundle are not applied.
    GpiSetAttrs(c.hps, PRIM_LINE, LBB_COLOR, 0, &line);
    POINTL star[] = {{5, 13}, {6, 9},  {3, 7},   {7, 7},  {8, 3}, {9, 7},
                     {13, 7}, {10, 9}, {11, 13}, {8, 10}, {5, 13}};
    GpiMove(c.hps, &star[0]);
    GpiBeginPath(c.hps, 1);
    GpiPolyLine(c.hps, 11, star);
    GpiEndPath(c.hps);
    GpiFillPath(c.hps, 1, FPATH_ALTERNATE);
    // The path left the current position at (5,13), the star's first point, so the outline starts
    // there without a stray line. Drawn second, it covers the border of the fill: in row y = 7
    // only x = 8 stays red.
    GpiPolyLine(c.hps, 11, star);
    EXPECT_PICTURE(c.Pic(), (Picture{
                                "................",
                                "................",
                                ".....#.....#....",
                                ".....##...##....",
                                "......##.#r#....",
                                "......#r#r#.....",
                                "......#rrr#.....",
                                "....##rrrrr##...",
                                "...#####r#####..",
                                ".......#r#......",
                                "........##......",
                                "........#.......",
                                "........#.......",
                                "................",
                                "................",
                                "................",
                            }));
}

// The outline after the fill may take the fill's device points only while
// nothing that maps them changed in between: each case draws the outline in
// one call and, for what is expected, as two calls that cannot take them.
TEST(Path, OutlineAfterTheFillMapsAsTheTransformsStandThen) {
    POINTL star[] = {{5, 13}, {6, 9},  {3, 7},   {7, 7},  {8, 3}, {9, 7},
                     {13, 7}, {10, 9}, {11, 13}, {8, 10}, {5, 13}};
    struct Case {
        const char* name;
        // Called after the fill and before the outline, on both canvases alike. The lambdas
        // capture nothing, so they convert to a plain function pointer.
        void (*between)(HPS);
    };
    const Case cases[] = {
        {"nothing", [](HPS) {}},
        {"model moved",
         [](HPS hps) {
             // The scale elements are 16.16 fixed point and the translations whole units, so this
             // keeps the size and shifts by (2, -1): (5,13) lands on (7,12).
             MATRIXLF m{0x10000, 0, 0, 0, 0x10000, 0, 2, -1, 1};
             GpiSetModelTransformMatrix(hps, 9, &m, TRANSFORM_REPLACE);
         }},
        {"model scaled",
         [](HPS hps) {
             // 0x8000 is 0.5 in the same form: (8,10) goes to (4,5).
             MATRIXLF m{0x8000, 0, 0, 0, 0x8000, 0, 0, 0, 1};
             GpiSetModelTransformMatrix(hps, 9, &m, TRANSFORM_REPLACE);
         }},
        {"current moved",
         [](HPS hps) {
             // With the current position at (0,0), the outline gains a line from there to (5,13)
             // that the filled path did not have.
             POINTL p{0, 0};
             GpiMove(hps, &p);
         }},
    };
    for (const Case& k : cases) {
        MemoryCanvas got;
        MemoryCanvas want;
        for (MemoryCanvas* c : {&got, &want}) {
            GpiSetColor(c->hps, CLR_RED);
            GpiMove(c->hps, &star[0]);
            GpiBeginPath(c->hps, 1);
            GpiPolyLine(c->hps, 11, star);
            GpiEndPath(c->hps);
            GpiFillPath(c->hps, 1, FPATH_ALTERNATE);
            k.between(c->hps);
        }
        GpiPolyLine(got.hps, 11, star);
        // Ten points and then the eleventh by GpiLine give the same segments as the single call,
        // but no call repeats the whole point list that was filled.
        GpiPolyLine(want.hps, 10, star);
        GpiLine(want.hps, &star[10]);
        EXPECT_EQ(got.Pic(), want.Pic()) << k.name;
    }
}

TEST(Path, FiguresAndTheirRules) {
    // GpiMove inside a path starts another figure; both are filled.
    MemoryCanvas c(10, 4);
    GpiSetColor(c.hps, CLR_BLACK);
    POINTL a[] = {{3, 0}, {3, 3}, {0, 3}, {0, 0}};
    POINTL b[] = {{9, 0}, {9, 3}, {6, 3}, {6, 0}};
    POINTL startA{0, 0}, startB{6, 0};
    ASSERT_TRUE(GpiBeginPath(c.hps, 1));
    GpiMove(c.hps, &startA);
    GpiPolyLine(c.hps, 4, a);
    GpiMove(c.hps, &startB);
    GpiPolyLine(c.hps, 4, b);
    GpiEndPath(c.hps);
    // Lines inside an open path are recorded, not drawn, so the canvas is still white here.
    EXPECT_PICTURE(c.Pic(), (Picture{"..........", "..........", "..........", ".........."}));
    ASSERT_EQ(GpiFillPath(c.hps, 1, FPATH_ALTERNATE), GPI_OK);
    // Right and top edges are left out of each figure: x 0..2 and 6..8, y 0..2.
    EXPECT_PICTURE(c.Pic(), (Picture{"..........", "###...###.", "###...###.", "###...###."}));
    // The fill used the path up.
    EXPECT_EQ(GpiFillPath(c.hps, 1, FPATH_ALTERNATE), GPI_ERROR);
}

// One presentation space is taken through its states, no path, open, ended and used up, so the
// order of the calls is part of the test.
TEST(Path, Refusals) {
    MemoryCanvas c;
    EXPECT_EQ(GpiFillPath(c.hps, 1, FPATH_ALTERNATE), GPI_ERROR); // no path
    EXPECT_FALSE(GpiEndPath(c.hps));
    EXPECT_FALSE(GpiBeginPath(c.hps, 2));
    ASSERT_TRUE(GpiBeginPath(c.hps, 1));
    EXPECT_FALSE(GpiBeginPath(c.hps, 1));                         // one at a time
    EXPECT_EQ(GpiFillPath(c.hps, 1, FPATH_ALTERNATE), GPI_ERROR); // still open
    ASSERT_TRUE(GpiEndPath(c.hps));
    // A refused fill leaves the path in place: after a wrong path number here and a rejected
    // option next, the winding fill still finds it.
    EXPECT_EQ(GpiFillPath(c.hps, 2, FPATH_ALTERNATE), GPI_ERROR);
    EXPECT_EQ(GpiFillPath(c.hps, 1, 1), GPI_ERROR);
    EXPECT_EQ(GpiFillPath(c.hps, 1, FPATH_WINDING), GPI_OK);
    EXPECT_FALSE(GpiBeginPath(0, 1));
}

} // namespace
