// Page units, page viewport, model transform and GpiConvert.
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/gpi/transform.h"

#include "tests/platform/gpi/fixture.h"

namespace {

using gpitest::MemoryCanvas;
using gpitest::Picture;

// Converts a single point and returns the result, the argument being a copy. A refused conversion
// is reported as a failure but does not stop the test, so conversions meant to fail call
// GpiConvert directly.
POINTL Convert(HPS hps, LONG from, LONG to, POINTL p) {
    EXPECT_TRUE(GpiConvert(hps, from, to, 1, &p));
    return p;
}

// Moves the world origin to (600, 600) in model space, the centre of a 1200 x 1200 page. The
// matrix is read first so that only the two translation elements change. A failed ASSERT leaves
// just this helper, not the test that called it.
void Translate600(HPS hps) {
    MATRIXLF m{};
    ASSERT_TRUE(GpiQueryModelTransformMatrix(hps, 9, &m));
    m.lM31 = 600;
    m.lM32 = 600;
    ASSERT_TRUE(GpiSetModelTransformMatrix(hps, 9, &m, TRANSFORM_REPLACE));
}

TEST(Transform, NewPresentationSpace) {
    MemoryCanvas c(16, 16, 24, PU_ARBITRARY, {1200, 1200});
    RECTL vp{};
    ASSERT_TRUE(GpiQueryPageViewport(c.hps, &vp));
    EXPECT_EQ(vp.xLeft, 0);
    EXPECT_EQ(vp.yBottom, 0);
    EXPECT_EQ(vp.xRight, 1200);
    EXPECT_EQ(vp.yTop, 1200);
    MATRIXLF m{};
    ASSERT_TRUE(GpiQueryModelTransformMatrix(c.hps, 9, &m));
    // The scale elements are 16.16 fixed point, so 0x10000 is 1.0, while the last column holds
    // plain integers and ends in 1. Comparing the bytes works because the matrix is nine elements
    // of the same size as LONG.
    const LONG identity[9] = {0x10000, 0, 0, 0, 0x10000, 0, 0, 0, 1};
    EXPECT_EQ(std::memcmp(&m, identity, sizeof identity), 0);
    // One page unit per pel until the viewport says otherwise.
    EXPECT_EQ(Convert(c.hps, CVTC_WORLD, CVTC_DEVICE, {7, -3}).x, 7);
    EXPECT_EQ(Convert(c.hps, CVTC_WORLD, CVTC_DEVICE, {7, -3}).y, -3);
}

// The program's surface: a 1200 x 1200 page on a W x H viewport, the world
// origin moved to the page's centre.
TEST(Transform, CentredPageOnAViewport) {
    MemoryCanvas c(16, 16, 24, PU_ARBITRARY, {1200, 1200});
    Translate600(c.hps);
    RECTL vp{0, 0, 640, 480};
    ASSERT_TRUE(GpiSetPageViewport(c.hps, &vp));

    // The page coordinate is world + 600, then x is scaled by 640/1200 and y by 480/1200. World
    // (300, -300) is page (900, 300) and so device (480, 120). The pairs with fractions check that
    // results are rounded to the nearest pel and not cut off.
    struct {
        POINTL world;
        POINTL device;
    } forward[] = {
        {{0, 0}, {320, 240}},      {{-600, -600}, {0, 0}},
        {{600, 600}, {640, 480}},  {{1, 1}, {321, 240}}, // 320.53, 240.4
        {{-1, -2}, {319, 239}},                          // 319.47, 239.2
        {{300, -300}, {480, 120}},
    };
    for (auto k : forward) {
        POINTL d = Convert(c.hps, CVTC_WORLD, CVTC_DEVICE, k.world);
        EXPECT_EQ(d.x, k.device.x) << k.world.x;
        EXPECT_EQ(d.y, k.device.y) << k.world.y;
    }
    // Back again: (1, 1) is page (1.875, 2.5), world (-598.125, -597.5).
    POINTL w = Convert(c.hps, CVTC_DEVICE, CVTC_WORLD, {1, 1});
    EXPECT_EQ(w.x, -598);
    EXPECT_EQ(w.y, -597); // the half goes up
    POINTL p = Convert(c.hps, CVTC_DEVICE, CVTC_PAGE, {1, 1});
    EXPECT_EQ(p.x, 2);
    EXPECT_EQ(p.y, 3);
    w = Convert(c.hps, CVTC_DEVICE, CVTC_WORLD, {320, 240});
    EXPECT_EQ(w.x, 0);
    EXPECT_EQ(w.y, 0);
    // Model, default page and page are one space here.
    for (LONG space : {CVTC_MODEL, CVTC_DEFAULTPAGE, CVTC_PAGE}) {
        // Only the translation separates world from these spaces, so (-10, 20) gives (590, 620) in
        // each, and the way back is exact.
        POINTL m = Convert(c.hps, CVTC_WORLD, space, {-10, 20});
        EXPECT_EQ(m.x, 590);
        EXPECT_EQ(m.y, 620);
        POINTL back = Convert(c.hps, space, CVTC_WORLD, m);
        EXPECT_EQ(back.x, -10);
        EXPECT_EQ(back.y, 20);
    }
    // Every device pel of the window comes back to itself.
    for (LONG x = 0; x <= 640; x += 7) {
        // The integer division keeps y within the 480 pels of the height, for example x 637 gives
        // y 477. The round trip is exact because a pel covers 1.875 x 2.5 page units: rounding the
        // world point shifts it by at most half a unit, which is about 0.27 pel in x and 0.2 in y,
        // too little to reach the next pel.
        POINTL d{x, x * 3 / 4};
        POINTL there = Convert(c.hps, CVTC_DEVICE, CVTC_WORLD, d);
        POINTL back = Convert(c.hps, CVTC_WORLD, CVTC_DEVICE, there);
        EXPECT_EQ(back.x, d.x);
        EXPECT_EQ(back.y, d.y);
    }
}

TEST(Transform, HalvesRoundUpward) {
    MemoryCanvas c(16, 16, 24, PU_ARBITRARY, {12, 12});
    RECTL vp{0, 0, 1, 1}; // one pel per 12 page units
    GpiSetPageViewport(c.hps, &vp);
    struct {
        LONG page;
        LONG device;
    } cases[] = {{5, 0}, {6, 1}, {7, 1}, {18, 2}, {-5, 0}, {-6, 0}, {-7, -1}, {-18, -1}};
    for (auto k : cases) {
        EXPECT_EQ(Convert(c.hps, CVTC_PAGE, CVTC_DEVICE, {k.page, 0}).x, k.device) << k.page;
    }
}

TEST(Transform, DrawingFollowsTheMapping) {
    // 1200 x 1200 page on the 16 x 12 bitmap, world origin in the centre.
    MemoryCanvas c(16, 12, 24, PU_ARBITRARY, {1200, 1200});
    Translate600(c.hps);
    RECTL vp{0, 0, 16, 12};
    GpiSetPageViewport(c.hps, &vp);
    GpiSetColor(c.hps, CLR_BLACK);
    // World (-300, -300) .. (150, 300) is device (4, 3) .. (10, 9).
    POINTL ll{-300, -300}, ur{150, 300};
    GpiMove(c.hps, &ll);
    GpiBox(c.hps, DRO_OUTLINE, &ur, 0, 0);
    // The top row of the picture is y 11. Both corners belong to the outline, so it covers columns
    // 4..10 and rows 3..9, seven pels each way.
    EXPECT_PICTURE(c.Pic(), (Picture{
                                "................",
                                "................",
                                "....#######.....",
                                "....#.....#.....",
                                "....#.....#.....",
                                "....#.....#.....",
                                "....#.....#.....",
                                "....#.....#.....",
                                "....#######.....",
                                "................",
                                "................",
                                "................",
                            }));
}

// The shape preview: world coordinates 16.384 times finer than the pels.
TEST(Transform, ScaledModelTransform) {
    MemoryCanvas c;
    MATRIXLF m{};
    GpiQueryModelTransformMatrix(c.hps, 9, &m);
    // 4000 / 65536 is about 0.061, that is 1 / 16.384, so one pel takes a little over 16 world
    // units.
    m.fxM11 = 4000;
    m.fxM22 = 4000;
    ASSERT_TRUE(GpiSetModelTransformMatrix(c.hps, 9, &m, TRANSFORM_REPLACE));
    POINTL sq[2] = {{3, 3}, {13, 13}};
    // Going from model to world uses the inverse of the matrix: 3 * 16.384 is 49.15 and 13 *
    // 16.384 is 212.99.
    ASSERT_TRUE(GpiConvert(c.hps, CVTC_MODEL, CVTC_WORLD, 2, sq));
    EXPECT_EQ(sq[0].x, 49);  // 49.15
    EXPECT_EQ(sq[1].x, 213); // 212.99
    // A box between the converted corners lands on the original pels.
    GpiSetColor(c.hps, CLR_BLACK);
    GpiMove(c.hps, &sq[0]);
    // The rounded corners still land right: 49 maps to 2.99 and 213 to 13.0004, which round to
    // pels 3 and 13.
    GpiBox(c.hps, DRO_OUTLINE, &sq[1], 0, 0);
    EXPECT_EQ(c.At(3, 3), 0u);
    EXPECT_EQ(c.At(13, 13), 0u);
    EXPECT_EQ(c.At(14, 13), 0xFFFFFFu);
    EXPECT_EQ(c.At(3, 14), 0xFFFFFFu);

    // No elements resets to the identity.
    ASSERT_TRUE(GpiSetModelTransformMatrix(c.hps, 0, nullptr, TRANSFORM_REPLACE));
    GpiQueryModelTransformMatrix(c.hps, 9, &m);
    EXPECT_EQ(m.fxM11, 0x10000);
    EXPECT_EQ(m.fxM22, 0x10000);
}

TEST(Transform, SetOptionsAndRefusals) {
    MemoryCanvas c;
    // Fewer elements than nine: the rest are the identity's.
    MATRIXLF two{0x20000, 0, 0, 0, 0, 0, 0, 0, 0};
    // Only the first element, a scale of 2.0 in x, is taken. The zero that follows for the y scale
    // is not used, so y stays 3 instead of collapsing to 0.
    ASSERT_TRUE(GpiSetModelTransformMatrix(c.hps, 1, &two, TRANSFORM_REPLACE));
    POINTL p = Convert(c.hps, CVTC_WORLD, CVTC_MODEL, {3, 3});
    EXPECT_EQ(p.x, 6);
    EXPECT_EQ(p.y, 3);

    // Added: applied after the current one; preempting: before it.
    MATRIXLF shift{0x10000, 0, 0, 0, 0x10000, 0, 10, 0, 1};
    ASSERT_TRUE(GpiSetModelTransformMatrix(c.hps, 9, &shift, TRANSFORM_ADD));
    EXPECT_EQ(Convert(c.hps, CVTC_WORLD, CVTC_MODEL, {3, 3}).x, 16); // 3 * 2 + 10
    // Starts again from the bare scale, because the matrix still holds the shift added above.
    ASSERT_TRUE(GpiSetModelTransformMatrix(c.hps, 1, &two, TRANSFORM_REPLACE));
    ASSERT_TRUE(GpiSetModelTransformMatrix(c.hps, 9, &shift, TRANSFORM_PREEMPT));
    EXPECT_EQ(Convert(c.hps, CVTC_WORLD, CVTC_MODEL, {3, 3}).x, 26); // (3 + 10) * 2

    // A snapshot taken before the refused calls: a bad matrix, count, option or pointer must leave
    // the current transform as it was.
    MATRIXLF before{};
    GpiQueryModelTransformMatrix(c.hps, 9, &before);
    MATRIXLF projective{0x10000, 0, 0, 0, 0x10000, 0, 0, 0, 2};
    EXPECT_FALSE(GpiSetModelTransformMatrix(c.hps, 9, &projective, TRANSFORM_REPLACE));
    EXPECT_FALSE(GpiSetModelTransformMatrix(c.hps, 10, &shift, TRANSFORM_REPLACE));
    EXPECT_FALSE(GpiSetModelTransformMatrix(c.hps, 9, &shift, 7));
    EXPECT_FALSE(GpiSetModelTransformMatrix(c.hps, 9, nullptr, TRANSFORM_REPLACE));
    MATRIXLF after{};
    GpiQueryModelTransformMatrix(c.hps, 9, &after);
    EXPECT_EQ(std::memcmp(&before, &after, sizeof before), 0);
    EXPECT_FALSE(GpiQueryModelTransformMatrix(c.hps, -1, &after));
    EXPECT_FALSE(GpiQueryModelTransformMatrix(0, 9, &after));
}

TEST(Transform, ConversionsThatDoNotExist) {
    MemoryCanvas c;
    MATRIXLF flat{0x10000, 0, 0, 0, 0, 0, 0, 0, 1}; // every point onto one line
    ASSERT_TRUE(GpiSetModelTransformMatrix(c.hps, 9, &flat, TRANSFORM_REPLACE));
    POINTL pts[2] = {{4, 5}, {6, 7}};
    // With a y scale of 0 the matrix has no inverse, so the way from device to world does not
    // exist, while world to device still works. The failed call must not touch the points, since
    // the next conversion reads them again.
    EXPECT_FALSE(GpiConvert(c.hps, CVTC_DEVICE, CVTC_WORLD, 2, pts));
    EXPECT_EQ(pts[0].x, 4); // unchanged
    EXPECT_TRUE(GpiConvert(c.hps, CVTC_WORLD, CVTC_DEVICE, 2, pts));
    EXPECT_EQ(pts[0].y, 0);

    // A viewport without width maps the whole page onto one column.
    GpiSetModelTransformMatrix(c.hps, 0, nullptr, TRANSFORM_REPLACE);
    RECTL line{5, 0, 5, 16};
    ASSERT_TRUE(GpiSetPageViewport(c.hps, &line));
    // Every page x becomes 5 here. Going back would mean dividing by the viewport's zero width, so
    // it is refused even for a point on that column.
    EXPECT_EQ(Convert(c.hps, CVTC_PAGE, CVTC_DEVICE, {12, 3}).x, 5);
    POINTL d{5, 3};
    EXPECT_FALSE(GpiConvert(c.hps, CVTC_DEVICE, CVTC_PAGE, 1, &d));

    // Neither 0 nor 6 names a coordinate space. A negative count is an error, but a count of 0
    // succeeds even with a null pointer, as no point is read.
    EXPECT_FALSE(GpiConvert(c.hps, 0, CVTC_DEVICE, 1, &d));
    EXPECT_FALSE(GpiConvert(c.hps, CVTC_WORLD, 6, 1, &d));
    EXPECT_FALSE(GpiConvert(c.hps, CVTC_WORLD, CVTC_DEVICE, -1, &d));
    EXPECT_TRUE(GpiConvert(c.hps, CVTC_WORLD, CVTC_DEVICE, 0, nullptr));
    EXPECT_FALSE(GpiSetPageViewport(c.hps, nullptr));
    EXPECT_FALSE(GpiSetPageViewport(0, &line));
}

TEST(Transform, FarPointsSaturate) {
    MemoryCanvas c;
    // The x scale is 32767.0, so the largest LONG times it is far beyond 32 bits. The result must
    // stop at the largest LONG, since wrapping round could put the point on the wrong side.
    MATRIXLF big{0x7FFF0000, 0, 0, 0, 0x10000, 0, 0, 0, 1};
    ASSERT_TRUE(GpiSetModelTransformMatrix(c.hps, 9, &big, TRANSFORM_REPLACE));
    POINTL p = Convert(c.hps, CVTC_WORLD, CVTC_DEVICE, {0x7FFFFFFF, 0});
    EXPECT_EQ(p.x, 0x7FFFFFFF);
    // Drawing to such a point still draws the visible part of the line.
    GpiSetColor(c.hps, CLR_BLACK);
    // 1000000 * 32767 overflows a LONG as well, so the end point is saturated. The y scale is 1.0,
    // which keeps the line on row 8 and makes it pass column 15.
    POINTL from{0, 8}, to{1000000, 8};
    GpiMove(c.hps, &from);
    EXPECT_EQ(GpiLine(c.hps, &to), GPI_OK);
    EXPECT_EQ(c.At(15, 8), 0u);
}

// The mapper of one call must give WorldToDevice's pel for every point: page
// units equal to pels, scaled, mirrored and empty viewports, a zero page,
// translations near the end of the range, other matrices, and points from
// the middle out to where the products overflow 64 bits.
TEST(Transform, MapperAgreesWithWorldToDevice) {
    using pm::gpi::Mapping;
    using pm::gpi::Matrix;
    const Matrix moves{0x10000, 0, 0, 0x10000, 600, -600};
    const Matrix far{0x10000, 0, 0, 0x10000, INT32_MAX, INT32_MIN};
    const Matrix scaled{0x18000, 0, 0, 0x8000, 3, 4};
    const Matrix turned{0, 0x10000, -0x10000, 0, 0, 0};
    const Mapping mappings[] = {
        {moves, {0, 0, 1200, 1200}, {1200, 1200}},
        {moves, {0, 0, 1024, 768}, {1200, 1200}},
        {moves, {5, 7, 333, 257}, {1200, 1200}},
        {moves, {100, 90, -20, -3}, {7, 1200}},
        {moves, {4, 4, 4, 4}, {1200, 1200}},
        {moves, {0, 0, 640, 480}, {0, 0}},
        {far, {0, 0, 1024, 768}, {1200, 1200}},
        {far, {-5, 0, INT32_MAX, 768}, {1, 3}},
        {scaled, {0, 0, 1024, 768}, {1200, 1200}},
        {turned, {0, 0, 1024, 768}, {1200, 1200}},
        // Divisors at both ends, and widths either side of where the
        // one-pass form gives way.
        {moves, {0, 0, (1 << 30) - 1, 3}, {INT32_MAX, 1}},
        {moves, {0, 0, 1 << 30, -(1 << 30)}, {3, 5}},
        {moves, {-7, 3, 1, 2}, {1, 2}},
        {moves, {INT32_MAX, INT32_MIN, 0, 0}, {1200, 1200}},
    };
    std::vector<long long> values{0, 1, -1, 599, 600, -600, -601, 1199, 12345, -98765};
    for (int k = 20; k < 63; k += 3) {
        values.push_back(1LL << k);
        values.push_back(-(1LL << k) + 1);
    }
    values.push_back(INT64_MAX - 10);
    values.push_back(INT64_MIN + 10);
    for (const Mapping& m : mappings) {
        const pm::gpi::DeviceMapper map(m);
        for (long long x : values) {
            for (long long y : values) {
                const pm::Point want = pm::gpi::WorldToDevice(m, x, y);
                const pm::Point got = map(x, y);
                ASSERT_TRUE(got.x == want.x && got.y == want.y)
                    << x << ", " << y << ": " << got.x << ", " << got.y << " instead of " << want.x
                    << ", " << want.y;
            }
        }
        for (long long x = -1300; x <= 1300; ++x) {
            const pm::Point want = pm::gpi::WorldToDevice(m, x, -x / 3);
            const pm::Point got = map(x, -x / 3);
            ASSERT_TRUE(got.x == want.x && got.y == want.y) << x;
        }
        // A figure's points in one pass, 32-bit as the calls give them.
        std::vector<POINTL> figure;
        for (long long v : values) {
            if (v >= INT32_MIN && v <= INT32_MAX) {
                figure.push_back({static_cast<LONG>(v), static_cast<LONG>(-v / 7)});
            }
        }
        for (LONG v : {INT32_MIN, INT32_MIN + 1, INT32_MAX - 1, INT32_MAX}) {
            figure.push_back({v, v});
            figure.push_back({v, -1 - v});
        }
        for (LONG x = -1300; x <= 1300; ++x) {
            figure.push_back({x, 1200 - x});
        }
        std::vector<pm::Point> mapped(figure.size());
        map.Map(figure.data(), figure.size(), mapped.data());
        for (std::size_t i = 0; i < figure.size(); ++i) {
            const pm::Point want = pm::gpi::WorldToDevice(m, figure[i].x, figure[i].y);
            ASSERT_TRUE(mapped[i].x == want.x && mapped[i].y == want.y)
                << figure[i].x << ", " << figure[i].y << ": " << mapped[i].x << ", " << mapped[i].y
                << " instead of " << want.x << ", " << want.y;
        }
    }
}

} // namespace
