// The Wayland wallpaper's buffers at integer and fractional output scales:
// their size, which screen pel each buffer pel shows, and which buffer pels
// a change of screen pels repaints.
#include <gtest/gtest.h>

#include <vector>

#include "platform/host/wayland_scale.h"

namespace pm::host {
namespace {

TEST(WaylandScale, BufferSize) {
    const struct {
        Point logical;
        int scale;
        std::uint32_t scale120;
        bool viewport;
        Point buffer;
    } cases[] = {
        {{160, 120}, 1, 0, false, {160, 120}},
        {{160, 120}, 2, 0, false, {320, 240}},
        {{160, 120}, 2, 180, false, {320, 240}},  // no viewport: the integer scale
        {{160, 120}, 2, 0, true, {320, 240}},     // no preferred scale told yet
        {{160, 120}, 2, 180, true, {240, 180}},   // 1.5
        {{1366, 768}, 1, 150, true, {1708, 960}}, // 1.25: 1707.5 rounds up
        {{1, 1}, 1, 30, true, {1, 1}},            // never empty
    };
    for (const auto& c : cases) {
        const Point b = WaylandBufferSize(c.logical, c.scale, c.scale120, c.viewport);
        EXPECT_EQ(b.x, c.buffer.x) << c.logical.x << " at " << c.scale << "/" << c.scale120;
        EXPECT_EQ(b.y, c.buffer.y) << c.logical.y << " at " << c.scale << "/" << c.scale120;
    }
}

// The scales the tests draw at, in 120ths: 1, 2, 3, and fractions between.
constexpr std::uint32_t kScales[] = {120, 240, 360, 150, 180, 210, 270};

TEST(WaylandScale, EachBufferPelShowsThePelUnderItsTopLeftCorner) {
    for (const std::uint32_t scale120 : kScales) {
        for (const int logical : {1, 7, 13, 160}) {
            const int buffer = WaylandBufferSize({logical, 1}, 1, scale120, true).x;
            std::vector<int> shownBy(static_cast<std::size_t>(logical), 0);
            for (int b = 0; b < buffer; ++b) {
                const int p = WaylandLogicalPel(b, logical, buffer);
                // Logical pel p spans [p, p + 1) * buffer / logical in buffer pels.
                ASSERT_TRUE(p >= 0 && p < logical && p * buffer <= b * logical &&
                            b * logical < (p + 1) * buffer)
                    << "buffer pel " << b << " of " << buffer << " shows " << p << " of "
                    << logical;
                ++shownBy[static_cast<std::size_t>(p)];
                if (scale120 % 120 == 0) {
                    EXPECT_EQ(p, b / static_cast<int>(scale120 / 120)); // k x k blocks
                }
            }
            for (int p = 0; p < logical; ++p) {
                EXPECT_GE(shownBy[static_cast<std::size_t>(p)], 1)
                    << "pel " << p << " of " << logical << " is never shown at " << scale120;
            }
        }
    }
}

// Every buffer pel that shows a changed pel is repainted (else it keeps a
// stale picture), and none is that shows a pel more than one away.
TEST(WaylandScale, ARepaintCoversTheChangedPels) {
    for (const std::uint32_t scale120 : kScales) {
        const Point logical{6, 5};
        const Point buffer = WaylandBufferSize(logical, 1, scale120, true);
        for (int x0 = 0; x0 < logical.x; ++x0) {
            for (int x1 = x0 + 1; x1 <= logical.x; ++x1) {
                for (int y0 = 0; y0 < logical.y; ++y0) {
                    for (int y1 = y0 + 1; y1 <= logical.y; ++y1) {
                        const Rect local{x0, y0, x1, y1};
                        const Rect d = WaylandBufferRect(local, logical, buffer);
                        ASSERT_TRUE(d.x0 >= 0 && d.y0 >= 0 && d.x1 <= buffer.x && d.y1 <= buffer.y);
                        for (int by = 0; by < buffer.y; ++by) {
                            for (int bx = 0; bx < buffer.x; ++bx) {
                                const Point p{WaylandLogicalPel(bx, logical.x, buffer.x),
                                              WaylandLogicalPel(by, logical.y, buffer.y)};
                                const Rect near{x0 - 1, y0 - 1, x1 + 1, y1 + 1};
                                if (local.Contains(p)) {
                                    ASSERT_TRUE(d.Contains({bx, by}))
                                        << "at " << scale120 << "/120, " << x0 << "," << y0 << "-"
                                        << x1 << "," << y1 << " leaves " << bx << "," << by;
                                } else if (d.Contains({bx, by})) {
                                    ASSERT_TRUE(near.Contains(p))
                                        << "at " << scale120 << "/120, " << x0 << "," << y0 << "-"
                                        << x1 << "," << y1 << " repaints " << bx << "," << by;
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}

} // namespace
} // namespace pm::host
