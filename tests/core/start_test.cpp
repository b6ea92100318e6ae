/*
 * Looks at the globals as static initialisation leaves them. It uses no fixture, since WorldTest
 * would reset the same values, so it must run before anything else in its process changes them.
 */
#include "core/bodies.h"
#include "core/settings.h"

#include <gtest/gtest.h>

TEST(Start, WorldIsEmptyAndDerivedValuesAreTwo) {
    EXPECT_EQ(cBodies, 0);
    for (const BODY& body : aBodies) {
        const LONG alFields[] = {body.lColor, body.lBackColor,  body.idShape, body.lPattern,
                                 body.lMass,  body.lMassScaled, body.lX,      body.lY,
                                 body.lZ,     body.lVX,         body.lVY,     body.lVZ,
                                 body.lAX,    body.lAY,         body.lAZ};
        for (LONG l : alFields) {
            EXPECT_EQ(l, 0);
        }
    }
    EXPECT_EQ(lTimeStep, 2);
    EXPECT_EQ(usSizeFactor, 2);
}
