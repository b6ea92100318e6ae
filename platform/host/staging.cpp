#include "platform/host/staging.h"

#include <algorithm>

namespace pm::host {

namespace {

std::int64_t Area(const Rect& r) {
    return static_cast<std::int64_t>(r.Width()) * r.Height();
}

Rect Union(const Rect& a, const Rect& b) {
    return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

} // namespace

std::vector<Rect> Staging::Choose(const std::vector<Rect>& dirty) {
    if (dirty.size() <= 1) {
        return dirty;
    }
    Rect bounds = dirty.front();
    std::int64_t area = 0;
    for (const Rect& r : dirty) {
        bounds = Union(bounds, r);
        area += Area(r);
    }
    const auto n = static_cast<std::int64_t>(dirty.size());
    if (n > kMaxRects || Area(bounds) <= area + kRectCost * (n - 1)) {
        return {bounds};
    }
    return dirty;
}

Staging::Update Staging::Take(const PixelView& src, const std::vector<Rect>& dirty) {
    Update u;
    std::vector<Rect> rects;
    if (src.width != width_ || src.height != height_) {
        width_ = src.width;
        height_ = src.height;
        pels_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), 0);
        rects.push_back(src.Bounds());
        u.resized = true;
    } else {
        rects = Choose(dirty);
    }
    for (const Rect& r : dirty) {
        u.changed += static_cast<std::uint64_t>(Area(r.Intersect(src.Bounds())));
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
        u.rects.push_back({c.x0, top, c.x1, top + c.Height()});
        u.copied += static_cast<std::uint64_t>(Area(c));
    }
    return u;
}

} // namespace pm::host
