// A world started the way the program starts it, with the clock held still.
#pragma once

#include "core/bodies.h"
#include "core/pattern.h"
#include "core/random.h"
#include "core/settings.h"

#include <gtest/gtest.h>

#include <cstring>

inline ULONG ulTestTime = 1;
inline ULONG QueryTestTime(void) {
    return ulTestTime;
}

class WorldTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ulTestTime = 1;
        pfnCalendarTime = QueryTestTime;
        lLastSeed = -1;
        std::memset(aBodies, 0, sizeof aBodies);
        cBodies = 0;
        fEscaped = 0;
        cColorFrames = 0;
        cRestartSeconds = 0;
        SetRandomState(0);
        InitShapeTable();
        SetDefaultSettings();
        ShapesFromMask();
        InitColorTable();
        ApplySpeed();
        ApplySize();
    }

    // After a change of the settings, as start-up would derive from them.
    static void Derive() {
        ShapesFromMask();
        InitColorTable();
        ApplySpeed();
        ApplySize();
    }

    static ULONG StateAfterDraws(USHORT usSeed, int cDraws) {
        SeedRandom(usSeed);
        for (int i = 0; i < cDraws; i++) {
            NextRandom();
        }
        return QueryRandomState();
    }
};
