// Whether full-screen windows hide a wallpaper: a window manager's client
// (_NET_CLIENT_LIST) with _NET_WM_STATE_FULLSCREEN, mapped, on the current
// desktop (or on all of them), whose rectangle covers the monitor. Under a
// compositing manager the server never calls the wallpaper covered, so
// this is the rule that finds a film or a game on every monitor.
//
// Plain Xlib behind this header, which names nothing of X but its display.
// The caller's connection must ignore errors: a client may go while it is
// looked at.
#pragma once

#include <vector>

#include "platform/host/hostmode.h"

struct _XDisplay;

namespace pm::host {

// True when every monitor of `monitors` has such a window over it; false
// for no monitors, and without a window manager that lists its clients.
// Every client looked at is asked to tell `display` of its property changes
// and of being mapped, unmapped, moved or destroyed, so that the caller
// knows when to ask again.
bool FullScreenOnEvery(_XDisplay* display, const std::vector<Monitor>& monitors, unsigned long own);

} // namespace pm::host
