/*
 * Draws frames into a window that belongs to another client, over a connection of its own. Open
 * checks the window and selects its events; Take then drains them, keeping the size and the mapped
 * and covered flags up to date, and Seen combines those flags with the monitor's power state. Show
 * copies the changed rectangles into an image kept between frames and puts them on the window. The
 * image lives in shared memory if the server can attach it, else in plain memory sent over the
 * connection.
 */
#include "platform/host/x11_target.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <unistd.h>
#include <vector>

#include "platform/host/x11_lost.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/dpms.h>
#include <sys/ipc.h>
#include <sys/shm.h>

namespace pm::host {

namespace {

// Xlib reports errors through one handler for the process; the module runs
// no other X client, so the handler just notes the last error for the call
// that waits for it (Trap).
int g_lastError = 0;

int NoteError(Display*, XErrorEvent* e) {
    g_lastError = e->error_code;
    return 0;
}

// Runs `call`, waits for the server's answer, and says whether it failed.
template <class F>
bool Failed(Display* d, F call) {
    // The first sync brings in errors of earlier requests, which the reset then drops; the second
    // brings in those of this call. Without it an error would arrive only later, as X requests are
    // not answered one by one. The error variable is shared, so calls must not overlap.
    XSync(d, False);
    g_lastError = 0;
    call();
    XSync(d, False);
    return g_lastError != 0;
}

using Clock = std::chrono::steady_clock;

} // namespace

// Owns the connection and what was made on it, so each early return of Open closes the display as
// this goes.
struct X11Target::X {
    Display* display = nullptr;
    ::Window window = 0;
    Visual* visual = nullptr;
    int depth = 0;
    GC gc = nullptr;
    bool shmOffered = false;
    bool dpms = false;

    XImage* image = nullptr;
    XShmSegmentInfo shm{};
    bool shmImage = false;
    std::vector<char> plain; // the pels of a plain image

    bool mapped = true;
    bool covered = false;
    // The last answer about the monitor's power, kept between the queries Seen makes.
    bool blanked = false;
    Clock::time_point nextDpms{};

    ~X() {
        // The image goes first: detaching a shared segment still needs the open display.
        FreeImage();
        if (gc) {
            XFreeGC(display, gc);
        }
        if (display) {
            XCloseDisplay(display);
        }
    }

    void FreeImage() {
        if (!image) {
            return;
        }
        if (shmImage) {
            XShmDetach(display, &shm);
            // The server must have handled the detach before the memory is unmapped here.
            XSync(display, False);
            shmdt(shm.shmaddr);
        } else {
            image->data = nullptr; // ours, not Xlib's to free
        }
        XDestroyImage(image);
        image = nullptr;
        shmImage = false;
        plain.clear();
    }

