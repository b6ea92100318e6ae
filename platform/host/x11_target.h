// A window of another program's (the screen saver's) as a place to show the
// screen: plain Xlib, with MIT shared-memory images where the server offers
// them and plain images otherwise. Nothing of X leaks out of x11_target.cpp,
// whose headers would clash with the window system's names.
//
// One thread uses an X11Target: the module driver's.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/base/geometry.h"

namespace pm::host {

class X11Target {
  public:
    // What the window did since the last Events call.
    struct Events {
        bool resized = false; // `size` is the new size
        Point size;
        bool exposed = false;   // show everything again
        bool destroyed = false; // the window is gone: nothing more to do
    };

    ~X11Target();

    // Opens the display DISPLAY names and watches `window` (its structure,
    // exposure and visibility: never its input). Null, with one line in
    // `error`, when the display or the window cannot be reached or the
    // window's visual is not 24-bit true colour.
    static std::unique_ptr<X11Target> Open(unsigned long window, std::string& error);

    Point Size() const { return size_; }
    // The connection's descriptor, to wait on beside others.
    int Fd() const;
    Events Take();
    // Shows `rects` (top-down) of a top-down XRGB picture of width x height
    // pels with `stride` pels a row; waits until the server has read them.
    // A picture of another size than the last makes a new image first.
    void Show(const std::uint32_t* pels, std::ptrdiff_t stride, int width, int height,
              const Rect* rects, std::size_t count);
    // False while the window cannot be seen: unmapped, fully covered, or its
    // monitor blanked by DPMS (asked at most once a second).
    bool Seen();

  private:
    struct X;
    explicit X11Target(std::unique_ptr<X> x);
    std::unique_ptr<X> x_;
    Point size_;
};

} // namespace pm::host
