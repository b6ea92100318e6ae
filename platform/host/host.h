// Host drivers show the screen and feed the system input queue. They know the
// screen (platform/win/screen.h), the input queue (platform/win/input.h) and
// what the window system publishes for the host window, its title, icon and
// pointer (platform/win/hostlook.h), and nothing else of the window system.
#pragma once

#include <memory>
#include <string>

#include "platform/host/hostmode.h"
#include "platform/win/screen.h"

namespace pm::host {

class Driver {
  public:
    virtual ~Driver() = default;
    // Stops the driver; after it returns the driver touches neither the
    // screen nor the input queue.
    virtual void Stop() = 0;
};

// Starts the driver that PM_HOST names: "sdl" (the default when a display is
// available) or "headless". When PM_SCRIPT is set the driver plays that file.
// Null, with a one-line message in `error`, when no driver can start (for
// instance no display and no PM_HOST=headless).
std::unique_ptr<Driver> StartHost(win::Screen& screen, std::string& error);
// The same for a host already chosen (hostmode.h): a module draws into the
// window it was given (xmodule.h) and plays no script, since it takes no
// input; a wallpaper is the SDL driver's (sdl.h), scripts included.
std::unique_ptr<Driver> StartHost(win::Screen& screen, const HostChoice& choice,
                                  std::string& error);

} // namespace pm::host
