// A set of pels as a value type: the union of non-overlapping half-open
// rectangles, kept by pixman in y-x bands (rows of rectangles that share their
// top and bottom, each row sorted by x). Used for visible, update and clip
// regions. Copying copies the rectangles; moving is cheap.
//
// pixman reports a failed allocation by leaving the result empty; no call here
// throws.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <span>

#include <pixman.h>

#include "platform/base/geometry.h"

namespace pm::gpi {

class Region {
  public:
    Region() { pixman_region32_init(&r_); }
    explicit Region(const Rect& rect);
    explicit Region(std::span<const Rect> rects);
    Region(std::initializer_list<Rect> rects) : Region(std::span(rects.begin(), rects.size())) {}
    Region(const Region& other);
    Region(Region&& other) noexcept;
    Region& operator=(const Region& other);
    Region& operator=(Region&& other) noexcept;
    ~Region() { pixman_region32_fini(&r_); }

    bool Empty() const { return !pixman_region32_not_empty(&r_); }
    // The smallest rectangle holding every pel; empty for an empty region.
    Rect Bounds() const;
    bool Contains(Point p) const;
    // True when every pel of `rect` is in the region (an empty rect is).
    bool Contains(const Rect& rect) const;
    // True when the region and `rect` share a pel.
    bool Overlaps(const Rect& rect) const;
    int RectCount() const { return pixman_region32_n_rects(&r_); }

    void Clear() { pixman_region32_clear(&r_); }
    void Reset(const Rect& rect);

    Region& Union(const Rect& rect);
    Region& Union(const Region& other);
    Region& Intersect(const Rect& rect);
    Region& Intersect(const Region& other);
    Region& Subtract(const Rect& rect);
    Region& Subtract(const Region& other);
    Region& Offset(int dx, int dy);

    Region& operator|=(const Region& o) { return Union(o); }
    Region& operator&=(const Region& o) { return Intersect(o); }
    Region& operator-=(const Region& o) { return Subtract(o); }
    friend Region operator|(Region a, const Region& b) { return a.Union(b); }
    friend Region operator&(Region a, const Region& b) { return a.Intersect(b); }
    friend Region operator-(Region a, const Region& b) { return a.Subtract(b); }
    friend bool operator==(const Region& a, const Region& b) {
        return pixman_region32_equal(&a.r_, &b.r_);
    }

    // The rectangles in band order (bottom to top, then left to right), as a
    // range of Rect; valid until the region changes.
    class RectRange {
      public:
        class Iterator {
          public:
            using iterator_category = std::forward_iterator_tag;
            using value_type = Rect;
            using difference_type = std::ptrdiff_t;
            using pointer = void;
            using reference = Rect;

            Iterator() = default;
            explicit Iterator(const pixman_box32_t* b) : b_(b) {}
            Rect operator*() const { return {b_->x1, b_->y1, b_->x2, b_->y2}; }
            Iterator& operator++() {
                ++b_;
                return *this;
            }
            Iterator operator++(int) {
                Iterator old = *this;
                ++b_;
                return old;
            }
            bool operator==(const Iterator&) const = default;

          private:
            const pixman_box32_t* b_ = nullptr;
        };
        RectRange(const pixman_box32_t* b, int n) : b_(b), n_(n) {}
        Iterator begin() const { return Iterator(b_); }
        Iterator end() const { return Iterator(b_ + n_); }
        std::size_t size() const { return static_cast<std::size_t>(n_); }

      private:
        const pixman_box32_t* b_;
        int n_;
    };
    RectRange Rects() const;
    // The same rectangles as pixman keeps them, for the rasteriser.
    std::span<const pixman_box32_t> Boxes() const;

    pixman_region32_t* Native() { return &r_; }
    const pixman_region32_t* Native() const { return &r_; }

  private:
    pixman_region32_t r_;
};

} // namespace pm::gpi
