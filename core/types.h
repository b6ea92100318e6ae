// Base integer types of the simulation. The platform's base header declares
// the same aliases (an alias may be redeclared to the same type) and guards
// TRUE and FALSE with the same macro, so a file may include both.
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
// Two definitions of the same variable in one file are an error even when
// identical, so whichever header comes first defines the pair.
#ifndef PMZELK_BOOL_CONSTANTS
#define PMZELK_BOOL_CONSTANTS
inline constexpr BOOL TRUE = 1;
inline constexpr BOOL FALSE = 0;
#endif
