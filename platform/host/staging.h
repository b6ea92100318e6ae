// A host window's copy of the screen, top-down as windows want it: the
// drawing threads never wait for the host, because the host holds the
// window-system lock only to copy the changed pels out, then uploads and
// presents from this copy on its own time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/base/geometry.h"
#include "platform/win/screen.h"

namespace pm::host {

class Staging {
  public:
    // Rectangles are top-down here: x0..x1 across, y0..y1 rows from the top.
    struct Update {
        bool resized = false;    // the screen changed size: everything is new
        std::vector<Rect> rects; // what changed, to upload
    };

    // With the screen's lock held: takes the screen's dirty region and copies
    // those pels. Many small rectangles are merged into their bounds, which
    // costs a few unchanged pels but far fewer uploads.
    Update Take(win::Screen& screen);

    const std::uint32_t* Row(int y) const {
        return pels_.data() + static_cast<std::size_t>(y) * width_;
    }
    std::ptrdiff_t Stride() const { return width_; } // in pels
    int Width() const { return width_; }
    int Height() const { return height_; }

    static constexpr int kMaxRects = 16;

  private:
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint32_t> pels_;
};

} // namespace pm::host
