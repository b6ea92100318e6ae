/*
 * Holds the one set of bodies and counters. NewPattern resets all records before it picks cBodies,
 * so none keeps old motion.
 */
#include "core/bodies.h"

BODY aBodies[C_BODIES_MAX];
SHORT cBodies;
Shared<SHORT> fEscaped;
Shared<SHORT> cColorFrames;
Shared<SHORT> cRestartSeconds;

void ResetBodies(BODY abody[C_BODIES_MAX]) {
    fEscaped = 0;
    cRestartSeconds = 0;
    cColorFrames = 0;
    for (int i = 0; i < C_BODIES_MAX; i++) {
        BODY& body = abody[i];
        body.lX = body.lY = body.lZ = 0;
        body.lVX = body.lVY = body.lVZ = 0;
        body.lMass = 100;
    }
}
