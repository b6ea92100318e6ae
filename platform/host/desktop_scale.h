// How many host pels a screen pel takes when PM_SCALE does not say: the
// scale the user's desktop asks of its programs.
//
//   - Under Wayland the compositor tells each window its output's scale, and
//     the SDL driver takes that from the window itself (its drawable size
//     against its size), so a screen pel is 2x2 host pels on an output at
//     scale 2 and follows the window to an output at another scale.
//   - Under X11 nothing tells a window; desktops ask through the
//     environment and the resource database as GTK programs read them:
//     GDK_SCALE when it is a whole number from 1 to 8, otherwise Xft.dpi in
//     the display's resources, one scale step for every 96 dpi (192 is 2,
//     288 is 3), and 1 below 192.
//
// PM_SCALE, when set, wins everywhere.
#pragma once

#include <string_view>

namespace pm::host {

// The X11 rule on its inputs: GDK_SCALE's value (null when unset) and the
// display's resource database as text (RESOURCE_MANAGER, "name:\tvalue"
// lines).
int DesktopScale(const char* gdkScale, std::string_view resources);

// The X11 rule for the display DISPLAY names, read through a connection of
// its own; 1 when the display cannot be reached.
int X11DesktopScale();

} // namespace pm::host
