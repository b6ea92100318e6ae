#include "platform/host/x11_wallpaper.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include "platform/host/x11_property.h"
#include <X11/extensions/dpms.h>

#include <algorithm>
#include <atomic>
#include <unistd.h>
#include <vector>

#include "platform/host/x11_fullscreen.h"
#include "platform/host/x11_lost.h"
#include "platform/host/x11_monitors.h"

namespace pm::host {

namespace {

using Clock = std::chrono::steady_clock;

// SDL reads the version to know which struct layout the caller was built with, so it is filled in
// first. On false both outputs are left as they were.
bool X11Of(SDL_Window* window, Display*& display, ::Window& xwindow) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) {
        return false;
    }
    display = info.info.x11.display;
    xwindow = info.info.x11.window;
    return true;
}

// Xlib has one error handler for the process. The watch's connection asks
// about other programs' windows, which may be gone by the time the server
// reads the request: its errors are expected and ignored; every other
// connection's go to the handler that was there before (SDL's).
std::atomic<Display*> g_watching{nullptr};
XErrorHandler g_before = nullptr;

int IgnoreWatchErrors(Display* d, XErrorEvent* e) {
    if (d == g_watching.load() || !g_before) {
        return 0;
    }
    return g_before(d, e);
}

} // namespace

bool MarkAsWallpaper(SDL_Window* window, std::string& error) {
    Display* d = nullptr;
    ::Window w = 0;
    if (!X11Of(window, d, w)) {
        error = "PM_HOST=wallpaper needs an X11 window, and SDL made another kind";
        return false;
    }
    // Every workspace: 0xFFFFFFFF, as the window-manager conventions say.
    const unsigned long all = 0xFFFFFFFFul;
    XChangeProperty(d, w, XInternAtom(d, "_NET_WM_DESKTOP", False), XA_CARDINAL, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(&all), 1);
    const Atom state = XInternAtom(d, "_NET_WM_STATE", False);
    // Keep what SDL put in the state and add ours.
    std::vector<Atom> atoms;
    for (unsigned long a : PropertyItems(d, w, state, XA_ATOM, 64)) {
        atoms.push_back(a);
    }
    for (const char* name : {"_NET_WM_STATE_BELOW", "_NET_WM_STATE_STICKY",
                             "_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"}) {
        const Atom a = XInternAtom(d, name, False);
        if (std::find(atoms.begin(), atoms.end(), a) == atoms.end()) {
            atoms.push_back(a);
        }
    }
    XChangeProperty(d, w, state, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(atoms.data()),
                    static_cast<int>(atoms.size()));
    XFlush(d);
    return true;
}

struct WallpaperWatch::X {
    Display* display = nullptr;
    ::Window window = 0;
    bool dpms = false;
    bool covered = false;
    bool blanked = false;
    bool fullScreen = false;
    bool monitorsChanged = false;
    std::vector<Monitor> arena;
    // The full-screen windows are looked at again only after something
    // that may change them: a property of the window manager's (the client
    // list, the desktop, a client's state) or a client mapped, unmapped,
    // moved or gone; at most once a second.
    bool clientsChanged = true;
    Atom watched[4] = {};
    Clock::time_point nextDpms{};
    Clock::time_point nextClients{};

    ~X() {
        if (display) {
            XCloseDisplay(display);
            g_watching.store(nullptr);
        }
    }
};

WallpaperWatch::WallpaperWatch(std::unique_ptr<X> x) : x_(std::move(x)) {}

WallpaperWatch::~WallpaperWatch() = default;

std::unique_ptr<WallpaperWatch> WallpaperWatch::Start(SDL_Window* window) {
    Display* sdlDisplay = nullptr;
    auto x = std::make_unique<X>();
    if (!X11Of(window, sdlDisplay, x->window)) {
        return nullptr;
    }
    x->display = XOpenDisplay(DisplayString(sdlDisplay));
    if (!x->display) {
        return nullptr;
    }
    EndWhenXDisplayGoes();
    if (!g_before) {
        g_before = XSetErrorHandler(IgnoreWatchErrors);
    }
    g_watching.store(x->display);
    WatchX11Monitors(x->display);
    // Event masks are each client's own: this one hears of the window's
    // visibility, and of the root's properties and children, without taking
    // anything from SDL's connection.
    XSelectInput(x->display, x->window, VisibilityChangeMask);
    XSelectInput(x->display, DefaultRootWindow(x->display),
                 StructureNotifyMask | PropertyChangeMask);
    const char* names[] = {"_NET_CLIENT_LIST", "_NET_CURRENT_DESKTOP", "_NET_WM_STATE",
                           "_NET_WM_DESKTOP"};
    XInternAtoms(x->display, const_cast<char**>(names), 4, False, x->watched);
    int ev = 0, err = 0;
    x->dpms = DPMSQueryExtension(x->display, &ev, &err) && DPMSCapable(x->display);
    XFlush(x->display);
    return std::unique_ptr<WallpaperWatch>(new WallpaperWatch(std::move(x)));
}

bool WallpaperWatch::Seen(bool ask) {
    X& x = *x_;
    while (XPending(x.display)) {
        XEvent e;
        XNextEvent(x.display, &e);
        if (e.type == VisibilityNotify && e.xvisibility.window == x.window) {
            x.covered = e.xvisibility.state == VisibilityFullyObscured;
        } else if (MonitorEvent(x.display, &e)) {
            x.monitorsChanged = true;
            x.clientsChanged = true;
        } else if (e.type == PropertyNotify) {
            const Atom a = e.xproperty.atom;
            x.clientsChanged =
                x.clientsChanged ||
                std::find(std::begin(x.watched), std::end(x.watched), a) != std::end(x.watched);
        } else if (e.type == MapNotify || e.type == UnmapNotify || e.type == ConfigureNotify ||
                   e.type == DestroyNotify) {
            x.clientsChanged = true;
        }
    }
    if (!ask) {
        return false;
    }
    const auto now = Clock::now();
    if (x.clientsChanged && now >= x.nextClients) {
        x.clientsChanged = false;
        x.nextClients = now + std::chrono::seconds(1);
        x.fullScreen = FullScreenOnEvery(x.display, x.arena, x.window);
    }
    // DPMS has no events: asked once a second, unless the window is unseen
    // for a reason of its own already.
    if (x.dpms && !x.covered && !x.fullScreen && now >= x.nextDpms) {
        x.nextDpms = now + std::chrono::seconds(1);
        CARD16 level = 0;
        BOOL on = False;
        x.blanked = DPMSInfo(x.display, &level, &on) && on && level != DPMSModeOn;
    }
    return !x.covered && !x.blanked && !x.fullScreen;
}

void WallpaperWatch::SetArena(std::vector<Monitor> monitors) {
    x_->arena = std::move(monitors);
    x_->clientsChanged = true;
    x_->nextClients = {};
}

bool WallpaperWatch::MonitorsChanged(std::vector<Monitor>& now) {
    if (!x_->monitorsChanged) {
        return false;
    }
    x_->monitorsChanged = false;
    now = X11Monitors(x_->display);
    return true;
}

} // namespace pm::host
