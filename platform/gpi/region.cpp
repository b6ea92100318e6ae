/*
 * Builds, combines and queries pixel sets by handing each operation to pixman on the one record
 * held by the object. Constructors turn that record into a valid region, which the in-place set
 * operations then rewrite, returning the object so calls can be chained. Empty rectangles are
 * dealt with before they reach pixman, each with its set meaning: they add nothing, remove
 * nothing, and leave nothing when intersected. The queries read the same record, and the rectangle
 * views point into it without copying.
 */
#include "platform/gpi/region.h"

#include <utility>
#include <vector>

namespace pm::gpi {

namespace {

// pixman takes a rectangle as origin and size; an empty Rect must stay empty
// rather than turn into a negative size.
void InitRect(pixman_region32_t* r, const Rect& rect) {
    if (rect.Empty()) {
        pixman_region32_init(r);
    } else {
        pixman_region32_init_rect(r, rect.x0, rect.y0, static_cast<unsigned>(rect.Width()),
                                  static_cast<unsigned>(rect.Height()));
    }
}

} // namespace

Region::Region(const Rect& rect) {
    InitRect(&r_, rect);
}

// The input may overlap or come in any order; pixman sorts and merges it into bands.
Region::Region(std::span<const Rect> rects) {
    std::vector<pixman_box32_t> boxes;
    boxes.reserve(rects.size());
    for (const Rect& r : rects) {
        if (!r.Empty()) {
            boxes.push_back({r.x0, r.y0, r.x1, r.y1});
        }
    }
    // On failure the record is initialised again, so the destructor and later calls still find a
    // valid, empty region.
    if (!pixman_region32_init_rects(&r_, boxes.data(), static_cast<int>(boxes.size()))) {
        pixman_region32_init(&r_);
    }
}

Region::Region(const Region& other) {
    // The copy below reads and may free the destination's old data, so that must be initialised
    // first.
    pixman_region32_init(&r_);
    pixman_region32_copy(&r_, &other.r_);
}

// The record is an extents box and a data pointer that is either ours or one
// of pixman's shared static blocks, so it can be moved by copying the record.
Region::Region(Region&& other) noexcept : r_(other.r_) {
    // Leaves the source empty; otherwise both destructors would free the same data.
    pixman_region32_init(&other.r_);
}

Region& Region::operator=(const Region& other) {
    if (this != &other) {
        pixman_region32_copy(&r_, &other.r_);
    }
    return *this;
}

Region& Region::operator=(Region&& other) noexcept {
    if (this != &other) {
        // The old rectangles pass to `other` and are freed when it is destroyed or changed.
        std::swap(r_, other.r_);
    }
    return *this;
}

Rect Region::Bounds() const {
    if (Empty()) {
        return {};
    }
    const pixman_box32_t* e = pixman_region32_extents(&r_);
    return {e->x1, e->y1, e->x2, e->y2};
}

bool Region::Contains(Point p) const {
    return pixman_region32_contains_point(&r_, p.x, p.y, nullptr);
}

bool Region::Contains(const Rect& rect) const {
    if (rect.Empty()) {
        return true;
    }
    pixman_box32_t b{rect.x0, rect.y0, rect.x1, rect.y1};
    return pixman_region32_contains_rectangle(&r_, &b) == PIXMAN_REGION_IN;
}

bool Region::Overlaps(const Rect& rect) const {
    if (rect.Empty()) {
        return false;
    }
    pixman_box32_t b{rect.x0, rect.y0, rect.x1, rect.y1};
    // A partial overlap counts here but not in Contains: for a region of {0, 0, 4, 4}, the rect
    // {2, 2, 6, 6} overlaps but is not contained.
    return pixman_region32_contains_rectangle(&r_, &b) != PIXMAN_REGION_OUT;
}

void Region::Reset(const Rect& rect) {
    if (rect.Empty()) {
        pixman_region32_clear(&r_);
    } else {
        pixman_box32_t b{rect.x0, rect.y0, rect.x1, rect.y1};
        pixman_region32_reset(&r_, &b);
    }
}

Region& Region::Union(const Rect& rect) {
    if (!rect.Empty()) {
        pixman_region32_union_rect(&r_, &r_, rect.x0, rect.y0, static_cast<unsigned>(rect.Width()),
                                   static_cast<unsigned>(rect.Height()));
    }
    return *this;
}

Region& Region::Union(const Region& other) {
    pixman_region32_union(&r_, &r_, &other.r_);
    return *this;
}

Region& Region::Intersect(const Rect& rect) {
    if (rect.Empty()) {
        pixman_region32_clear(&r_);
    } else {
        pixman_region32_intersect_rect(&r_, &r_, rect.x0, rect.y0,
                                       static_cast<unsigned>(rect.Width()),
                                       static_cast<unsigned>(rect.Height()));
    }
    return *this;
}

Region& Region::Intersect(const Region& other) {
    pixman_region32_intersect(&r_, &r_, &other.r_);
    return *this;
}

Region& Region::Subtract(const Rect& rect) {
    if (!rect.Empty() && !Empty()) {
        // The temporary region owns its data and needs its own fini. Taking {2, 2, 4, 4} from {0,
        // 0, 10, 10} leaves four rectangles: full rows 0..2 and 4..10, and two pieces beside the
        // hole.
        pixman_region32_t s;
        InitRect(&s, rect);
        pixman_region32_subtract(&r_, &r_, &s);
        pixman_region32_fini(&s);
    }
    return *this;
}

Region& Region::Subtract(const Region& other) {
    pixman_region32_subtract(&r_, &r_, &other.r_);
    return *this;
}

Region& Region::Offset(int dx, int dy) {
    pixman_region32_translate(&r_, dx, dy);
    return *this;
}

// With a single rectangle pixman returns the address of the extents inside the record itself, so
// the range must not outlive this object, even if the region is moved.
Region::RectRange Region::Rects() const {
    int n = 0;
    const pixman_box32_t* b = pixman_region32_rectangles(&r_, &n);
    return {b, n};
}

std::span<const pixman_box32_t> Region::Boxes() const {
    int n = 0;
    const pixman_box32_t* b = pixman_region32_rectangles(&r_, &n);
    return {b, static_cast<std::size_t>(n)};
}

} // namespace pm::gpi
