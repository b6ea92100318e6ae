// GpiLine and GpiPolyLine: one-pel lines, end points included, the nearest
// pel across the major axis, ties to the larger coordinate.
#include <random>
#include <set>

#include "tests/platform/gpi/fixture.h"

namespace {

using gpitest::MemoryCanvas;
using gpitest::Picture;

std::set<std::pair<int, int>> Black(const MemoryCanvas& c) {
    std::set<std::pair<int, int>> pels;
    const pm::PixelView v = c.View();
    for (int y = 0; y < v.height; ++y) {
        for (int x = 0; x < v.width; ++x) {
            if ((v.At(x, y) & 0xFFFFFF) == 0) {
                pels.insert({x, y});
            }
        }
    }
    return pels;
}

void Line(HPS hps, POINTL a, POINTL b) {
    GpiMove(hps, &a);
    GpiLine(hps, &b);
}

TEST(Lines, PolyLineThroughItsPoints) {
    MemoryCanvas c;
    GpiSetColor(c.hps, CLR_BLACK);
    POINTL start{1, 2};
    POINTL pts[] = {{13, 5}, {3, 14}};
    GpiMove(c.hps, &start);
    ASSERT_EQ(GpiPolyLine(c.hps, 2, pts), GPI_OK);
    // (1,2)-(13,5): y = 2.5 at x = 3 and 3.5 at x = 7 go up. (13,5)-(3,14):
    // y = 9.5 at x = 8 goes up to 10.
    EXPECT_PICTURE(c.Pic(), (Picture{
                                "................",
                                "...#............",
                                "....#...........",
                                ".....#..........",
                                "......#.........",
                                ".......##.......",
                                ".........#......",
                                "..........#.....",
                                "...........#....",
                                "............#...",
                                "...........###..",
                                ".......####.....",
                                "...####.........",
                                ".##.............",
                                "................",
                                "................",
                            }));
    POINTL cur{};
    GpiQueryCurrentPosition(c.hps, &cur);
    EXPECT_EQ(cur.x, 3);
    EXPECT_EQ(cur.y, 14);
}

TEST(Lines, TiesGoToTheLargerCoordinate) {
    struct {
        POINTL a, b;
        Picture expected;
    } cases[] = {
        {{0, 0}, {2, 1}, {".##", "#.."}},        // flat: y = 0.5 at x = 1 goes up
        {{0, 0}, {1, 2}, {".#", ".#", "#."}},    // steep: x = 0.5 at y = 1 goes right
        {{2, 0}, {0, 1}, {"##.", "..#"}},        // the same towards the left
        {{0, 0}, {2, 2}, {"..#", ".#.", "#.."}}, // diagonals have no ties
        {{1, 1}, {1, 1}, {"...", ".#.", "..."}}, // a point is one pel
    };
    for (auto& k : cases) {
        MemoryCanvas c(static_cast<int>(k.expected[0].size()), static_cast<int>(k.expected.size()));
        GpiSetColor(c.hps, CLR_BLACK);
        Line(c.hps, k.a, k.b);
        EXPECT_PICTURE(c.Pic(), k.expected);
    }
}

TEST(Lines, ReverseSetsTheSamePels) {
    std::mt19937 rng(7);
    std::uniform_int_distribution<LONG> coord(-8, 24);
    for (int i = 0; i < 300; ++i) {
        POINTL a{coord(rng), coord(rng)};
        POINTL b{coord(rng), coord(rng)};
        MemoryCanvas forward;
        MemoryCanvas backward;
        GpiSetColor(forward.hps, CLR_BLACK);
        GpiSetColor(backward.hps, CLR_BLACK);
        Line(forward.hps, a, b);
        Line(backward.hps, b, a);
        ASSERT_EQ(Black(forward), Black(backward))
            << a.x << "," << a.y << " - " << b.x << "," << b.y;
        // One pel per step along the major axis, inside the bitmap.
        const long major = std::max(std::labs(b.x - a.x), std::labs(b.y - a.y));
        if (a.x >= 0 && a.x < 16 && a.y >= 0 && a.y < 16 && b.x >= 0 && b.x < 16 && b.y >= 0 &&
            b.y < 16) {
            EXPECT_EQ(static_cast<long>(Black(forward).size()), major + 1);
        }
    }
}

TEST(Lines, ClippingKeepsThePels) {
    // From far outside: the visible pels are those of the whole line.
    MemoryCanvas c;
    GpiSetColor(c.hps, CLR_BLACK);
    Line(c.hps, {-1000000, 5}, {1000000, 7}); // y = 6 across the bitmap
    Line(c.hps, {-5, -7}, {10, 23});          // x = (y + 7) / 2 - 5, ties right
    std::set<std::pair<int, int>> expected;
    for (int x = 0; x < 16; ++x) {
        expected.insert({x, 6});
    }
    for (int y = 0; y < 16; ++y) {
        // x = -5 + (y + 7) * 15 / 30, nearest, halves up
        const int x = -5 + (2 * (y + 7) * 15 + 30) / 60;
        if (x >= 0) {
            expected.insert({x, y});
        }
    }
    EXPECT_EQ(Black(c), expected);
    // Entirely outside: nothing.
    MemoryCanvas d;
    Line(d.hps, {-100, -100}, {-50, 200});
    EXPECT_TRUE(Black(d).empty());
}

// A line that leaves the bitmap keeps, inside it, exactly the pels of the
// whole line: those it sets when drawn shifted onto a bitmap that holds it.
TEST(Lines, ClippedLinesKeepThePelsOfTheWholeLine) {
    const struct {
        POINTL a, b;
    } cases[] = {
        {{5, -7}, {20, 23}},  // steep, out through the right
        {{20, -3}, {-2, 25}}, // steep, in from the right, out through the left
        {{-7, 3}, {23, 12}},  // flat, out on both sides
    };
    constexpr int kShift = 32;
    for (const auto& k : cases) {
        SCOPED_TRACE(std::to_string(k.a.x) + "," + std::to_string(k.a.y) + " - " +
                     std::to_string(k.b.x) + "," + std::to_string(k.b.y));
        MemoryCanvas clipped;
        MemoryCanvas whole(80, 80);
        GpiSetColor(clipped.hps, CLR_BLACK);
        GpiSetColor(whole.hps, CLR_BLACK);
        Line(clipped.hps, k.a, k.b);
        Line(whole.hps, {k.a.x + kShift, k.a.y + kShift}, {k.b.x + kShift, k.b.y + kShift});
        std::set<std::pair<int, int>> expected;
        for (auto [x, y] : Black(whole)) {
            if (x >= kShift && x < kShift + 16 && y >= kShift && y < kShift + 16) {
                expected.insert({x - kShift, y - kShift});
            }
        }
        EXPECT_EQ(Black(clipped), expected);
    }
}

TEST(Lines, Refusals) {
    MemoryCanvas c;
    POINTL p{1, 1};
    EXPECT_EQ(GpiLine(c.hps, nullptr), GPI_ERROR);
    EXPECT_EQ(GpiPolyLine(c.hps, -1, &p), GPI_ERROR);
    EXPECT_EQ(GpiPolyLine(c.hps, 2, nullptr), GPI_ERROR);
    EXPECT_EQ(GpiPolyLine(c.hps, 0, nullptr), GPI_OK);
    EXPECT_EQ(GpiLine(0, &p), GPI_ERROR);
    EXPECT_FALSE(GpiMove(c.hps, nullptr));
}

} // namespace
