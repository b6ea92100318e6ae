/*
 * Checks the measuring and drawing of text against each other: the width from Advance, the
 * rectangle Draw returns and the pels that really changed. Most tests draw into a small buffer and
 * compare it with a second drawing or with the box of changed pels, so few exact glyph shapes or
 * sizes are written down. Rows count upwards, and a text position is the left end of its baseline.
 * Tests on the fixture fail at once if the font is not available.
 */
#include "platform/gpi/text/font.h"

#include <barrier>
#include <climits>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace {

using pm::PixelBuffer;
using pm::PixelView;
using pm::Rect;
using namespace pm::text;

constexpr std::uint32_t WHITE = 0xFFFFFF;

PixelBuffer Filled(int w, int h, std::uint32_t pel) {
    PixelBuffer b(w, h);
    const PixelView v = b.View();
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            v.At(x, y) = pel;
        }
    }
    return b;
}

// Walks over the size of the first buffer, so the second must be at least as large. The first
// difference is reported with its place, and the result lets a caller stop there.
bool SamePels(PixelBuffer& a, PixelBuffer& b) {
    for (int y = 0; y < a.Height(); ++y) {
        for (int x = 0; x < a.Width(); ++x) {
            if (a.At(x, y) != b.At(x, y)) {
                ADD_FAILURE() << "pels differ at (" << x << ", " << y << ")";
                return false;
            }
        }
    }
    return true;
}

// The bounding box of the pels that differ from `background`.
Rect Changed(PixelBuffer& b, std::uint32_t background) {
    Rect r;
    for (int y = 0; y < b.Height(); ++y) {
        for (int x = 0; x < b.Width(); ++x) {
            if (b.At(x, y) != background) {
                // The first changed pel replaces the empty box instead of being joined to it,
                // which would stretch the box to the empty one's corner. A single pel at (5, 7)
                // gives (5, 7) to (6, 8); no change at all gives an empty rectangle.
                r = r.Empty() ? Rect{x, y, x + 1, y + 1}
                              : Rect{std::min(r.x0, x), std::min(r.y0, y), std::max(r.x1, x + 1),
                                     std::max(r.y1, y + 1)};
            }
        }
    }
    return r;
}

class FontTest : public ::testing::Test {
  protected:
    // A fatal failure in SetUp keeps the test body from running, so the tests below may rely on a
    // loaded font.
    void SetUp() override { ASSERT_TRUE(Available()) << "DejaVu Sans is not installed"; }
};

TEST_F(FontTest, MetricsAreThoseOfAClassicSystemFont) {
    const Metrics& m = SystemMetrics();
    EXPECT_EQ(m.emHeight, 12);
    EXPECT_GE(m.aveCharWidth, 6);
    EXPECT_LE(m.aveCharWidth, 8);
    EXPECT_EQ(m.ascender + m.descender, m.maxBaselineExt);
    // The internal leading is what the line height has beyond the em: a line of 15 rows with an em
    // of 12 would have 3.
    EXPECT_EQ(m.internalLeading, std::max(0, m.maxBaselineExt - m.emHeight));
    EXPECT_GT(m.xHeight, 0);
    EXPECT_LT(m.xHeight, m.ascender);
    // The underline is drawn in row y - UNDERLINE_DROP and the lowest row of the line is y -
    // descender, so the drop may not exceed the descender.
    EXPECT_GE(m.descender, UNDERLINE_DROP) << "the underline must stay inside the line";
    EXPECT_GE(m.maxCharInc, m.aveCharWidth);
    EXPECT_EQ(m.maxCharInc, Advance("W")) << "the widest Latin-1 letter";
}

// The fallback values are constants kept by hand beside the measured ones. A change of font or
// size that alters any of these fields has to be made in both.
TEST_F(FontTest, FallbackMetricsMatchTheFont) {
    const Metrics& m = SystemMetrics();
    const Metrics& f = FALLBACK_METRICS;
    EXPECT_EQ(m.emHeight, f.emHeight);
    EXPECT_EQ(m.ascender, f.ascender);
    EXPECT_EQ(m.descender, f.descender);
    EXPECT_EQ(m.xHeight, f.xHeight);
    EXPECT_EQ(m.internalLeading, f.internalLeading);
    EXPECT_EQ(m.externalLeading, f.externalLeading);
    EXPECT_EQ(m.aveCharWidth, f.aveCharWidth);
    EXPECT_EQ(m.maxCharInc, f.maxCharInc);
    EXPECT_EQ(m.maxBaselineExt, f.maxBaselineExt);
}

