// A small X client for the tests of the screen-saver module and the
// wallpaper, standing in for the screen saver and for a user's window:
//
//   xwindow_tool make W H        makes and maps a window of a colour no
//                                program of ours draws (0x123456), prints
//                                its id (0x hexadecimal) and keeps it until
//                                its standard input closes
//   xwindow_tool read ID         prints "W H DIGEST UNFILLED": the window's
//                                size, a digest of its pels, and how many
//                                pels still have the colour it was made with
//   xwindow_tool resize ID W H   asks for a new size and waits for it
//   xwindow_tool make W H X Y fullscreen
//                                as make, at X Y, asking the window
//                                manager for full screen (on the monitor
//                                at X Y)
//   xwindow_tool composite       redirects every window off screen as a
//                                compositing manager does (the server then
//                                calls no window covered) until its
//                                standard input closes
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xcomposite.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

constexpr unsigned long kMade = 0x123456;

int Fail(const char* what) {
    std::fprintf(stderr, "xwindow_tool: %s\n", what);
    return 1;
}

void HoldUntilInputCloses() {
    char buf[64];
    while (read(0, buf, sizeof buf) > 0) {
    }
}

int Make(Display* d, int w, int h, int x = 0, int y = 0, bool fullscreen = false) {
    const int screen = DefaultScreen(d);
    const Window win = XCreateSimpleWindow(d, RootWindow(d, screen), x, y, static_cast<unsigned>(w),
                                           static_cast<unsigned>(h), 0, 0, kMade);
    XStoreName(d, win, "xwindow_tool");
    if (fullscreen) {
        const Atom state = XInternAtom(d, "_NET_WM_STATE_FULLSCREEN", False);
        XChangeProperty(d, win, XInternAtom(d, "_NET_WM_STATE", False), XA_ATOM, 32,
                        PropModeReplace, reinterpret_cast<const unsigned char*>(&state), 1);
        XSizeHints hints{};
        hints.flags = USPosition;
        hints.x = x;
        hints.y = y;
        XSetWMNormalHints(d, win, &hints);
    }
    XSelectInput(d, win, StructureNotifyMask);
    XMapWindow(d, win);
    for (;;) {
        XEvent e;
        XNextEvent(d, &e);
        if (e.type == MapNotify) {
            break;
        }
    }
    std::printf("0x%lx\n", win);
    std::fflush(stdout);
    HoldUntilInputCloses();
    XDestroyWindow(d, win);
    XSync(d, False);
    return 0;
}

int Read(Display* d, Window win) {
    XWindowAttributes wa;
    if (!XGetWindowAttributes(d, win, &wa)) {
        return Fail("no such window");
    }
    XImage* img = XGetImage(d, win, 0, 0, static_cast<unsigned>(wa.width),
                            static_cast<unsigned>(wa.height), AllPlanes, ZPixmap);
    if (!img) {
        return Fail("cannot read the window");
    }
    std::uint64_t digest = 1469598103934665603ull;
    long unfilled = 0;
    for (int y = 0; y < wa.height; ++y) {
        for (int x = 0; x < wa.width; ++x) {
            const unsigned long p = XGetPixel(img, x, y) & 0xFFFFFF;
            unfilled += p == kMade;
            digest = (digest ^ p) * 1099511628211ull;
        }
    }
    XDestroyImage(img);
    std::printf("%d %d %016llx %ld\n", wa.width, wa.height, static_cast<unsigned long long>(digest),
                unfilled);
    return 0;
}

int Resize(Display* d, Window win, int w, int h) {
    XResizeWindow(d, win, static_cast<unsigned>(w), static_cast<unsigned>(h));
    XSync(d, False);
    return 0;
}

int Composite(Display* d) {
    int event = 0, error = 0;
    if (!XCompositeQueryExtension(d, &event, &error)) {
        return Fail("the display has no Composite extension");
    }
    XCompositeRedirectSubwindows(d, DefaultRootWindow(d), CompositeRedirectManual);
    XSync(d, False);
    std::printf("redirected\n");
    std::fflush(stdout);
    HoldUntilInputCloses();
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    Display* d = XOpenDisplay(nullptr);
    if (!d) {
        return Fail("cannot open the display");
    }
    const std::string cmd = argc > 1 ? argv[1] : "";
    int status = 1;
    if (cmd == "make" && argc == 4) {
        status = Make(d, std::atoi(argv[2]), std::atoi(argv[3]));
    } else if (cmd == "make" && argc == 7 && std::string(argv[6]) == "fullscreen") {
        status = Make(d, std::atoi(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]),
                      std::atoi(argv[5]), true);
    } else if (cmd == "composite" && argc == 2) {
        status = Composite(d);
    } else if (cmd == "read" && argc == 3) {
        status = Read(d, std::strtoul(argv[2], nullptr, 0));
    } else if (cmd == "resize" && argc == 5) {
        status =
            Resize(d, std::strtoul(argv[2], nullptr, 0), std::atoi(argv[3]), std::atoi(argv[4]));
    } else {
        Fail("usage: make W H [X Y fullscreen] | read ID | resize ID W H | composite");
    }
    XCloseDisplay(d);
    return status;
}
