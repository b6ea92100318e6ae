// Which host the environment asks for, decided once at start-up, before the
// window system starts, because the mode changes what the desktop does (a
// module's windows are never published to the user's other programs).
//
//   XSCREENSAVER_WINDOW=ID   a screen-saver module: the screen is drawn into
//   PM_WINDOW_ID=ID          that window (decimal or 0x hexadecimal); the
//                            first one set wins, and either one wins over
//                            PM_HOST, since the screen saver sets only it
//   PM_HOST=wallpaper        the SDL window as the real desktop's background
//                            on monitor PM_MONITOR (0, the primary, unless
//                            set); an X11 session only
//   PM_HOST=sdl | headless   a window of its own, or none (host.h)
//
// PM_BATTERY (battery.h) is read here too, in every mode, so that a bad value
// is refused before anything shows.
#pragma once

#include <string>

namespace pm::host {

enum class HostMode { Window, Wallpaper, Module };

struct HostChoice {
    HostMode mode = HostMode::Window;
    unsigned long window = 0;   // Module: the X window to draw into
    int monitor = 0;            // Wallpaper: SDL's display index
    bool pauseOnBattery = true; // Wallpaper, Module: PM_BATTERY is not "run"
};

// False, with a one-line message in `error`, for a value that names no
// window or monitor, or a wallpaper asked for outside an X11 session.
bool ChooseHost(HostChoice& out, std::string& error);

// Parses an X window id as the screen saver gives it: decimal, or
// hexadecimal after 0x; false for anything else, 0 and values beyond 32 bits
// included.
bool ParseWindowId(const std::string& text, unsigned long& id);

} // namespace pm::host
