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
//
// A driver whose window has a surface of the screen's size and pel format
// gives Staging that surface as its target: the changed pels are then
// copied straight into it, and the driver holds no copy of its own (at 4K,
// a copy is 33 MB).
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

    // Copy into `pels` (top-down rows of `width` x `height` pels, `stride`
    // pels apart) from the next Take on, as long as it is the screen's size;
    // null for a copy of Staging's own. A new target is filled whole at the
    // next Take.
    void Target(std::uint32_t* pels, int width, int height, std::ptrdiff_t stride);
    // The target lost its pels (a new surface where the old one was): the
    // next Take fills it whole.
    void Refill() { whole_ = true; }
    // Whether the next Take must run even with nothing changed: a target
    // came, went or lost its pels.
    bool Stale() const {
        const bool direct = target_ && targetSize_ == Point{width_, height_};
        return direct != direct_ || (direct && whole_);
    }
    // Whether the last Take copied into the target.
    bool Direct() const { return direct_; }

    const std::uint32_t* Row(int y) const {
        return base_ + static_cast<std::ptrdiff_t>(y) * stride_;
    }
    std::ptrdiff_t Stride() const { return stride_; } // in pels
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
    std::vector<std::uint32_t> pels_; // the own copy, empty while direct
    std::uint32_t* base_ = nullptr;   // where the rows are: pels_ or the target
    std::ptrdiff_t stride_ = 0;
    bool direct_ = false;
    bool whole_ = false; // the next Take copies everything
    std::uint32_t* target_ = nullptr;
    Point targetSize_;
    std::ptrdiff_t targetStride_ = 0;
};

} // namespace pm::host
