// A figure that one clip box holds is stored without clip tests; these cases
// draw the same figures once that way and once through the clipping path
// (the same whole buffer as two clip boxes), and the pels and the touched
// rectangle must agree.
#include <cstdint>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "platform/gpi/patterns.h"
#include "platform/gpi/raster.h"

namespace {

using pm::Point;
using pm::Rect;
using namespace pm::gpi;

constexpr int W = 48;
constexpr int H = 40;

constexpr Rect ALL{0, 0, W, H};
constexpr Point ORIGIN{3, 2};
constexpr pixman_box32_t ONE[1] = {{0, 0, W, H}};
constexpr pixman_box32_t TWO[2] = {{0, 0, W, H / 2}, {0, H / 2, W, H}};

struct Pair {
    pm::PixelBuffer oneBuf{W, H}, twoBuf{W, H};
    Canvas oneBox{oneBuf.View(), ORIGIN, 24, ONE, ALL};
    Canvas twoBoxes{twoBuf.View(), ORIGIN, 24, TWO, ALL};

    template <class Draw>
    void Both(Draw draw) {
        draw(oneBox);
        draw(twoBoxes);
    }
    void ExpectSame(const char* what) {
        int differ = 0;
        for (int y = 0; y < H; ++y) {
            for (int x = 0; x < W; ++x) {
                differ += oneBuf.At(x, y) != twoBuf.At(x, y);
            }
        }
        EXPECT_EQ(differ, 0) << what;
        const Rect a = oneBox.Touched(), b = twoBoxes.Touched();
        EXPECT_TRUE(a.x0 == b.x0 && a.y0 == b.y0 && a.x1 == b.x1 && a.y1 == b.y1) << what;
    }
};

TEST(RasterInside, StoresWhatTheClippedPathStores) {
    std::mt19937 gen(7);
    auto in = [&gen](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(gen); };
    const Paint solid = Paint::Solid(0x00FF0000);
    const Paint line = Paint::Solid(0x00FFFF00); // the buffers start black
    const Paint pattern = Paint::Area(*FindPattern(PATSYM_HALFTONE), 0x0000FF00, 0x000000FF, true);
    const Paint sparse = Paint::Area(*FindPattern(PATSYM_DIAG1), 0x0000FF00, 0, false);
    const Paint* areas[] = {&solid, &pattern, &sparse};
    PolygonScratch scratch;
    for (int i = 0; i < 400; ++i) {
        Pair p;
        // Lines of every slope and direction, corners to corners included.
        const Point a{in(0, W - 1), in(0, H - 1)}, b{in(0, W - 1), in(0, H - 1)};
        p.Both([&](Canvas& c) { DrawLine(c, a, b, line); });
        p.Both([&](Canvas& c) { DrawLine(c, {a.x, a.y}, {b.x, a.y}, line); });
        p.Both([&](Canvas& c) { DrawLine(c, {a.x, a.y}, {a.x, b.y}, line); });
        p.ExpectSame("lines");

        // Polylines through points in device coordinates, zero-length
        // segments among them: one clip test for all against each line's.
        std::vector<Point> poly(static_cast<std::size_t>(in(2, 8)));
        for (Point& pt : poly) {
            pt = in(0, 3) == 0 ? Point{0, 0} : Point{in(-3, W - 4), in(-2, H - 3)};
        }
        poly[1] = poly[0];
        Pair pl;
        pl.Both([&](Canvas& c) { DrawPolyLine(c, poly, i % 2 ? solid : line); });
        pl.ExpectSame("polyline");

        // Boxes with any rounding, outlined, filled or both.
        const Rect r{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x),
                     std::max(a.y, b.y)};
        const int h = in(0, r.x1 - r.x0), v = in(0, r.y1 - r.y0);
        const Paint* area = areas[i % 3];
        Pair q;
        q.Both([&](Canvas& c) { DrawBox(c, r, h, v, area, &line); });
        q.ExpectSame("outlined box");
        Pair f;
        f.Both([&](Canvas& c) { DrawBox(c, r, h, v, area, nullptr); });
        f.Both([&](Canvas& c) { DrawBox(c, r, 0, 0, nullptr, &line); });
        f.ExpectSame("filled box");

        // Polygons of 3 to 11 points in device coordinates (origin (3, 2)),
        // self-crossing ones among them, both rules.
        std::vector<Point> pts(static_cast<std::size_t>(in(3, 11)));
        for (Point& pt : pts) {
            pt = {in(-3, W - 4), in(-2, H - 3)};
        }
        const std::uint32_t figure[1] = {0};
        Pair g;
        g.Both([&](Canvas& c) { FillPolygon(c, pts, figure, i % 2 == 1, *area, scratch); });
        g.ExpectSame("polygon");
    }
}

// A pattern's rows are stored eight pels at a time with the rest after
// them: every start phase and length, each pel against its bit.
TEST(RasterInside, PatternSpansOfEveryPhaseAndLength) {
    const PatternBits& bits = *FindPattern(PATSYM_DIAG1);
    const std::uint32_t fg = 0x0000FF00, bg = 0x000000FF;
    const Paint pattern = Paint::Area(bits, fg, bg, true);
    for (int x0 = 0; x0 < 8; ++x0) {
        pm::PixelBuffer buf{W, H};
        Canvas c{buf.View(), ORIGIN, 24, ONE, ALL};
        for (int n = 0; n + x0 <= W && n < H; ++n) {
            c.Store(n, x0, x0 + n, pattern);
        }
        int differ = 0;
        for (int y = 0; y < H; ++y) {
            for (int x = 0; x < W; ++x) {
                const bool inside = y + x0 <= W && x >= x0 && x < x0 + y;
                const unsigned row = bits.rows[static_cast<unsigned>(y - ORIGIN.y) & 7u];
                const bool set = (row >> (7 - (static_cast<unsigned>(x - ORIGIN.x) & 7u))) & 1u;
                differ += buf.At(x, y) != (inside ? (set ? fg : bg) : 0u);
            }
        }
        EXPECT_EQ(differ, 0) << "spans from x " << x0;
    }
}

} // namespace