// Every character lies between the descender and the ascender, and the
// rectangle Draw reports is exactly the box of the pels it changed.
TEST_F(FontTest, EveryCharacterFitsTheLineAndReportsWhatItTouched) {
    const Metrics& m = SystemMetrics();
    // Leaves at least 20 pels on the left and below, so that the buffer's edge does not cut a
    // glyph and hide an overhang.
    const int x = 20, y = 20;
    for (int c = 1; c < 256; ++c) {
        // Where char is signed, codes from 128 up become negative here, so the glyph lookup has to
        // treat them as unsigned bytes.
        const std::string text(1, static_cast<char>(c));
        PixelBuffer b(48, 48);
        const Rect touched = Draw(b.View(), b.View().Bounds(), x, y, text, WHITE);
        SCOPED_TRACE("character " + std::to_string(c));
        EXPECT_EQ(touched, Changed(b, 0));
        // The control ranges of Latin-1, 0x00 to 0x1F and 0x7F to 0x9F, take no room and leave no
        // pels.
        const bool control = c < 0x20 || (c >= 0x7F && c < 0xA0);
        if (control) {
            EXPECT_EQ(Advance(text), 0);
            EXPECT_TRUE(touched.Empty());
        }
        if (!touched.Empty()) {
            EXPECT_GE(touched.y0, y - m.descender);
            // The upper bound is exclusive: the highest row allowed is y + ascender - 1.
            EXPECT_LE(touched.y1, y + m.ascender);
        }
    }
}

TEST_F(FontTest, BaselineIsTheLowerEdgeOfRowY) {
    PixelBuffer b(32, 32);
    const Rect r = Draw(b.View(), b.View().Bounds(), 4, 10, "x", WHITE);
    // The glyph stands on row 10 itself, so its rows are 10 to 10 + xHeight - 1.
    EXPECT_EQ(r.y0, 10);
    EXPECT_EQ(r.y1, 10 + SystemMetrics().xHeight);
    const Rect g = Draw(b.View(), b.View().Bounds(), 14, 10, "g", WHITE);
    EXPECT_LT(g.y0, 10) << "descenders go below the baseline";
}

TEST_F(FontTest, AdvanceIsWhereDrawPutsTheNextCharacter) {
    // Drawing a text in two calls, the second one at the position Advance
    // gives for it, must set the same pels as drawing it in one call.
    for (const std::string text : {"Hello, world", "AVAWAY To Ty", "fiffl jij", "\xC5ngstr\xF6m"}) {
        PixelBuffer whole(160, 24);
        Draw(whole.View(), whole.View().Bounds(), 3, 6, text, WHITE);
        for (std::size_t k = 1; k < text.size(); ++k) {
            SCOPED_TRACE(text + " split at " + std::to_string(k));
            const std::string head = text.substr(0, k), tail = text.substr(k);
            PixelBuffer parts(160, 24);
            Draw(parts.View(), parts.View().Bounds(), 3, 6, head, WHITE);
            // The tail starts at Advance(text) - Advance(tail), not at Advance(head), because only
            // the difference includes the kerning across the split. For "To" split after the T,
            // Advance("T") alone would put the o too far right.
            Draw(parts.View(), parts.View().Bounds(), 3 + Advance(text) - Advance(tail), 6, tail,
                 WHITE);
            ASSERT_TRUE(SamePels(whole, parts));
        }
    }
}

TEST_F(FontTest, TextWithoutOverhangStaysWithinItsAdvance) {
    PixelBuffer b(100, 24);
    const Rect r = Draw(b.View(), b.View().Bounds(), 5, 6, "Hello", WHITE);
    EXPECT_GE(r.x0, 5);
    EXPECT_LE(r.x1, 5 + Advance("Hello"));
    // The ink of the last letter must reach past the place where that letter starts.
    EXPECT_GT(r.x1, 5 + Advance("Hell"));
}

TEST_F(FontTest, KerningPullsPairsTogether) {
    EXPECT_LT(Advance("To"), Advance("T") + Advance("o"));
}

