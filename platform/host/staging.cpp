/*
 * Copies the changed parts of the bottom-up screen into a top-down buffer and reports them in
 * top-down coordinates.
 */
#include "platform/host/staging.h"

namespace pm::host {

Staging::Update Staging::Take(win::Screen& screen) {
    Update u;
    const PixelView src = screen.Pixels();
    gpi::Region dirty = screen.TakeDirty();
    // Also taken on the first call for a screen that is not empty. The new buffer holds zeros, so
    // the full bounds replace the dirty region.
    if (src.width != width_ || src.height != height_) {
        width_ = src.width;
        height_ = src.height;
        pels_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), 0);
        dirty = gpi::Region(src.Bounds());
        u.resized = true;
    }
    std::vector<Rect> rects;
    if (dirty.RectCount() > kMaxRects) {
        rects.push_back(dirty.Bounds());
    } else {
        for (const Rect r : dirty.Rects()) {
            rects.push_back(r);
        }
    }
    for (const Rect& r : rects) {
        const Rect c = r.Intersect(src.Bounds());
        if (c.Empty()) {
            continue;
        }
        // The top row of c (y1 - 1 bottom-up) is row height - y1 top-down.
        const int top = height_ - c.y1;
        CopyRowsTopDown(src, c, pels_.data() + static_cast<std::size_t>(top) * width_ + c.x0,
                        width_);
        // With height_ 100, a c from y0 10 to y1 30 gives rows 70 to 90.
        u.rects.push_back({c.x0, top, c.x1, top + c.Height()});
    }
    return u;
}

} // namespace pm::host
