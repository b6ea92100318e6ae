// The area patterns: 8 x 8 bits, aligned to device (0, 0). The pel at device
// (x, y) takes bit (7 - x mod 8) of row (y mod 8); a set bit shows the area
// colour, a clear bit the area background colour with BM_OVERPAINT and leaves
// the pel alone with BM_LEAVEALONE.
//
// Our pattern of each symbol, for device pel (x, y), modulo taken as
// non-negative:
//   PATSYM_SOLID, PATSYM_DEFAULT  every bit set
//   PATSYM_NOSHADE                no bit set
//   PATSYM_VERT                   x mod 4 == 0            (vertical lines)
//   PATSYM_HORIZ                  y mod 4 == 0            (horizontal lines)
//   PATSYM_DIAG1                  (x - y) mod 4 == 0      (thin lines rising to the right)
//   PATSYM_DIAG2                  (x - y) mod 8 < 2       (wide lines rising to the right)
//   PATSYM_DIAG3                  (x + y) mod 4 == 0      (thin lines falling to the right)
//   PATSYM_DIAG4                  (x + y) mod 8 < 2       (wide lines falling to the right)
//   PATSYM_HALFTONE               (x + y) mod 2 == 0      (checkerboard)
// Any other symbol is refused by GpiSetPattern and GpiSetAttrs.
#pragma once

#include <cstdint>

#include "platform/base/pmdef.h"

namespace pm::gpi {

struct PatternBits {
    std::uint8_t rows[8];
    bool Solid() const;
    bool Empty() const;
};

// Null when the symbol is none of ours.
const PatternBits* FindPattern(LONG symbol);

} // namespace pm::gpi