    // A shared-memory image where the server takes one, a plain one else.
    bool MakeImage(int width, int height) {
        FreeImage();
        if (shmOffered) {
            image =
                XShmCreateImage(display, visual, static_cast<unsigned>(depth), ZPixmap, nullptr,
                                &shm, static_cast<unsigned>(width), static_cast<unsigned>(height));
            // The image is made without pels first, because its bytes_per_line decides how large
            // the segment must be.
            if (image) {
                shm.shmid = shmget(IPC_PRIVATE,
                                   static_cast<std::size_t>(image->bytes_per_line) *
                                       static_cast<std::size_t>(height),
                                   IPC_CREAT | 0600);
                void* at =
                    shm.shmid >= 0 ? shmat(shm.shmid, nullptr, 0) : reinterpret_cast<void*>(-1);
                bool ok = at != reinterpret_cast<void*>(-1);
                if (ok) {
                    shm.shmaddr = image->data = static_cast<char*>(at);
                    shm.readOnly = False;
                    // A server that cannot reach this machine's shared memory answers with an
                    // error, which only Failed's sync brings to light.
                    ok = !Failed(display, [&] { XShmAttach(display, &shm); });
                    if (!ok) {
                        shmdt(at);
                    }
                }
                if (shm.shmid >= 0) {
                    // Removed only after the server's attach was answered, since removal may stop
                    // new attaches. On success both sides stay attached and the memory lives on;
                    // on failure nothing is left behind, even if the process dies later.
                    shmctl(shm.shmid, IPC_RMID, nullptr); // gone with the last detach
                }
                if (ok) {
                    shmImage = true;
                    return true;
                }
                image->data = nullptr;
                XDestroyImage(image);
                image = nullptr;
                shmOffered = false; // a remote server, say: plain images from now on
            }
        }
        image = XCreateImage(display, visual, static_cast<unsigned>(depth), ZPixmap, 0, nullptr,
                             static_cast<unsigned>(width), static_cast<unsigned>(height), 32, 0);
        if (!image) {
            return false;
        }
        // XCreateImage was given no pels, so the vector supplies them once the line length is
        // known. It must not be resized while the image points into it.
        plain.assign(
            static_cast<std::size_t>(image->bytes_per_line) * static_cast<std::size_t>(height), 0);
        image->data = plain.data();
        return true;
    }
};

X11Target::X11Target(std::unique_ptr<X> x) : x_(std::move(x)) {}

X11Target::~X11Target() = default;

std::unique_ptr<X11Target> X11Target::Open(unsigned long window, std::string& error) {
    auto x = std::make_unique<X>();
    x->display = XOpenDisplay(nullptr);
    if (!x->display) {
        const char* name = XDisplayName(nullptr);
        error = std::string("cannot reach the X display ") + (name ? name : "");
        return nullptr;
    }
    // Set before the first request that may fail: Xlib's default handler would end the process on
    // a bad window id.
    XSetErrorHandler(NoteError);
    EndWhenXDisplayGoes();
    x->window = static_cast<::Window>(window);
    XWindowAttributes wa{};
    Status got = 0;
    if (Failed(x->display, [&] { got = XGetWindowAttributes(x->display, x->window, &wa); }) ||
        !got) {
        char id[32];
        std::snprintf(id, sizeof id, "0x%lx", window);
        error = std::string("there is no window ") + id + " on the X display";
        return nullptr;
    }
    // Show copies 0x00RRGGBB pels without converting them, so the visual's colour masks must match
    // that layout exactly.
    if (wa.visual->c_class != TrueColor || (wa.depth != 24 && wa.depth != 32) ||
        wa.visual->red_mask != 0xFF0000 || wa.visual->green_mask != 0xFF00 ||
        wa.visual->blue_mask != 0xFF) {
        error = "cannot draw into the window: it is not 24-bit true colour (depth " +
                std::to_string(wa.depth) + ")";
        return nullptr;
    }
    x->visual = wa.visual;
    x->depth = wa.depth;
    // A window that is mapped under an unmapped parent counts as mapped here.
    x->mapped = wa.map_state != IsUnmapped;
    // Only what the window does, never its input: the screen saver's own
    // input mask on it stays as it is.
    XSelectInput(x->display, x->window, StructureNotifyMask | ExposureMask | VisibilityChangeMask);
    x->gc = XCreateGC(x->display, x->window, 0, nullptr);
    x->shmOffered = XShmQueryExtension(x->display);
    int ev = 0, err = 0;
    x->dpms = DPMSQueryExtension(x->display, &ev, &err) && DPMSCapable(x->display);
    XSync(x->display, False);
    auto target = std::unique_ptr<X11Target>(new X11Target(std::move(x)));
    // Sizes are held at 1 or more here and in Take, so the two compare alike.
    target->size_ = {std::max(1, wa.width), std::max(1, wa.height)};
    return target;
}

// For waiting on the connection. A sync, as in Show, may already have read events into Xlib's
// queue, and the descriptor does not turn readable for those; Take finds them, so call it before
// waiting.
int X11Target::Fd() const {
    return ConnectionNumber(x_->display);
}

X11Target::Events X11Target::Take() {
    Events out;
    X& x = *x_;
    // Runs until nothing is pending, so one call may fold several events together: from 800 x 600
    // to 1024 x 768 and back gives resized with 800 x 600, the last size.
    while (XPending(x.display)) {
        XEvent e;
        XNextEvent(x.display, &e);
        if (e.xany.window != x.window) {
            continue;
        }
        switch (e.type) {
            case ConfigureNotify: {
                const Point size{std::max(1, e.xconfigure.width), std::max(1, e.xconfigure.height)};
                // A ConfigureNotify also comes for a mere move, which is no resize.
                if (size != size_) {
                    size_ = size;
                    out.resized = true;
                    out.size = size;
                }
                break;
            }
            case Expose:
                out.exposed = true;
                break;
            case MapNotify:
                x.mapped = true;
                out.exposed = true;
                break;
            case UnmapNotify:
                x.mapped = false;
                break;
            case VisibilityNotify:
                // Only full cover counts; a partly covered window is still seen. Once uncovered it
                // is reported as exposed, so that the caller paints it again.
                x.covered = e.xvisibility.state == VisibilityFullyObscured;
                if (!x.covered) {
                    out.exposed = true;
                }
                break;
            case DestroyNotify:
                out.destroyed = true;
                break;
            default:
                break;
        }
    }
    return out;
}

void X11Target::Show(const std::uint32_t* pels, std::ptrdiff_t stride, int width, int height,
                     const Rect* rects, std::size_t count) {
    X& x = *x_;
    // The image follows the frame's size, not the window's. A new one holds no picture yet, but
    // only the rectangles copied below are sent from it.
    if (!x.image || x.image->width != width || x.image->height != height) {
        if (!x.MakeImage(width, height)) {
            return;
        }
    }
    const auto bpl = static_cast<std::size_t>(x.image->bytes_per_line);
    for (std::size_t i = 0; i < count; ++i) {
        // Clipped to the frame, so a rectangle reaching past the edge neither reads nor writes
        // outside the pels.
        const Rect r = rects[i].Intersect(Rect{0, 0, width, height});
        if (r.Empty()) {
            continue;
        }
        for (int y = r.y0; y < r.y1; ++y) {
            // Here bpl counts bytes while stride counts pels: with 400 bytes a line, pel 10 of row
            // 2 lies at 2 * 400 + 10 * 4 = 840.
            char* to = x.image->data + static_cast<std::size_t>(y) * bpl +
                       static_cast<std::size_t>(r.x0) * 4;
            const std::uint32_t* from = pels + static_cast<std::ptrdiff_t>(y) * stride + r.x0;
            if (x.depth == 32) {
                // A visual with alpha: our pels are opaque.
                for (int i = 0; i < r.Width(); ++i) {
                    const std::uint32_t p = from[i] | 0xFF000000u;
                    std::memcpy(to + static_cast<std::size_t>(i) * 4, &p, 4);
                }
            } else {
                std::memcpy(to, from, static_cast<std::size_t>(r.Width()) * 4);
            }
        }
        if (x.shmImage) {
            XShmPutImage(x.display, x.window, x.gc, x.image, r.x0, r.y0, r.x0, r.y0,
                         static_cast<unsigned>(r.Width()), static_cast<unsigned>(r.Height()),
                         False);
        } else {
            XPutImage(x.display, x.window, x.gc, x.image, r.x0, r.y0, r.x0, r.y0,
                      static_cast<unsigned>(r.Width()), static_cast<unsigned>(r.Height()));
        }
    }
    // The next frame writes into the same pels: the server must be done.
    XSync(x.display, False);
}

bool X11Target::Seen() {
    X& x = *x_;
    // Asking the server costs a round trip, so it is done at most once a second; a change of power
    // state may be noticed that much later.
    if (x.dpms && Clock::now() >= x.nextDpms) {
        x.nextDpms = Clock::now() + std::chrono::seconds(1);
        CARD16 level = 0;
        BOOL on = False;
        // Standby, suspend and off all count as blanked, but only while power management is
        // enabled. A failed query counts as not blanked.
        x.blanked = DPMSInfo(x.display, &level, &on) && on && level != DPMSModeOn;
    }
    return x.mapped && !x.covered && !x.blanked;
}

} // namespace pm::host
