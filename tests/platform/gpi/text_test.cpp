// Text through the font module: metrics, clipping per rectangle, width.
#include <cstring>

#include "platform/gpi/text/font.h"
#include "tests/platform/gpi/fixture.h"
#include "tests/platform/gpi/test_surface.h"

namespace {

using gpitest::MemoryCanvas;
using gpitest::SurfacePS;
using gpitest::TestSurface;
using pm::Point;
using pm::Rect;

TEST(Text, FontMetrics) {
    MemoryCanvas c;
    FONTMETRICS fm;
    // The 0x55 fill makes any field the call leaves unwritten fail the comparisons below, where a
    // zeroed record could hide it.
    std::memset(&fm, 0x55, sizeof fm);
    ASSERT_TRUE(GpiQueryFontMetrics(c.hps, sizeof fm, &fm));
    EXPECT_STREQ(fm.szFacename, "DejaVu Sans");
    EXPECT_STREQ(fm.szFamilyname, "DejaVu Sans");
    const pm::text::Metrics& m = pm::text::SystemMetrics();
    EXPECT_EQ(fm.lEmHeight, m.emHeight);
    EXPECT_EQ(fm.lAveCharWidth, m.aveCharWidth);
    EXPECT_EQ(fm.lMaxBaselineExt, m.maxBaselineExt);
    EXPECT_GT(fm.lEmHeight, 0);
    EXPECT_GT(fm.lAveCharWidth, 0);

    // A shorter record gets only its first bytes.
    FONTMETRICS part;
    std::memset(&part, 0x55, sizeof part);
    // FACESIZE bytes cover exactly szFamilyname, the first field, so szFacename right behind it
    // must still hold the 0x55 fill.
    ASSERT_TRUE(GpiQueryFontMetrics(c.hps, FACESIZE, &part));
    EXPECT_STREQ(part.szFamilyname, "DejaVu Sans");
    EXPECT_EQ(static_cast<unsigned char>(part.szFacename[0]), 0x55);
    EXPECT_FALSE(GpiQueryFontMetrics(0, sizeof fm, &fm));
    EXPECT_FALSE(GpiQueryFontMetrics(c.hps, -1, &fm));
}

TEST(Text, DrawnOnlyInsideTheClip) {
    if (!pm::text::Available()) {
        GTEST_SKIP() << "the system font is not installed";
    }
    auto buffer = std::make_shared<pm::PixelBuffer>(80, 20);
    auto reference = std::make_shared<pm::PixelBuffer>(80, 20);
    SurfacePS clipped(std::make_shared<TestSurface>(buffer, Point{0, 0}, Point{80, 20}, nullptr));
    SurfacePS whole(std::make_shared<TestSurface>(reference, Point{0, 0}, Point{80, 20}, nullptr));
    clipped.surface->useClip = true;
    // Two bands, x 0..19 and 40..59, leave a gap at 20..39. Text starting at x 2 crosses the gap,
    // so a clip reduced to its bounding box 0..60 would show up as ink between the bands.
    clipped.surface->clip = pm::gpi::Region{Rect{0, 0, 20, 20}, Rect{40, 0, 60, 20}};
    // A new buffer is all zero, which is also the colour of black ink, so both are painted white
    // first to make the text visible.
    for (auto* b : {buffer.get(), reference.get()}) {
        for (int y = 0; y < 20; ++y) {
            for (int x = 0; x < 80; ++x) {
                b->View().At(x, y) = 0xFFFFFF;
            }
        }
    }
    ASSERT_TRUE(pm::gpi::DrawText(clipped.hps, {2, 5}, "Memory Pig Mode", CLR_BLACK, 0));
    ASSERT_TRUE(pm::gpi::DrawText(whole.hps, {2, 5}, "Memory Pig Mode", CLR_BLACK, 0));
    int inked = 0;
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 80; ++x) {
            const bool inside = clipped.surface->clip.Contains(Point{x, y});
            const std::uint32_t expected = inside ? reference->At(x, y) : 0xFFFFFFu;
            // Inside the clip each pel must equal the unclipped drawing, which also proves that
            // clipping does not move or reshape the glyphs. Outside it the white must be
            // untouched.
            ASSERT_EQ(buffer->At(x, y), expected) << x << "," << y;
            inked += inside && expected != 0xFFFFFFu;
        }
    }
    // Without this the loop would also pass if neither call had drawn anything.
    EXPECT_GT(inked, 0);
    // The touched rectangle lies within the clip's bounds.
    const Rect t = clipped.surface->touched.back();
    EXPECT_GE(t.x0, 0);
    EXPECT_LE(t.x1, 60);
}

TEST(Text, WidthAndRefusals) {
    // Both sides measure the same string, so this holds without the font too, when Advance gives
    // 0. The mnemonic flags are separate constants of the two modules, and the second check covers
    // the translation between them.
    EXPECT_EQ(pm::gpi::QueryTextWidth("Ok", 0), pm::text::Advance("Ok", 0));
    EXPECT_EQ(pm::gpi::QueryTextWidth("~Ok", pm::gpi::TEXT_MNEMONIC),
              pm::text::Advance("~Ok", pm::text::DRAW_MNEMONIC));
    MemoryCanvas c;
    EXPECT_FALSE(pm::gpi::DrawText(c.hps, {0, 0}, "x", 42, 0));
    EXPECT_FALSE(pm::gpi::DrawText(0, {0, 0}, "x", CLR_BLACK, 0));
}

TEST(Text, MonochromeTargetsGetWholeBits) {
    if (!pm::text::Available()) {
        GTEST_SKIP() << "the system font is not installed";
    }
    MemoryCanvas c(40, 16, 1);
    ASSERT_TRUE(pm::gpi::DrawText(c.hps, {1, 4}, "Star", CLR_TRUE, 0));
    int set = 0;
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 40; ++x) {
            const std::uint32_t p = c.At(x, y);
            // One bit per pel has no room for the grey edges of smoothed glyphs: each pel is
            // either fully set or fully clear.
            ASSERT_TRUE(p == 0 || p == 0xFFFFFF) << x << "," << y;
            set += p != 0;
        }
    }
    EXPECT_GT(set, 0);
}

} // namespace
