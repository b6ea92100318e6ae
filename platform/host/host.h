// The host drivers: what shows the screen and feeds the input. Each one is
// written against the port (port.h) and knows nothing else of the window
// system; this header is what the start-up (platform/boot.cpp) sees of them:
// a Driver to stop, and the factories that choose and start one.
//
//   headless   no display; the tests' hooks (headless.h)
//   sdl        a window of its own, or the real desktop's wallpaper (sdl.h)
//   module     a screen saver's module, drawn into a window it is given
//              (xmodule.h)
#pragma once

#include <memory>
#include <string>

#include "platform/host/hostmode.h"
#include "platform/host/port.h"

namespace pm::host {

class ScriptPlayer;

// A running driver. It started in its factory, which returned it only once
// it showed (or failed with a one-line message).
class Driver {
  public:
    virtual ~Driver() = default;
    // Stops the driver; after it returns the driver calls nothing of the
    // port.
    virtual void Stop() = 0;
    // The player of PM_SCRIPT's script, for a driver that takes input; null
    // for one that takes none (a module).
    virtual ScriptPlayer* Script() { return nullptr; }
};

// Starts the driver that PM_HOST names: "sdl" (the default when a display is
// available) or "headless". When PM_SCRIPT is set the driver plays that file.
// Null, with a one-line message in `error`, when no driver can start (for
// instance no display and no PM_HOST=headless).
std::unique_ptr<Driver> StartHost(Port port, std::string& error);
// The same for a host already chosen (hostmode.h): a module draws into the
// window it was given (xmodule.h) and plays no script, since it takes no
// input; a wallpaper is the SDL driver's (sdl.h) on X11 and the Wayland
// driver's (wayland.h) on Wayland, scripts included.
std::unique_ptr<Driver> StartHost(Port port, const HostChoice& choice, std::string& error);

} // namespace pm::host
