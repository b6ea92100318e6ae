// The live wallpaper on Wayland (PM_HOST=wallpaper with WAYLAND_DISPLAY set):
// a background-layer surface (layer-shell) on each output, drawn from the
// screen at the output's scale, written against libwayland-client alone.
//
// The screen is the arena of the outputs (hostmode.h: every output, or the
// one PM_MONITOR names; numbers count them left to right, then top to
// bottom, from 0); each output shows its rectangle of it, and outputs that come and go while it
// runs are followed. Frames are drawn when the compositor asks for them (its frame callbacks), and
// the display clock ticks on them: outputs nobody sees ask for nothing, and with none asking the
// clock stops and the screen counts as unseen. Pointer and keys reach the window system as in the
// other drivers; scripts (PM_SCRIPT) play as there.
//
// A compositor without layer-shell (or without wl_shm) is refused with one
// line naming what it lacks.
#pragma once

#include <memory>
#include <string>

#include "platform/host/host.h"
#include "platform/host/hostmode.h"
#include "platform/host/port.h"

namespace pm::host {

struct WaylandOptions {
    MonitorChoice monitor{};    // PM_MONITOR
    bool stats = false;         // PM_HOST_STATS=1: frames by output, once a second
    bool pauseOnBattery = true; // no frames while on battery (battery.h)
    // For another driver's Background Mode (StartWaylandBackground).
    bool background = false;
};

std::unique_ptr<Driver> StartWaylandWallpaper(Port port, const WaylandOptions& options,
                                              std::string& error);

// The same wallpaper for a driver that already runs, while its window is in
// Background Mode (sdl_background.cpp): it shows the screen and takes the
// input as above but plays no script, and it does not ask the window system
// for the screen's first size: that is `screen`, which the caller gives in
// its answer to the mode's question (win/presentation.h). Stopping it leaves
// the screen to the caller.
std::unique_ptr<Driver> StartWaylandBackground(Port port, WaylandOptions options, Point& screen,
                                               std::string& error);

} // namespace pm::host