// Nothing outside clip ∩ buffer changes; inside it the pels are those of the
// unclipped text.
TEST_F(FontTest, ClipsToTheClipRectangleAndTheBuffer) {
    const std::uint32_t bg = 0x204060;
    const std::string text = "Quick jumps, fox!";
    struct Case {
        Rect clip;
        int x, y;
    };
    const Case cases[] = {
        {{0, 0, 64, 20}, 2, 6},        // the whole buffer
        {{5, 3, 30, 9}, 2, 6},         // cuts through glyphs on every side
        {{-50, -50, 500, 500}, -7, 2}, // larger than the buffer, text off the left and bottom
        {{0, 0, 64, 20}, 40, 15},      // runs off the right and the top
        {{10, 0, 10, 20}, 2, 6},       // empty
        {{70, 0, 90, 20}, 2, 6},       // outside the buffer
        {{0, 0, 64, 20}, 2, -30},      // far below the buffer
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("clip " + std::to_string(c.clip.x0) + "," + std::to_string(c.clip.y0) + " " +
                     std::to_string(c.clip.x1) + "," + std::to_string(c.clip.y1) + " at " +
                     std::to_string(c.x) + "," + std::to_string(c.y));
        PixelBuffer full = Filled(64, 20, bg);
        // The reference is clipped by the buffer alone. Each case must match it inside the clip
        // and keep the background everywhere else.
        Draw(full.View(), full.View().Bounds(), c.x, c.y, text, WHITE);
        PixelBuffer clipped = Filled(64, 20, bg);
        const Rect touched = Draw(clipped.View(), c.clip, c.x, c.y, text, WHITE);
        const Rect inside = c.clip.Intersect(clipped.View().Bounds());
        // The reported box is that of the clipped pels, not of the whole text; for the last three
        // cases it is empty.
        EXPECT_EQ(touched, Changed(clipped, bg));
        for (int y = 0; y < 20; ++y) {
            for (int x = 0; x < 64; ++x) {
                const bool in = !inside.Empty() && inside.Contains({x, y});
                ASSERT_EQ(clipped.At(x, y), in ? full.At(x, y) : bg) << x << "," << y;
            }
        }
    }
}

TEST_F(FontTest, ExtremePositionsDrawNothingAndDoNotOverflow) {
    // Long enough that adding its width to a position near INT_MAX leaves the range of int. Signed
    // overflow is undefined, so Draw must not do that sum in plain int. In the same way, a y close
    // to INT_MIN has no room for subtracting a descender.
    const std::string text(2000, 'W');
    PixelBuffer b(16, 16);
    for (const auto& [x, y] : {std::pair{INT_MAX - 3, 5}, std::pair{INT_MIN, 5},
                               std::pair{5, INT_MAX}, std::pair{5, INT_MIN + 1}}) {
        EXPECT_TRUE(Draw(b.View(), b.View().Bounds(), x, y, text, WHITE, DRAW_MNEMONIC).Empty());
    }
    EXPECT_EQ(Changed(b, 0), Rect{});
    // 2000 letters have 1999 neighbouring pairs, and Advance("WW") - 2 * Advance("W") is the
    // kerning of one pair.
    EXPECT_EQ(Advance(text), 2000 * Advance("W") + 1999 * (Advance("WW") - 2 * Advance("W")));
    // A default view has no pels behind it, so even a clip with an area must draw nothing.
    PixelView none;
    EXPECT_TRUE(Draw(none, {0, 0, 10, 10}, 0, 5, "a", WHITE).Empty());
}

// Mnemonics: the underline is the row UNDERLINE_DROP below the baseline row,
// across the advance of the marked character, and the rest is the text
// without its markers.
TEST_F(FontTest, MnemonicUnderlinesTheMarkedCharacter) {
    struct Case {
        const char* marked;
        const char* plain; // drawn without DRAW_MNEMONIC
        int from, to;      // underlined columns relative to x; from == to: none
    };
    // The column where the marked letter starts, measured as the width up to its end less its own
    // width. That way the kerning with the letter before it is included.
    const int fA = Advance("Fi") - Advance("i");
    const int fiA = Advance("Fil") - Advance("l");
    const int tA = Advance("~F") - Advance("F");
    // A doubled marker stands for one literal tilde and a marker at the end is dropped. In
    // "~~~File" the first two make the tilde and the third marks the F, so the underline starts
    // after the tilde's advance.
    const Case cases[] = {
        {"~File", "File", 0, Advance("F")},
        {"F~ile", "File", fA, fA + Advance("i")},
        {"Fi~le", "File", fiA, fiA + Advance("l")},
        {"F~~ile", "F~ile", 0, 0},
        {"File~", "File", 0, 0},
        {"~~~File", "~File", tA, tA + Advance("F")},
    };
    const int x = 4, y = 8;
    const std::uint32_t colour = 0x00C000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.marked);
        EXPECT_EQ(Advance(c.marked, DRAW_MNEMONIC), Advance(c.plain));
        PixelBuffer marked(64, 24), plain(64, 24);
        const Rect r =
            Draw(marked.View(), marked.View().Bounds(), x, y, c.marked, colour, DRAW_MNEMONIC);
        Draw(plain.View(), plain.View().Bounds(), x, y, c.plain, colour);
        EXPECT_EQ(r, Changed(marked, 0));
        const int uy = y - UNDERLINE_DROP;
        for (int px = 0; px < 64; ++px) {
            const bool under = px >= x + c.from && px < x + c.to;
            // Outside the underline the row must be empty, which holds because none of these texts
            // has a letter that goes below the baseline.
            EXPECT_EQ(marked.At(px, uy), under ? colour : 0u) << px;
            // With the underline row replaced by the plain one, the comparison below covers all
            // the other rows.
            marked.View().At(px, uy) = plain.At(px, uy); // leave the rest to compare
        }
        EXPECT_TRUE(SamePels(marked, plain));
    }
}

