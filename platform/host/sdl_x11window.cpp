// The host window on X11, when somebody else destroys it (xdotool
// windowclose, a client killer): the program ends through its frames, as if
// the window had been closed, rather than through Xlib's default error
// handler, which would call exit() on SDL's thread while the platform's exit
// handler waits to join that very thread. Errors about the destroyed window
// are expected from then on (SDL still talks to it) and are ignored; any
// other error goes to the handler that was set before.
//
// The handler is in place before SDL starts, so SDL hands errors to it even
// while it closes its display connections at the end. SDL wakes its waiting
// thread with an event sent to the window from a connection of its own; a
// wake-up still on its way when the window is destroyed comes back as a
// BadWindow of that send, harmless, and ignored here: Xlib's default would
// call exit() on the host's thread as it ends.
// Ours first: Xlib's macros (None, Bool) would spoil the names it declares.
#include "platform/host/sdl_impl.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <atomic>

namespace pm::host {

namespace {

// The core protocol's SendEvent request (X11/Xproto.h, whose types clash
// with the platform's).
constexpr unsigned char kSendEvent = 25;

std::atomic<unsigned long> g_window{0};
std::atomic<bool> g_lost{false};
XErrorHandler g_before = nullptr;

int OnXError(Display* display, XErrorEvent* error) {
    if (error->request_code == kSendEvent && error->error_code == BadWindow) {
        return 0; // the window went while an event was on its way to it
    }
    const unsigned long window = g_window.load();
    if (window && error->resourceid == window &&
        (error->error_code == BadWindow || error->error_code == BadDrawable)) {
        g_lost.store(true);
        return 0;
    }
    if (g_lost.load() && (error->error_code == BadWindow || error->error_code == BadDrawable)) {
        return 0; // SDL's own windows beneath it went with it
    }
    return g_before ? g_before(display, error) : 0;
}

} // namespace

void Sdl::Impl::WatchXErrors() {
    static const bool installed = [] {
        g_before = XSetErrorHandler(OnXError);
        return true;
    }();
    (void)installed;
}

void Sdl::Impl::WatchWindowLoss() {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window_, &info) || info.subsystem != SDL_SYSWM_X11) {
        return;
    }
    g_lost.store(false);
    g_window.store(info.info.x11.window);
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}

void Sdl::Impl::NoteSystemEvent(const SDL_SysWMmsg* msg) {
    if (msg && msg->subsystem == SDL_SYSWM_X11 && msg->msg.x11.event.type == DestroyNotify &&
        msg->msg.x11.event.xdestroywindow.window == g_window.load()) {
        g_lost.store(true);
    }
}

bool Sdl::Impl::WindowLost() const {
    return g_lost.load();
}

bool Sdl::Impl::DestroyWindow() {
    g_window.store(0);
    if (g_lost.load()) {
        // SDL would hide it first and wait for an unmap that never comes;
        // the process is ending, and SDL is left as it is.
        window_ = nullptr;
        return false;
    }
    SDL_DestroyWindow(window_);
    window_ = nullptr;
    return true;
}

} // namespace pm::host
