// Colour indexes and the RGB values (0x00RRGGBB) they stand for.
//
// An index names a colour when it is
//   - a logical colour, CLR_WHITE (-2) to CLR_PALEGRAY (15), from the default
//     table of GpiQueryLogColorTable; CLR_BACKGROUND is the current
//     SYSCLR_WINDOW colour and CLR_NEUTRAL the current SYSCLR_WINDOWTEXT;
//   - CLR_TRUE (white, a set bit) or CLR_FALSE (black, a clear bit);
//   - CLR_DEFAULT: CLR_NEUTRAL where it gives a foreground (line, area, text,
//     fill, clrFore) and CLR_BACKGROUND where it gives a background (area
//     background, clrBack);
//   - a system colour, SYSCLR_HELPTEXT (-34) to SYSCLR_SHADOW (-6), from the
//     system colour table below.
// Any other index names no colour: a drawing call given one fails without
// drawing, an attribute call fails and leaves the attributes as they were.
//
// Monochrome bitmaps store a set bit as 0x00FFFFFF and a clear bit as 0. A
// colour drawn on one becomes the nearer of the two: set when
// red + green + blue > 384 (brighter than 808080), so CLR_TRUE, CLR_WHITE and
// pale colours set bits, CLR_FALSE, CLR_BLACK, CLR_DARKGRAY and the dark
// colours clear them.
#pragma once

#include <cstdint>

#include "platform/base/pmdef.h"

namespace pm::gpi {

// The system colour table, shared by every thread. Each entry starts at our
// default (see colors.cpp) and changes only through SetSystemColor. False for
// an index outside SYSCLR_FIRST .. SYSCLR_LAST; the value is taken modulo
// 0x01000000.
bool SetSystemColor(LONG index, ULONG rgb);
// The RGB value of a system colour, or -1 for an index that is none.
LONG QuerySystemColor(LONG index);
// Puts every system colour back to its default.
void ResetSystemColors();

bool IsColorIndex(LONG index);

enum class ColorRole { Foreground, Background };
// False when the index names no colour.
bool ResolveColor(LONG index, ColorRole role, std::uint32_t& rgb);

inline constexpr std::uint32_t MONO_SET = 0x00FFFFFFu;
inline constexpr std::uint32_t MONO_CLEAR = 0;

// The pel value that shows `rgb` on a device of `bitCount` bits per pel.
inline std::uint32_t PelFor(std::uint32_t rgb, int bitCount) {
    if (bitCount != 1) {
        return rgb & 0x00FFFFFFu;
    }
    unsigned sum = ((rgb >> 16) & 0xFF) + ((rgb >> 8) & 0xFF) + (rgb & 0xFF);
    return sum > 384 ? MONO_SET : MONO_CLEAR;
}

} // namespace pm::gpi
