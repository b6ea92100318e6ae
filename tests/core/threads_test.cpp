// The words the main thread changes while the paint thread runs a frame.
#include "core/colorcycle.h"
#include "core/gravity.h"

#include "tests/core/world_fixture.h"

#include <atomic>
#include <thread>

namespace {

using ThreadsTest = WorldTest;

TEST_F(ThreadsTest, SettingsChangeDuringFramesWithoutARace) {
    SETTINGS.cMaxTubes = 30;
    Derive();
    NewPattern();
    std::atomic<bool> fStop = false;
    std::atomic<int> cFrames = 0;
    std::thread paint([&] {
        while (!fStop) {
            GravityStep();
            CycleColors();
            fEscaped = 0;
            cFrames++;
        }
    });
    // Keep changing them until the paint thread has run a good many frames.
    for (int i = 0; cFrames < 2000; i++) {
        SETTINGS.fFriction = SHORT(i & 1);
        SETTINGS.fVariableColor = SHORT((i >> 1) & 1);
        SETTINGS.cColorCycle = SHORT(1 + i % 5);
        lTimeStep = 1 + i % 6;
        if (i % 7 == 0) {
            cColorFrames = 0;
        }
        SHORT fSeen = fEscaped; // the timer and commands read it
        (void)fSeen;
    }
    fStop = true;
    paint.join();
    SUCCEED();
}

} // namespace
