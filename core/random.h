// The pattern generator: a linear congruential generator, one state per
// thread, 0 until that thread seeds it. The main thread's state makes the
// patterns of commands and start-up; the paint thread's makes the patterns
// after an escape and the colour cycling, and never mixes with the other.
#pragma once

#include "core/types.h"

void SeedRandom(USHORT usSeed);

// 0 to 32767.
SHORT NextRandom();

// The calling thread's state, for a program that plays both threads' parts on
// one thread and keeps their generators apart by swapping states.
ULONG QueryRandomState();
void SetRandomState(ULONG ulState);
