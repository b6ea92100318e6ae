// A driver's copy of the screen, top-down as windows want it: the drawing
// threads never wait for the host, because the host holds the window-system
// lock only to copy the changed pels out (Port::TakeChanges), then uploads
// and presents from this copy on its own time.
//
// The changed rectangles are kept as they are, so that a present uploads
// what changed and little more, up to the point where their bounding box
// costs less: each rectangle costs about kRectCost pels more than its area
// (the setup of its copy and of its upload), and more than kMaxRects of them
// are always their bounds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/base/geometry.h"
#include "platform/base/pixels.h"

namespace pm::host {

class Staging {
  public:
    // Rectangles are top-down here: x0..x1 across, y0..y1 rows from the top.
    struct Update {
        bool resized = false;      // the screen changed size: everything is new
        std::vector<Rect> rects;   // what changed, to upload
        std::uint64_t changed = 0; // pels in the screen's changed region
        std::uint64_t copied = 0;  // pels in `rects`
    };

    // With the screen's lock held: copies the pels of `dirty` (bottom-up
    // rectangles that do not overlap, as a region has them) out of `src`.
    Update Take(const PixelView& src, const std::vector<Rect>& dirty);

    const std::uint32_t* Row(int y) const {
        return pels_.data() + static_cast<std::size_t>(y) * width_;
    }
    std::ptrdiff_t Stride() const { return width_; } // in pels
    int Width() const { return width_; }
    int Height() const { return height_; }

    static constexpr int kMaxRects = 512;
    static constexpr std::int64_t kRectCost = 256;

    // Which rectangles to copy for `dirty`: the rectangles themselves, or
    // their bounds when those cost less. For tests and benchmarks.
    static std::vector<Rect> Choose(const std::vector<Rect>& dirty);

  private:
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint32_t> pels_;
};

} // namespace pm::host
