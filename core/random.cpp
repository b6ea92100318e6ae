/*
 * Each draw steps the state, then returns its bits 16 to 30; seed 1 gives 41 first.
 */
#include "core/random.h"

static thread_local ULONG ulRandomState = 0;

void SeedRandom(USHORT usSeed) {
    ulRandomState = usSeed;
}

SHORT NextRandom() {
    ulRandomState = ulRandomState * 214013u + 2531011u; // modulo 2^32
    return static_cast<SHORT>((ulRandomState >> 16) & 0x7FFF);
}

ULONG QueryRandomState() {
    return ulRandomState;
}

void SetRandomState(ULONG ulState) {
    ulRandomState = ulState;
}
