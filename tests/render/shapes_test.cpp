// The vertices of the polygon shapes and what each shape covers.
#include <gtest/gtest.h>

#include <vector>

#include "core/settings.h"
#include "render/shapes.h"
#include "render/surfaces.h"
#include "tools/pmzelk-core/picture.h"

namespace {

// A 1:1 surface: world (0, 0) at device (600, 600) on a 1200 × 1200 picture
// would be large; a small picture with its own transform is enough here, so
// these tests draw on the picture's client surface and look at its pels.
class Shapes : public ::testing::Test {
  protected:
    void SetUp() override {
        SetDefaultSettings();
        InitColorTable();
        std::string error;
        ASSERT_TRUE(OpenPicture(1200, 1200, false, error)) << error;
    }
    void TearDown() override { ClosePicture(); }
    // The pel at world (x, y): device (x + 600, y + 600) on the 1200 × 1200 page.
    ULONG At(int x, int y) { return PicturePels().At(x + 600, y + 600) & 0xFFFFFF; }
};

std::vector<std::pair<LONG, LONG>> Vertices(int n) {
    std::vector<std::pair<LONG, LONG>> v;
    for (int i = 0; i < n; ++i) {
        v.emplace_back(aptlShape[i].x, aptlShape[i].y);
    }
    return v;
}

using V = std::vector<std::pair<LONG, LONG>>;

TEST_F(Shapes, PolygonVerticesFollowTheIntegerRules) {
    const struct {
        const char* what;
        USHORT id;
        LONG s;
        V expected;
    } cases[] = {
        {"star 10",
         ID_STAR,
         10,
         {{2, 10},
          {3, 6},
          {0, 4},
          {4, 4},
          {5, 0},
          {6, 4},
          {10, 4},
          {7, 6},
          {8, 10},
          {5, 7},
          {2, 10}}},
        {"star 25 is lopsided",
         ID_STAR,
         25,
         {{5, 25},
          {6, 12},
          {0, 8},
          {8, 8},
          {12, 0},
          {12, 8},
          {25, 8},
          {14, 12},
          {16, 25},
          {12, 14},
          {5, 25}}},
        {"octagon 25 cuts at 6 and 14",
         ID_OCTAGON,
         25,
         {{0, 6}, {0, 14}, {6, 25}, {14, 25}, {25, 14}, {25, 6}, {14, 0}, {6, 0}, {0, 6}}},
        {"hexagon 25: q 6, h 12",
         ID_HEXAGON,
         25,
         {{0, 6}, {0, 18}, {12, 25}, {25, 18}, {25, 6}, {12, 0}, {0, 6}}},
        {"octagon below 10 is a triangle",
         ID_OCTAGON,
         8,
         {{0, 0}, {0, 0}, {0, 8}, {0, 8}, {8, 0}, {8, 0}, {0, 0}, {0, 0}, {0, 0}}},
        {"star below 10",
         ID_STAR,
         8,
         {{1, 8}, {0, 0}, {0, 0}, {0, 0}, {4, 0}, {0, 0}, {8, 0}, {0, 0}, {0, 8}, {4, 0}, {1, 8}}},
        {"hexagon below 4 is a triangle",
         ID_HEXAGON,
         3,
         {{0, 0}, {0, 0}, {1, 3}, {3, 0}, {3, 0}, {1, 0}, {0, 0}}},
    };
    for (const auto& c : cases) {
        POINTL apt[2] = {{0, 0}, {c.s, c.s}};
        DrawShape(hpsClient, apt, c.id, c.s);
        EXPECT_EQ(Vertices(static_cast<int>(c.expected.size())), c.expected) << c.what;
    }
}

TEST_F(Shapes, EachShapeIsFilledInTheAreaColoursAndOutlinedInBlack) {
    lBackColor = CLR_WHITE;
    ClearPicture();
    AREABUNDLE ab{};
    ab.lColor = CLR_BLUE;
    ab.lBackColor = CLR_RED;
    GpiSetAttrs(hpsClient, PRIM_AREA, ABB_COLOR | ABB_BACK_COLOR, 0, &ab);
    for (USHORT id = ID_ELLIPSE; id <= ID_OCTAGON; ++id) {
        const LONG x = (id - ID_ELLIPSE) * 50 - 200;
        POINTL apt[2] = {{x, 0}, {x + 40, 40}};
        DrawShape(hpsClient, apt, id, 40);
        EXPECT_EQ(At(x + 20, 20), 0xFF0000u) << id; // inside: the background colour, no shade
    }
    // The ellipse leaves its box's corners; the rectangle covers them.
    EXPECT_EQ(At(-200, 0), 0xFFFFFFu);
    EXPECT_EQ(At(-150, 0), 0x000000u);
    EXPECT_EQ(At(-150 + 20, 0), 0x000000u); // the rectangle's bottom edge
    EXPECT_EQ(At(-150 + 20, 1), 0xFF0000u);
    // The octagon's cut corner is outside the figure.
    EXPECT_EQ(At(0 + 40, 40), 0xFFFFFFu);
}

// The look of each shape on its own, at size 40: a black outline through
// the figure's extreme points (every vertex of a polygon), the inside in the
// area background colour (no shade), nothing outside its square.
TEST_F(Shapes, EachShapeLooksAsItShould) {
    const struct {
        USHORT id;
        V outline; // points on the outline, relative to the square's corner
    } cases[] = {
        {ID_ELLIPSE, {{0, 20}, {40, 20}, {20, 0}, {20, 40}}},
        {ID_RECTANGLE, {{0, 0}, {40, 0}, {0, 40}, {40, 40}, {20, 0}, {0, 20}}},
        {ID_STAR, {}},    // its vertices, as drawn
        {ID_HEXAGON, {}}, // the same
        {ID_OCTAGON, {}},
    };
    AREABUNDLE ab{};
    ab.lColor = CLR_BLUE;
    ab.lBackColor = CLR_RED;
    const LONG x0 = -100, y0 = -50;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        lBackColor = CLR_WHITE;
        ClearPicture();
        GpiSetAttrs(hpsClient, PRIM_AREA, ABB_COLOR | ABB_BACK_COLOR, 0, &ab);
        POINTL apt[2] = {{x0, y0}, {x0 + 40, y0 + 40}};
        DrawShape(hpsClient, apt, c.id, 40);
        V outline = c.outline;
        if (outline.empty()) {
            const int n = c.id == ID_STAR ? 11 : c.id == ID_HEXAGON ? 7 : 9;
            for (auto [x, y] : Vertices(n)) {
                outline.emplace_back(x - x0, y - y0);
            }
        }
        for (auto [x, y] : outline) {
            EXPECT_EQ(At(x0 + x, y0 + y), 0x000000u) << "outline at " << x << ", " << y;
        }
        // The star's centre is inside it as well as every other shape's.
        EXPECT_EQ(At(x0 + 20, y0 + 20), 0xFF0000u);
        int black = 0, red = 0, other = 0, outside = 0;
        for (int y = y0 - 10; y <= y0 + 50; ++y) {
            for (int x = x0 - 10; x <= x0 + 50; ++x) {
                const ULONG p = At(x, y);
                const bool in = x >= x0 && x <= x0 + 40 && y >= y0 && y <= y0 + 40;
                outside += !in && p != 0xFFFFFF;
                black += in && p == 0x000000;
                red += in && p == 0xFF0000;
                other += in && p != 0x000000 && p != 0xFF0000 && p != 0xFFFFFF;
            }
        }
        EXPECT_EQ(outside, 0);
        EXPECT_EQ(other, 0);
        EXPECT_GE(black, 80); // a closed outline around a figure 40 across
        EXPECT_GE(red, 300);  // and a filled inside
    }
}

TEST_F(Shapes, AnUnknownShapeDrawsNothing) {
    lBackColor = CLR_WHITE;
    ClearPicture();
    POINTL apt[2] = {{0, 0}, {30, 30}};
    DrawShape(hpsClient, apt, ID_STAR, 30);
    const std::vector<std::pair<LONG, LONG>> before = Vertices(11);
    const pm::PixelBuffer copy = PicturePels();
    POINTL other[2] = {{100, 100}, {140, 140}};
    DrawShape(hpsClient, other, 55, 40);
    DrawShape(hpsClient, other, 49, 40);
    EXPECT_EQ(Vertices(11), before);
    for (int y = 0; y < 1200; y += 7) {
        for (int x = 0; x < 1200; x += 7) {
            ASSERT_EQ(PicturePels().At(x, y), copy.At(x, y));
        }
    }
}

} // namespace
