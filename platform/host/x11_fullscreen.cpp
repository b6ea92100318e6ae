/*
 * Goes through the window manager's clients and notes which monitors each full-screen one covers.
 * A client must pass the tests for state, desktop, visibility and position in turn.
 */
#include "platform/host/x11_fullscreen.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>

#include "platform/host/x11_property.h"

namespace pm::host {

namespace {

constexpr unsigned long kEveryDesktop = 0xFFFFFFFFul;

} // namespace

bool FullScreenOnEvery(Display* d, const std::vector<Monitor>& monitors, unsigned long own) {
    // all_of over no monitors would be true, so this case is answered first.
    if (monitors.empty()) {
        return false;
    }
    const ::Window root = DefaultRootWindow(d);
    const Atom fullscreen = XInternAtom(d, "_NET_WM_STATE_FULLSCREEN", False);
    const Atom state = XInternAtom(d, "_NET_WM_STATE", False);
    const Atom desktopOf = XInternAtom(d, "_NET_WM_DESKTOP", False);
    const std::vector<unsigned long> current =
        PropertyItems(d, root, XInternAtom(d, "_NET_CURRENT_DESKTOP", False), XA_CARDINAL);
    std::vector<bool> covered(monitors.size(), false);
    for (const unsigned long client :
         PropertyItems(d, root, XInternAtom(d, "_NET_CLIENT_LIST", False), XA_WINDOW)) {
        const ::Window w = client;
        if (w == own) {
            continue;
        }
        // Selected before the state is read, so a later change is reported, and for clients not
        // full-screen now, since they may become so.
        XSelectInput(d, w, PropertyChangeMask | StructureNotifyMask);
        const std::vector<unsigned long> atoms = PropertyItems(d, w, state, XA_ATOM);
        if (std::find(atoms.begin(), atoms.end(), fullscreen) == atoms.end()) {
            continue;
        }
        const std::vector<unsigned long> desktop = PropertyItems(d, w, desktopOf, XA_CARDINAL);
        // Without a desktop hint on either side the window counts as being on the current desktop.
        if (!desktop.empty() && !current.empty() && desktop[0] != kEveryDesktop &&
            desktop[0] != current[0]) {
            continue;
        }
        XWindowAttributes a;
        int x = 0, y = 0;
        ::Window child = 0;
        // The attributes give a position relative to the parent, often the manager's frame, so the
        // window's origin is translated to the root.
        if (!XGetWindowAttributes(d, w, &a) || a.map_state != IsViewable ||
            !XTranslateCoordinates(d, w, root, 0, 0, &x, &y, &child)) {
            continue;
        }
        for (std::size_t i = 0; i < monitors.size(); ++i) {
            const Monitor& m = monitors[i];
            // One window must cover the whole monitor: 1920 x 1080 at 0,0 covers a monitor of that
            // size there, but not one at 1920,0.
            if (x <= m.x && y <= m.y && x + a.width >= m.x + m.width &&
                y + a.height >= m.y + m.height) {
                covered[i] = true;
            }
        }
    }
    return std::all_of(covered.begin(), covered.end(), [](bool c) { return c; });
}

} // namespace pm::host
