/*
 * Copies the changed parts of the bottom-up screen into a top-down buffer, which is either the
 * object's own vector or a surface the driver supplied. Target only records that surface and marks
 * it for a full fill; the next Take compares it with the screen's size, settles on a buffer and
 * copies.
 */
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
    // Two 10x10 squares side by side have bounds of 200 pels against 200 + 256, so the bounds win;
    // in opposite corners of a 100x100 area it is 10000 against 456, and both are kept.
    if (n > kMaxRects || Area(bounds) <= area + kRectCost * (n - 1)) {
        return {bounds};
    }
    return dirty;
}

void Staging::Target(std::uint32_t* pels, int width, int height, std::ptrdiff_t stride) {
    if (pels != target_ || Point{width, height} != targetSize_ || stride != targetStride_) {
        target_ = pels;
        targetSize_ = {width, height};
        targetStride_ = stride;
        whole_ = true;
    }
}

Staging::Update Staging::Take(const PixelView& src, const std::vector<Rect>& dirty) {
    Update u;
    std::vector<Rect> rects;
    const bool direct = target_ && targetSize_ == Point{src.width, src.height};
    if (src.width != width_ || src.height != height_) {
        width_ = src.width;
        height_ = src.height;
        u.resized = true;
    }
    if (u.resized || direct != direct_ || (direct && whole_)) {
        direct_ = direct;
        whole_ = false;
        if (direct) {
            // Swapping with an empty vector gives the memory back, which clear() would not.
            std::vector<std::uint32_t>().swap(pels_);
            base_ = target_;
            stride_ = targetStride_;
        } else {
            pels_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), 0);
            base_ = pels_.data();
            stride_ = width_;
        }
        rects.push_back(src.Bounds());
    } else {
        rects = Choose(dirty);
    }
    // Counted from `dirty`, not `rects`, so pels that only the bounds took in are left out.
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
        // With a height of 100, rows 10 to 30 bottom-up have top 70 and land in rows 70 to 90.
        CopyRowsTopDown(src, c, base_ + static_cast<std::ptrdiff_t>(top) * stride_ + c.x0, stride_);
        u.rects.push_back({c.x0, top, c.x1, top + c.Height()});
        u.copied += static_cast<std::uint64_t>(Area(c));
    }
    return u;
}

} // namespace pm::host
