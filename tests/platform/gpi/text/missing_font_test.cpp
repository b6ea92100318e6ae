#include "platform/gpi/text/font.h"

#include <cstdlib>

#include <gtest/gtest.h>

namespace {

using namespace pm::text;

// Without the font the window system keeps running: no text, the fallback
// metrics, no crash.
TEST(MissingFont, FallsBackToFixedMetricsAndDrawsNothing) {
    // Before the first use of the font, which is when fontconfig is asked.
    ASSERT_EQ(setenv("FONTCONFIG_FILE", NO_FONTS_CONF, 1), 0);
    EXPECT_FALSE(Available());
    const Metrics& m = SystemMetrics();
    EXPECT_EQ(m.emHeight, FALLBACK_METRICS.emHeight);
    EXPECT_EQ(m.aveCharWidth, FALLBACK_METRICS.aveCharWidth);
    EXPECT_EQ(m.maxBaselineExt, FALLBACK_METRICS.maxBaselineExt);
    EXPECT_EQ(m.ascender + m.descender, m.maxBaselineExt);
    EXPECT_EQ(Advance("Hello, ~world", DRAW_MNEMONIC), 0);
    pm::PixelBuffer b(32, 16);
    EXPECT_TRUE(Draw(b.View(), b.View().Bounds(), 2, 4, "~Hello", 0xFFFFFF, DRAW_MNEMONIC).Empty());
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 32; ++x) {
            ASSERT_EQ(b.At(x, y), 0u);
        }
    }
}

} // namespace
