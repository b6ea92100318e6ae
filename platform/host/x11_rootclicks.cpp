#include "platform/host/x11_rootclicks.h"

#include <SDL_syswm.h>

#include <X11/Xlib.h>

#include <deque>

namespace pm::host {

namespace {

constexpr std::size_t kKept = 8; // presses kept until the window system has routed them

int XButtonOf(int button) {
    return button == 2 ? Button3 : button == 3 ? Button2 : Button1;
}

} // namespace

struct RootClicks::X {
    Display* display = nullptr;
    ::Window window = 0;
    ::Window root = 0;
    struct Press {
        unsigned tag;
        bool posted; // SDL has reported it and it was posted with the tag
        XButtonEvent event;
    };
    std::deque<Press> presses;
    unsigned nextTag = 0;
};

RootClicks::RootClicks(Port port, std::unique_ptr<X> x)
    : port_(port), x_(std::move(x)), unused_(std::make_shared<Unused>()) {}

std::unique_ptr<RootClicks> RootClicks::Start(SDL_Window* window, Port port,
                                              std::function<void()> wake) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) {
        return nullptr;
    }
    auto x = std::make_unique<X>();
    x->display = info.info.x11.display;
    x->window = info.info.x11.window;
    x->root = DefaultRootWindow(x->display);
    std::unique_ptr<RootClicks> c(new RootClicks(port, std::move(x)));
    c->unused_->wake = std::move(wake);
    // The raw events, for the presses as the server sent them; and no grab
    // of SDL's own beyond the one each press begins, which is given up here.
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    SDL_SetHint(SDL_HINT_MOUSE_AUTO_CAPTURE, "0");
    // SDL drops a press that comes within moments of the window getting the
    // focus; on the desktop the click that focuses it is a click like any.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    port.WatchUnusedPresses([unused = c->unused_](const InputEvent& press) {
        if (press.tag == 0) {
            return; // a script's press: nothing of the server's to pass on
        }
        std::lock_guard lock(unused->mutex);
        unused->tags.push_back(press.tag);
        unused->wake();
    });
    return c;
}

RootClicks::~RootClicks() {
    port_.WatchUnusedPresses(nullptr);
    SDL_EventState(SDL_SYSWMEVENT, SDL_IGNORE);
}

void RootClicks::Saw(const SDL_SysWMmsg* msg) {
    if (!msg || msg->subsystem != SDL_SYSWM_X11) {
        return;
    }
    const XEvent& e = msg->msg.x11.event;
    if (e.type != ButtonPress || e.xbutton.window != x_->window || e.xbutton.button < Button1 ||
        e.xbutton.button > Button3) {
        return;
    }
    if (++x_->nextTag == 0) {
        ++x_->nextTag; // 0 is no tag
    }
    x_->presses.push_back({x_->nextTag, false, e.xbutton});
    if (x_->presses.size() > kKept) {
        x_->presses.pop_front();
    }
}

unsigned RootClicks::TagFor(int button) {
    const unsigned xbutton = static_cast<unsigned>(XButtonOf(button));
    for (auto it = x_->presses.rbegin(); it != x_->presses.rend(); ++it) {
        if (!it->posted && it->event.button == xbutton) {
            it->posted = true;
            return it->tag;
        }
    }
    return 0;
}

void RootClicks::Serve() {
    std::vector<unsigned> tags;
    {
        std::lock_guard lock(unused_->mutex);
        tags.swap(unused_->tags);
    }
    if (tags.empty()) {
        return;
    }
    Display* d = x_->display;
    for (unsigned tag : tags) {
        for (auto it = x_->presses.begin(); it != x_->presses.end(); ++it) {
            if (it->tag != tag) {
                continue;
            }
            const XButtonEvent press = it->event;
            x_->presses.erase(it);
            // The press made the pointer ours until its release; the window
            // manager takes it from here.
            XUngrabPointer(d, CurrentTime);
            XEvent on{};
            on.xbutton = press;
            on.xbutton.send_event = True;
            on.xbutton.window = x_->root;
            on.xbutton.subwindow = None;
            on.xbutton.x = press.x_root;
            on.xbutton.y = press.y_root;
            XSendEvent(d, x_->root, False, ButtonPressMask, &on);
            // SDL (and through it the window system) still counts the
            // button down, and would drop its next press: a release settles
            // both. One that SDL has seen already changes nothing.
            XEvent up{};
            up.xbutton = press;
            up.xbutton.type = ButtonRelease;
            up.xbutton.send_event = True;
            up.xbutton.state |= Button1Mask << (press.button - Button1);
            XSendEvent(d, x_->window, False, ButtonReleaseMask, &up);
            XFlush(d);
            break;
        }
    }
}

} // namespace pm::host
