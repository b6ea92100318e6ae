// The world as the program's two threads would run it, on one thread.
//
// The first pattern is made on the main thread's generator; every frame after
// it runs in the paint thread's order on the paint thread's generator, which
// starts at state 0 and is reseeded only by the patterns it makes itself after
// an escape. The clock stands still at the chosen second.
#pragma once

#include "tools/pmzelk-core/options.h"

#include <string>

// Start-up in the program's order: the defaults or the stored block, the
// options, the settings clamp, the shape and colour tables, speed and size, and
// the first pattern. Fails, with a message, on a bad settings file or options
// that contradict each other.
bool StartWorld(const CoreOptions& opts, std::string& strError);

// One frame: the gravity step and the colour cycling, then, after an escape, a
// new pattern. With fDraw the frame is drawn into the picture (DrawBodies runs
// the colour cycling), and a new pattern clears the picture as the program's
// New Pattern command clears the window. Returns whether a body escaped.
bool RunFrame(bool fDraw = false);
