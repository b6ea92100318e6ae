// The system font: DejaVu Sans (regular), found with fontconfig, rasterised
// with FreeType at one fixed size, anti-aliased. Texts are bytes taken as
// Latin-1 code points.
//
// Our choices:
// - Size: 12 pels to the em (FreeType pixel size 12, hinted), which gives the
//   average character width of a classic system font, 7 pels.
// - Glyph placement: the baseline is the lower edge of row y, so a character
//   drawn at (x, y) that rests on the baseline has its lowest row at y;
//   descenders go below it. Every character lies within
//   [y - descender, y + ascender).
// - Advances are FreeType's hinted advances in whole pels, plus the font's
//   pair kerning (grid-fitted, whole pels) between neighbouring characters.
//   Advance() and Draw() place characters through the same code, so a text's
//   advance is exactly where Draw() would put the next character.
// - Control bytes (0x00-0x1F, 0x7F-0x9F) have no glyph and no width.
// - Without the font (not installed, or FreeType cannot load it) Available()
//   is false, SystemMetrics() gives the fallback values below, every text has
//   zero width and nothing is drawn.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/base/pixels.h"

namespace pm::text {

struct Metrics {
    int emHeight;        // pels
    int ascender;        // above the baseline, pels: the highest glyph or the font's value
    int descender;       // below the baseline, pels, positive: the lowest glyph or the font's
    int xHeight;         // height of 'x'
    int internalLeading; // ascender + descender - emHeight, when positive
    int externalLeading; // the font's line gap beyond ascender + descender, when positive
    int aveCharWidth;    // mean advance of 'a'..'z' and space, rounded to the nearest pel
    int maxCharInc;      // largest advance of a Latin-1 character
    int maxBaselineExt;  // ascender + descender
};

// The metrics used when the font cannot be loaded: those DejaVu Sans has at
// this size, so layouts keep their shape.
inline constexpr Metrics FALLBACK_METRICS = {12, 12, 3, 7, 3, 0, 7, 12, 15};

// The metrics of the system font; loads the font on first use. Thread-safe.
const Metrics& SystemMetrics();

// True when the font could be loaded. Without it every text has zero width
// and draws nothing, so the window system still runs.
bool Available();

// With DRAW_MNEMONIC a '~' is not drawn and underlines the character after it;
// "~~" draws one '~' and underlines nothing; a '~' at the end is dropped.
inline constexpr unsigned DRAW_MNEMONIC = 0x0001;

// The mnemonic underline: one pel high, across the character's advance, on
// the row this many pels below the baseline row (so one clear row between it
// and the characters that rest on the baseline).
inline constexpr int UNDERLINE_DROP = 2;

// Width in pels of the text as Draw would set it.
int Advance(std::string_view text, unsigned flags = 0);

// Draws the text with the left end of its baseline at (x, y) in buffer
// coordinates, blending the glyph coverage a (0..255) with rgb (0x00RRGGBB)
// onto the pels, channel by channel: dst + (src - dst) * a / 255, the
// division truncating toward zero (a = 255 sets the colour exactly). The
// unused top byte of a pel is left as it was. Clipped to clip ∩ the buffer.
// Thread-safe: any number of threads may draw at once (into different pels).
// Returns the rectangle touched, the union of the clipped glyph and underline
// boxes (empty when nothing was drawn).
Rect Draw(const PixelView& dst, const Rect& clip, int x, int y, std::string_view text,
          std::uint32_t rgb, unsigned flags = 0);

} // namespace pm::text
