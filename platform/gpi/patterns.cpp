/*
 * Builds the 8 x 8 area patterns at compile time and looks them up by symbol. Make turns a rule
 * over (x, y) into eight row bytes, so no table is written out by hand. FindPattern hands out
 * pointers to these constants, which last as long as the program and need no release.
 */
#include "platform/gpi/patterns.h"

#include "platform/gpi/gpi.h"

namespace pm::gpi {

namespace {

template <class Pred>
constexpr PatternBits Make(Pred setAt) {
    PatternBits p{};
    for (int y = 0; y < 8; ++y) {
        std::uint8_t row = 0;
        for (int x = 0; x < 8; ++x) {
            if (setAt(x, y)) {
                // The leftmost pel is the highest bit: a rule true for x = 0 and x = 4 gives 0x80
                // | 0x08 = 0x88.
                row = static_cast<std::uint8_t>(row | (0x80 >> x));
            }
        }
        p.rows[y] = row;
    }
    return p;
}

// Within one 8 x 8 tile x - y + 8 is never negative, so % is the modulo.
constexpr PatternBits SOLID = Make([](int, int) { return true; });
constexpr PatternBits NOSHADE = Make([](int, int) { return false; });
constexpr PatternBits VERT = Make([](int x, int) { return x % 4 == 0; });
constexpr PatternBits HORIZ = Make([](int, int y) { return y % 4 == 0; });
constexpr PatternBits DIAG1 = Make([](int x, int y) { return (x - y + 8) % 4 == 0; });
constexpr PatternBits DIAG2 = Make([](int x, int y) { return (x - y + 8) % 8 < 2; });
constexpr PatternBits DIAG3 = Make([](int x, int y) { return (x + y) % 4 == 0; });
// The band wraps at the tile's edge so that neighbouring tiles join: row 1 sets x = 7 and x = 0,
// giving 0x81.
constexpr PatternBits DIAG4 = Make([](int x, int y) { return (x + y) % 8 < 2; });
constexpr PatternBits HALFTONE = Make([](int x, int y) { return (x + y) % 2 == 0; });

} // namespace

bool PatternBits::Solid() const {
    for (std::uint8_t r : rows) {
        if (r != 0xFF) {
            return false;
        }
    }
    return true;
}

bool PatternBits::Empty() const {
    for (std::uint8_t r : rows) {
        if (r != 0) {
            return false;
        }
    }
    return true;
}

const PatternBits* FindPattern(LONG symbol) {
    switch (symbol) {
        case PATSYM_DEFAULT:
        case PATSYM_SOLID:
            return &SOLID;
        case PATSYM_NOSHADE:
            return &NOSHADE;
        case PATSYM_VERT:
            return &VERT;
        case PATSYM_HORIZ:
            return &HORIZ;
        case PATSYM_DIAG1:
            return &DIAG1;
        case PATSYM_DIAG2:
            return &DIAG2;
        case PATSYM_DIAG3:
            return &DIAG3;
        case PATSYM_DIAG4:
            return &DIAG4;
        case PATSYM_HALFTONE:
            return &HALFTONE;
        default:
            return nullptr;
    }
}

} // namespace pm::gpi
