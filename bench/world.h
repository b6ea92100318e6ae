// The world the benchmarks measure: a pattern of cTubes bodies of every
// shape, made in the program's start-up order with the clock standing still
// at second 1 (a benchmark may move it on for other patterns), so every run
// measures the same bodies.
#pragma once

#include "core/pattern.h"
#include "core/settings.h"

inline ULONG ulBenchTime = 1;

inline ULONG QueryBenchTime(void) {
    return ulBenchTime;
}

inline void StartBenchWorld(SHORT cTubes) {
    pfnCalendarTime = QueryBenchTime;
    ulBenchTime = 1;
    InitShapeTable();
    SetDefaultSettings();
    SETTINGS.cMinTubes = SETTINGS.cMaxTubes = cTubes;
    SETTINGS.fsActiveShapes = FS_ALLSHAPES;
    ClampSettings();
    ShapesFromMask();
    InitColorTable();
    ApplySpeed();
    ApplySize();
    NewPattern();
}
