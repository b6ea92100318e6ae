/*
 * Builds the activation request by hand and sends it over SDL's own X connection, so there is no
 * second connection to open or close.
 */
#include "platform/host/x11_raise.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <X11/Xlib.h>

namespace pm::host {

bool AskToActivate(SDL_Window* window) {
    SDL_SysWMinfo info;
    // SDL reads the version to know which layout of info the caller was built with, so it must be
    // set before the call.
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) {
        return false;
    }
    Display* d = info.info.x11.display;
    const ::Window root = DefaultRootWindow(d);
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = info.info.x11.window;
    e.xclient.message_type = XInternAtom(d, "_NET_ACTIVE_WINDOW", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = 2; // the source: a request of the user's
    e.xclient.data.l[1] = CurrentTime;
    e.xclient.data.l[2] = 0; // no window of ours is active
    // Window managers select substructure redirection on the root, so this mask is what brings the
    // message to them; the flush sends it without waiting for more requests.
    XSendEvent(d, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
    XFlush(d);
    return true;
}

} // namespace pm::host
