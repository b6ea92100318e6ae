#include "platform/host/sdl_background_x11.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include "platform/host/x11_property.h"

namespace pm::host {

namespace {

bool failed = false; // an X error came while a check ran (SDL's thread only)

int NoteError(Display*, XErrorEvent*) {
    failed = true;
    return 0;
}

// The window that `w`'s _NET_SUPPORTING_WM_CHECK names, or 0.
::Window Named(Display* d, ::Window w, Atom check) {
    const auto items = PropertyItems(d, w, check, XA_WINDOW, 1);
    return items.size() == 1 ? items[0] : 0;
}

} // namespace

bool WindowManagerRuns(SDL_Window* window, std::string& why) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) {
        why = "the host window is not an X11 one";
        return false;
    }
    Display* d = info.info.x11.display;
    const Atom check = XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", False);
    const ::Window root = DefaultRootWindow(d);
    const ::Window wm = Named(d, root, check);
    // A manager that died leaves the root's property naming a window that
    // is gone (an X error, which must not end the process as SDL's handler
    // would), or one that no longer names itself.
    bool runs = false;
    if (wm) {
        XSync(d, False);
        failed = false;
        auto* before = XSetErrorHandler(NoteError);
        runs = Named(d, wm, check) == wm;
        XSync(d, False);
        XSetErrorHandler(before);
        runs = runs && !failed;
    }
    if (!runs) {
        why = "no window manager runs on this display (the root window has no "
              "_NET_SUPPORTING_WM_CHECK), so nothing would keep a wallpaper below the other "
              "windows";
        return false;
    }
    return true;
}

} // namespace pm::host
