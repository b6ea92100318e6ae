// One step of the world: every pair attracts, then velocities and positions
// advance by lTimeStep (semi-implicit Euler), Friction slows the bodies, and a
// body past the arena bound raises fEscaped. The force law falls off with the
// distance, not its square; all arithmetic is the wrapping kind of core/arith.h.
#pragma once

#include "core/bodies.h"
#include "core/types.h"

// Position units; about 3906 drawing units.
inline constexpr LONG ARENA_LIMIT = 500000;

void ClearAccelerations(BODY abody[]);

// Adds the attraction between A and B (A the lower index) to both
// accelerations: A is pulled by B's strength and B by A's.
void ApplyPairForce(BODY* pbodyA, BODY* pbodyB);

void IntegrateBodies(BODY abody[]);

// ClearAccelerations, ApplyPairForce for every pair i < j, IntegrateBodies.
void GravityStep();
