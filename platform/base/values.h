// The platform's values that the program's simulation core stores in its own
// records: the integer types, TRUE and FALSE, the colour indexes of the
// default colour table and the pattern symbols of Plaid. Defined here once;
// the core includes this header (it holds nothing but these definitions, so
// the core still builds and runs without the platform's libraries), and the
// platform's headers take them from here.
#pragma once

#include <cstdint>

using CHAR = char;
using UCHAR = std::uint8_t;
using BYTE = std::uint8_t;
using SHORT = std::int16_t;
using USHORT = std::uint16_t;
using LONG = std::int32_t;
using ULONG = std::uint32_t;
using BOOL = std::uint32_t;

inline constexpr BOOL TRUE = 1;
inline constexpr BOOL FALSE = 0;

// Colour indexes of the default logical colour table.
inline constexpr LONG CLR_WHITE = -2;
inline constexpr LONG CLR_BLACK = -1;
inline constexpr LONG CLR_BACKGROUND = 0;
inline constexpr LONG CLR_BLUE = 1;
inline constexpr LONG CLR_RED = 2;
inline constexpr LONG CLR_PINK = 3;
inline constexpr LONG CLR_GREEN = 4;
inline constexpr LONG CLR_CYAN = 5;
inline constexpr LONG CLR_YELLOW = 6;
inline constexpr LONG CLR_NEUTRAL = 7;
inline constexpr LONG CLR_DARKGRAY = 8;
inline constexpr LONG CLR_DARKBLUE = 9;
inline constexpr LONG CLR_DARKRED = 10;
inline constexpr LONG CLR_DARKPINK = 11;
inline constexpr LONG CLR_DARKGREEN = 12;
inline constexpr LONG CLR_DARKCYAN = 13;
inline constexpr LONG CLR_BROWN = 14;
inline constexpr LONG CLR_PALEGRAY = 15;

// Area pattern symbols (the patterned ones).
inline constexpr LONG PATSYM_VERT = 9;
inline constexpr LONG PATSYM_HORIZ = 10;
inline constexpr LONG PATSYM_DIAG1 = 11;
inline constexpr LONG PATSYM_DIAG2 = 12;
inline constexpr LONG PATSYM_DIAG3 = 13;
inline constexpr LONG PATSYM_DIAG4 = 14;
inline constexpr LONG PATSYM_HALFTONE = 17;