TEST_F(FontTest, WithoutTheFlagATildeIsACharacter) {
    EXPECT_GT(Advance("~a"), Advance("a"));
    PixelBuffer b(32, 24);
    const Rect r = Draw(b.View(), b.View().Bounds(), 2, 8, "~", WHITE);
    EXPECT_FALSE(r.Empty());
    EXPECT_GT(r.y0, 8) << "a tilde sits high, no underline";
}

// The written blend: dst + (src - dst) * a / 255 per channel, truncating; the
// coverage a of each pel is what white over black leaves there.
TEST_F(FontTest, BlendsCoverageOverTheBackground) {
    const std::string text = "Agile qx";
    PixelBuffer cover(64, 20);
    // White over a zeroed buffer gives 0 + 255 * a / 255 = a in each channel, so the result is the
    // coverage itself.
    Draw(cover.View(), cover.View().Bounds(), 2, 6, text, WHITE);
    const std::uint32_t bg = 0xAB336699, colour = 0xFF8000;
    PixelBuffer b = Filled(64, 20, bg);
    Draw(b.View(), b.View().Bounds(), 2, 6, text, colour);
    int partial = 0, full = 0;
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 64; ++x) {
            const int a = static_cast<int>(cover.At(x, y) & 0xFF);
            // All three channels carry the same coverage, so the smoothing is gray and not per
            // colour stripe.
            ASSERT_EQ(cover.At(x, y), 0x010101u * static_cast<unsigned>(a));
            // The top byte is no part of the blend: the 0xAB of the background has to survive.
            std::uint32_t want = bg & 0xFF000000u;
            for (int shift = 0; shift <= 16; shift += 8) {
                const int d = static_cast<int>((bg >> shift) & 0xFF);
                const int s = static_cast<int>((colour >> shift) & 0xFF);
                // Multiplying before dividing keeps the precision, and the division truncates
                // towards zero. With d = 153, s = 0 and a = 128, -19584 / 255 gives -76 and the
                // result is 77; rounding down would give 76.
                want |= static_cast<std::uint32_t>(d + (s - d) * a / 255) << shift;
            }
            ASSERT_EQ(b.At(x, y), want) << x << "," << y << " coverage " << a;
            partial += a > 0 && a < 255;
            full += a == 255;
        }
    }
    EXPECT_GT(partial, 0) << "the text is anti-aliased";
    EXPECT_GT(full, 0) << "stems are fully covered";
}

// Two threads draw at once into halves of one buffer, both touching the
// font first, while it loads.
TEST(FontThreads, TwoThreadsDrawAtOnce) {
    PixelBuffer shared(200, 40);
    const PixelView v = shared.View();
    // Releases both threads together, which makes their first calls as likely as possible to
    // collide.
    std::barrier start(2);
    auto work = [&](int half) {
        start.arrive_and_wait();
        // Half 0 owns rows 0 to 19 and half 1 rows 20 to 39. No pel belongs to both, so the buffer
        // needs no lock and the font is what the threads share.
        const Rect clip{0, half * 20, 200, half * 20 + 20};
        for (int i = 0; i < 200; ++i) {
            // The start moves through -3 to 3, so the left edge also cuts glyphs. Each pass blends
            // over the one before it, so the result depends on the number and order of the passes.
            Draw(v, clip, (i % 7) - 3, half * 20 + 5, "Threads ~draw text at once",
                 0x10FF80 * (half + 1), DRAW_MNEMONIC);
            (void)Advance("Threads", 0);
            (void)SystemMetrics();
        }
    };
    std::thread a(work, 0), b(work, 1);
    a.join();
    b.join();
    ASSERT_TRUE(Available());
    // The halves saw the same font: same shapes in each.
    PixelBuffer lower(200, 40), upper(200, 40);
    // Replays the same 200 passes in one thread with the same positions and colours; a single
    // drawing would not match, because partly covered pels grow denser with each pass.
    for (int i = 0; i < 200; ++i) {
        Draw(lower.View(), {0, 0, 200, 20}, (i % 7) - 3, 5, "Threads ~draw text at once", 0x10FF80,
             DRAW_MNEMONIC);
        Draw(upper.View(), {0, 20, 200, 40}, (i % 7) - 3, 25, "Threads ~draw text at once",
             0x10FF80 * 2, DRAW_MNEMONIC);
    }
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 200; ++x) {
            ASSERT_EQ(shared.At(x, y), y < 20 ? lower.At(x, y) : upper.At(x, y)) << x << "," << y;
        }
    }
}

} // namespace
