// Which host the environment asks for, decided once at start-up, before the
// window system starts, because the mode changes what the desktop does (a
// module's windows are never published to the user's other programs).
//
//   XSCREENSAVER_WINDOW=ID   a screen-saver module: the screen is drawn into
//   PM_WINDOW_ID=ID          that window (decimal or 0x hexadecimal); the
//                            first one set wins, and either one wins over
//                            PM_HOST, since the screen saver sets only it
//   PM_HOST=wallpaper        the SDL window as the real desktop's background
//                            over every monitor as one arena, or over the
//                            one monitor PM_MONITOR names (a number, 0 the
//                            primary, or a name such as HDMI-A-1) in an X11
//                            session; with WAYLAND_DISPLAY set, background-
//                            layer surfaces on the outputs (wayland.h)
//   PM_HOST=sdl | headless   a window of its own, or none (host.h); the
//                            window's Background Mode takes the wallpaper's
//                            PM_MONITOR
//
// PM_BATTERY (battery.h) is read here too, in every mode, so that a bad value
// is refused before anything shows.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace pm::host {

enum class HostMode { Window, Wallpaper, Module };

// PM_MONITOR, as the wallpaper drivers take it.
struct MonitorChoice {
    bool all = true;  // unset: every monitor, as one arena
    int number = -1;  // 0 the primary, then the others in the display's order
    std::string name; // the output's or monitor's name, as the display has it
};

// A number (decimal, 0 to 63) or a name: a letter, then letters, digits and
// "-_.:", at most 63 in all. False for anything else.
bool ParseMonitor(std::string_view text, MonitorChoice& out);

// One monitor of the display, in its pels, y down from the top.
struct Monitor {
    std::string name;
    int x = 0, y = 0, width = 0, height = 0;
    bool primary = false;
};

// What a wallpaper covers: the bounding box of the monitors chosen, and
// those monitors.
struct Arena {
    Monitor box; // its name: the one monitor's, or "" for all of them
    std::vector<Monitor> monitors;
};

// The arena `choice` asks for on `monitors` (the primary first, then the
// others in the display's order). False, with one line in `error` that lists
// the monitors there are, when the choice names none of them.
bool ChooseArena(const MonitorChoice& choice, const std::vector<Monitor>& monitors, Arena& out,
                 std::string& error);

struct HostChoice {
    HostMode mode = HostMode::Window;
    unsigned long window = 0;   // Module: the X window to draw into
    MonitorChoice monitor{};    // PM_MONITOR: the wallpaper's, Background Mode's
    bool pauseOnBattery = true; // Wallpaper, Module: PM_BATTERY is not "run"
    bool wayland = false;       // Wallpaper: on Wayland, and not X11
};

// False, with a one-line message in `error`, for a value that names no
// window or monitor, or a wallpaper asked for outside an X11 session.
bool ChooseHost(HostChoice& out, std::string& error);

// Parses an X window id as the screen saver gives it: decimal, or
// hexadecimal after 0x; false for anything else, 0 and values beyond 32 bits
// included.
bool ParseWindowId(const std::string& text, unsigned long& id);

} // namespace pm::host
