// What SDL's raise does not do on X11: ask the window manager, with a
// _NET_ACTIVE_WINDOW message to the root window, to activate the window.
// SDL_RaiseWindow sends that message as the application asking, which a
// manager that prevents focus stealing may refuse; this one comes as the
// user's own request (source 2, as a task bar's), since it is one: the user
// started the program again. Plain Xlib behind this header.
#pragma once

struct SDL_Window;

namespace pm::host {

// False when the window is not an X11 one (nothing is sent).
bool AskToActivate(SDL_Window* window);

} // namespace pm::host
