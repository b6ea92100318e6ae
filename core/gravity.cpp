#include "core/gravity.h"

#include "core/arith.h"
#include "core/settings.h"

inline constexpr LONG R2_AT_CONTACT = 10;
inline constexpr int C_FRICTION_BITS = 7;

void ClearAccelerations(BODY abody[]) {
    for (int i = 0; i < cBodies; i++) {
        abody[i].lAX = abody[i].lAY = abody[i].lAZ = 0;
    }
}

void ApplyPairForce(BODY* pbodyA, BODY* pbodyB) {
    // The separation in drawing units.
    LONG dX = ShrArith(SubWrap(pbodyB->lX, pbodyA->lX), C_POSITION_FRACTION_BITS);
    LONG dY = ShrArith(SubWrap(pbodyB->lY, pbodyA->lY), C_POSITION_FRACTION_BITS);
    LONG dZ = ShrArith(SubWrap(pbodyB->lZ, pbodyA->lZ), C_POSITION_FRACTION_BITS);

    // A sum that wraps to a negative value is used as it is; only 0 is replaced.
    LONG r2 = AddWrap(AddWrap(MulWrap(dX, dX), MulWrap(dY, dY)), MulWrap(dZ, dZ));
    if (r2 == 0) {
        r2 = R2_AT_CONTACT;
    }

    LONG lStrengthA = pbodyA->lMassScaled;
    LONG lStrengthB = pbodyB->lMassScaled;
    pbodyA->lAX = AddWrap(pbodyA->lAX, DivTrunc(MulWrap(lStrengthB, dX), r2));
    pbodyA->lAY = AddWrap(pbodyA->lAY, DivTrunc(MulWrap(lStrengthB, dY), r2));
    pbodyA->lAZ = AddWrap(pbodyA->lAZ, DivTrunc(MulWrap(lStrengthB, dZ), r2));
    pbodyB->lAX = SubWrap(pbodyB->lAX, DivTrunc(MulWrap(lStrengthA, dX), r2));
    pbodyB->lAY = SubWrap(pbodyB->lAY, DivTrunc(MulWrap(lStrengthA, dY), r2));
    pbodyB->lAZ = SubWrap(pbodyB->lAZ, DivTrunc(MulWrap(lStrengthA, dZ), r2));
}

static LONG Slowed(LONG lV) {
    return SubWrap(lV, ShrArith(lV, C_FRICTION_BITS));
}

void IntegrateBodies(BODY abody[]) {
    for (int i = 0; i < cBodies; i++) {
        BODY& body = abody[i];
        // Read anew for every body: the main thread may change either at any time.
        LONG lStep = lTimeStep;
        body.lVX = AddWrap(body.lVX, MulWrap(body.lAX, lStep));
        body.lVY = AddWrap(body.lVY, MulWrap(body.lAY, lStep));
        body.lVZ = AddWrap(body.lVZ, MulWrap(body.lAZ, lStep));
        if (SETTINGS.fFriction) {
            body.lVX = Slowed(body.lVX);
            body.lVY = Slowed(body.lVY);
            body.lVZ = Slowed(body.lVZ);
        }
        body.lX = AddWrap(body.lX, MulWrap(body.lVX, lStep));
        body.lY = AddWrap(body.lY, MulWrap(body.lVY, lStep));
        body.lZ = AddWrap(body.lZ, MulWrap(body.lVZ, lStep));
        // Far toward negative z is only small on the screen, not gone; and
        // |−2^31| is −2^31, so a body wrapped to there stays in.
        if (AbsWrap(body.lX) > ARENA_LIMIT || AbsWrap(body.lY) > ARENA_LIMIT ||
            body.lZ > ARENA_LIMIT) {
            fEscaped = 1;
        }
    }
}

void GravityStep() {
    ClearAccelerations(aBodies);
    // cBodies is read at every test, as the paint thread always has.
    for (int i = 0; i < cBodies - 1; i++) {
        for (int j = i + 1; j < cBodies; j++) {
            ApplyPairForce(&aBodies[i], &aBodies[j]);
        }
    }
    IntegrateBodies(aBodies);
}
