// The monitors of an X display, as XRandR 1.5 lists them (xrandr
// --listmonitors): the outputs in use and the monitors the user set up
// (xrandr --setmonitor), each with its name and its part of the root window.
// The primary comes first, then the others in the server's order. A server
// without XRandR 1.5 has one monitor, "screen", the whole root window.
//
// Plain Xlib behind this header, which names nothing of X but its display.
#pragma once

#include <vector>

#include "platform/host/hostmode.h"

struct _XDisplay;

namespace pm::host {

std::vector<Monitor> X11Monitors(_XDisplay* display);

// The same through a connection of its own to $DISPLAY, for the start: empty
// when the display cannot be reached.
std::vector<Monitor> X11Monitors();

// Asks the server to say when the monitors change: RRScreenChangeNotify (an
// output plugged in or out, a new mode) and the root window's
// ConfigureNotify, which a monitor set up or removed by hand gives.
// MonitorEvent says whether an event is one of those; it passes XRandR's
// screen changes to Xlib, as XRandR asks.
void WatchX11Monitors(_XDisplay* display);
bool MonitorEvent(_XDisplay* display, const void* xevent);

} // namespace pm::host
