// What the SDL host asks of X11 before it moves the screen onto the real
// desktop's wallpaper. Plain Xlib behind this header, which names nothing
// of X.
#pragma once

#include <string>

struct SDL_Window;

namespace pm::host {

// Whether a window manager runs on the window's display: the root window
// names a window (_NET_SUPPORTING_WM_CHECK) that names itself. Without
// one, nothing keeps a desktop-type window below the others. False, with
// the reason in `why`, when none does or the window is not an X11 one.
bool WindowManagerRuns(SDL_Window* window, std::string& why);

} // namespace pm::host
