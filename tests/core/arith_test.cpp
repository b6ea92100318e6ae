/*
 * Pins the integer helpers at the edges where plain C++ arithmetic would overflow, trap or round
 * differently: 32-bit wrapping, division, right shift and 16-bit words.
 */
#include "core/arith.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

constexpr LONG MIN = INT32_MIN;
constexpr LONG MAX = INT32_MAX;

TEST(Arith, WrappingAddSubMul) {
    EXPECT_EQ(AddWrap(MAX, 1), MIN);
    EXPECT_EQ(SubWrap(MIN, 1), MAX);
    EXPECT_EQ(MulWrap(65536, 65536), 0);
    EXPECT_EQ(MulWrap(100000, 100000), 1410065408); // low 32 bits of 10^10
    EXPECT_EQ(MulWrap(-3, 7), -21);
    // Two's complement has no +2^31, so negating the minimum wraps back to itself, and its
    // absolute value stays negative.
    EXPECT_EQ(NegWrap(MIN), MIN);
    EXPECT_EQ(AbsWrap(MIN), MIN);
    EXPECT_EQ(AbsWrap(-5), 5);
}

TEST(Arith, DivisionTruncatesAndNeverTraps) {
    struct {
        LONG a, b, q;
    } aCases[] = {
        {7, 2, 3},       {-7, 2, -3},    {7, -2, -3},   {-7, -2, 3},
        {7990, 500, 15}, {MIN, -1, MIN}, {MIN, 1, MIN}, {5, 0, 0}, // a zero divisor gives 0
    };
    for (auto c : aCases) {
        EXPECT_EQ(DivTrunc(c.a, c.b), c.q) << c.a << " / " << c.b;
    }
}

TEST(Arith, ShiftRoundsTowardMinusInfinity) {
    EXPECT_EQ(ShrArith(-1, 7), -1);
    EXPECT_EQ(ShrArith(127, 7), 0);
    EXPECT_EQ(ShrArith(128, 7), 1);
    EXPECT_EQ(ShrArith(-128, 7), -1);
    // -129 / 128 is just below -1, so the shift gives -2 where a truncating division would give
    // -1.
    EXPECT_EQ(ShrArith(-129, 7), -2);
    EXPECT_EQ(ShrArith(MIN, 7), -16777216);
}

TEST(Arith, SixteenBitWords) {
    EXPECT_EQ(TruncShort(70000), 4464);
    // 40000 - 65536 = -25536, since bit 15 becomes the sign.
    EXPECT_EQ(TruncShort(40000), -25536);
    EXPECT_EQ(AddShort(32767, 1), -32768);
    EXPECT_EQ(MulShort(300, 300), 24464); // 90000 mod 65536
    EXPECT_EQ(ModShort(-7, 3), -1);
    EXPECT_EQ(ModShort(7, -4), 3);
    // The quotient 32768 doesn't fit in 16 bits, yet the remainder must still come out as 0.
    EXPECT_EQ(ModShort(-32768, -1), 0);
    EXPECT_EQ(ModShort(9, 0), 0);
}

} // namespace
