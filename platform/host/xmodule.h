// The screen-saver module's driver: the screen drawn into a window that
// another program made and named (XSCREENSAVER_WINDOW or PM_WINDOW_ID,
// hostmode.h), with Xlib on a thread of its own ("host").
//
// - The screen takes the window's size at start and follows its resizes.
// - No input is read from the window: a module only draws.
// - The pace is the display's: once per refresh (60 Hz: the module does not
//   ask the server for its rate) the changed part of the screen is shown and
//   the display clock ticks (pm::kernel::DisplayTick). While the window is
//   unmapped, fully covered or its monitor blanked (DPMS), and while the
//   machine runs on battery unless PM_BATTERY=run (battery.h), there are
//   neither frames nor ticks; the thread looks again once a second.
// - When the window is destroyed every frame gets WM_CLOSE, so the program
//   ends through its normal path.
#pragma once

#include <memory>
#include <string>

#include "platform/host/host.h"

namespace pm::host {

// Null, with one line in `error`, when the display or the window cannot be
// used.
std::unique_ptr<Driver> StartModule(Port port, unsigned long window, bool pauseOnBattery,
                                    std::string& error);

} // namespace pm::host
