/*
 * Pins the exact output of the random generator: known sequences for a seeded and an unseeded
 * thread, the width of seed and draw, and the saving of a state.
 */
#include "core/random.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

std::vector<SHORT> Draws(int c) {
    std::vector<SHORT> as;
    for (int i = 0; i < c; i++) {
        as.push_back(NextRandom());
    }
    return as;
}

TEST(Random, SequenceFromSeedOne) {
    SeedRandom(1);
    EXPECT_EQ(Draws(6), (std::vector<SHORT>{41, 18467, 6334, 26500, 19169, 15724}));
}

TEST(Random, SequenceOfAThreadNeverSeeded) {
    std::vector<SHORT> as;
    SeedRandom(1); // this thread's state must not leak into the new one
    std::thread([&] { as = Draws(6); }).join();
    EXPECT_EQ(as, (std::vector<SHORT>{38, 7719, 21238, 2437, 8855, 11797}));
}

TEST(Random, SeedIsZeroExtendedAndDrawsStayIn15Bits) {
    SeedRandom(65535);
    EXPECT_EQ(QueryRandomState(), 65535u);
    SetRandomState(0xFFFFFFFF);
    for (int i = 0; i < 1000; i++) {
        SHORT s = NextRandom();
        ASSERT_GE(s, 0);
        ASSERT_LE(s, 32767);
    }
}

TEST(Random, StateCanBeSetAsideAndRestored) {
    SeedRandom(1);
    NextRandom();
    // The state is taken after one draw, 41, so once it is restored the next draw must be 18467,
    // the second of seed 1, whatever seed 7 did meanwhile.
    ULONG ul = QueryRandomState();
    SeedRandom(7);
    NextRandom();
    SetRandomState(ul);
    EXPECT_EQ(NextRandom(), 18467);
}

} // namespace
