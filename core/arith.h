// The exact integer arithmetic of the simulation.
//
// Positions, velocities and accelerations are signed 32-bit words whose sums,
// differences and products wrap modulo 2^32; division truncates toward zero and
// never traps; >> rounds toward minus infinity. A few counts are 16-bit words
// that wrap modulo 2^16. Signed overflow is undefined in C++, so every such
// operation goes through one of these helpers (wrapping is done in unsigned
// arithmetic; C++20 defines the narrowing conversion back as modular).
#pragma once

#include "core/types.h"

#include <limits>

inline LONG AddWrap(LONG a, LONG b) {
    return static_cast<LONG>(static_cast<ULONG>(a) + static_cast<ULONG>(b));
}

inline LONG SubWrap(LONG a, LONG b) {
    return static_cast<LONG>(static_cast<ULONG>(a) - static_cast<ULONG>(b));
}

// The low 32 bits of the full product.
inline LONG MulWrap(LONG a, LONG b) {
    return static_cast<LONG>(static_cast<ULONG>(a) * static_cast<ULONG>(b));
}

// 0 − a; the negation of −2^31 is −2^31.
inline LONG NegWrap(LONG a) {
    return SubWrap(0, a);
}

// |a|, with |−2^31| = −2^31 (the arena test depends on it).
inline LONG AbsWrap(LONG a) {
    return a < 0 ? NegWrap(a) : a;
}

// Truncating division. −2^31 / −1 gives −2^31. A zero divisor gives 0: the
// settings never allow one, and a half-edited record must not bring the
// program down.
inline LONG DivTrunc(LONG a, LONG b) {
    if (b == 0) {
        return 0;
    }
    if (b == -1) {
        return NegWrap(a);
    }
    return a / b;
}

// Arithmetic right shift: −1 >> 7 is −1.
inline LONG ShrArith(LONG a, int cBits) {
    return a >> cBits;
}

// The low 16 bits, read as a signed word.
inline SHORT TruncShort(LONG a) {
    return static_cast<SHORT>(a);
}

// 16-bit sum and product, wrapping modulo 2^16.
inline SHORT AddShort(SHORT a, SHORT b) {
    return TruncShort(AddWrap(a, b));
}
inline SHORT MulShort(SHORT a, SHORT b) {
    return TruncShort(MulWrap(a, b));
}

// 16-bit remainder with the sign of the dividend; a zero divisor gives 0 for
// the same reason as DivTrunc. −32768 % −1 is 0 in the widened arithmetic.
inline SHORT ModShort(SHORT a, SHORT b) {
    if (b == 0) {
        return 0;
    }
    return TruncShort(static_cast<LONG>(a) % static_cast<LONG>(b));
}
