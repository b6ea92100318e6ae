/*
 * Lists the monitors through XRandR, with the root window's size as the fallback, and recognises
 * the events after which the list should be read again. WatchX11Monitors selects those events and
 * MonitorEvent picks them out of the caller's event loop.
 */
#include "platform/host/x11_monitors.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

#include <algorithm>

namespace pm::host {

namespace {

// XRRGetMonitors needs version 1.5: 1.4 fails here, 2.0 passes. Both the library's extension query
// and the server's version must agree before it is called.
bool HasMonitors(Display* d, int& eventBase) {
    int errorBase = 0, major = 0, minor = 0;
    return XRRQueryExtension(d, &eventBase, &errorBase) && XRRQueryVersion(d, &major, &minor) &&
           (major > 1 || (major == 1 && minor >= 5));
}

} // namespace

std::vector<Monitor> X11Monitors(Display* d) {
    std::vector<Monitor> out;
    const ::Window root = DefaultRootWindow(d);
    int eventBase = 0;
    if (HasMonitors(d, eventBase)) {
        int n = 0;
        XRRMonitorInfo* info = XRRGetMonitors(d, root, True, &n);
        for (int i = 0; i < n; ++i) {
            const XRRMonitorInfo& m = info[i];
            if (m.width <= 0 || m.height <= 0) {
                continue;
            }
            Monitor one;
            // The name comes as an atom; the string Xlib allocates for it is copied and then
            // freed.
            if (char* name = XGetAtomName(d, m.name)) {
                one.name = name;
                XFree(name);
            }
            one.x = m.x;
            one.y = m.y;
            one.width = m.width;
            one.height = m.height;
            one.primary = m.primary;
            out.push_back(std::move(one));
        }
        if (info) {
            XRRFreeMonitors(info);
        }
        // Stable, so the monitors that are not primary keep the server's order.
        std::stable_partition(out.begin(), out.end(), [](const Monitor& m) { return m.primary; });
    }
    // Also reached when each monitor listed had an empty size, so a reachable display gives at
    // least one entry.
    if (out.empty()) {
        const int s = DefaultScreen(d);
        out.push_back({"screen", 0, 0, DisplayWidth(d, s), DisplayHeight(d, s), true});
    }
    return out;
}

std::vector<Monitor> X11Monitors() {
    Display* d = XOpenDisplay(nullptr);
    if (!d) {
        return {};
    }
    std::vector<Monitor> out = X11Monitors(d);
    XCloseDisplay(d);
    return out;
}

void WatchX11Monitors(Display* d) {
    const ::Window root = DefaultRootWindow(d);
    int eventBase = 0;
    if (HasMonitors(d, eventBase)) {
        XRRSelectInput(d, root, RRScreenChangeNotifyMask);
    }
    XWindowAttributes a;
    XGetWindowAttributes(d, root, &a);
    // XSelectInput replaces this connection's whole mask on the root, so what it had selected
    // before is kept by adding to it.
    XSelectInput(d, root, a.your_event_mask | StructureNotifyMask);
}

bool MonitorEvent(Display* d, const void* xevent) {
    auto* e = static_cast<XEvent*>(const_cast<void*>(xevent));
    int eventBase = 0, errorBase = 0;
    if (XRRQueryExtension(d, &eventBase, &errorBase) &&
        e->type == eventBase + RRScreenChangeNotify) {
        // Refreshes the screen size that Xlib caches, which DisplayWidth and DisplayHeight read in
        // the fallback of X11Monitors.
        XRRUpdateConfiguration(e);
        return true;
    }
    return e->type == ConfigureNotify && e->xconfigure.window == DefaultRootWindow(d);
}

} // namespace pm::host
