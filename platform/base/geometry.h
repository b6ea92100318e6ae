// Value types for geometry inside the platform: a point and a half-open
// rectangle in pel coordinates, origin bottom-left, y up.
#pragma once

#include <algorithm>

namespace pm {

struct Point {
    int x = 0;
    int y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

// [x0, x1) × [y0, y1); empty when x1 <= x0 or y1 <= y0.
struct Rect {
    int x0 = 0;
    int y0 = 0;
    int x1 = 0;
    int y1 = 0;

    static Rect FromSize(int x, int y, int cx, int cy) { return {x, y, x + cx, y + cy}; }
    int Width() const { return x1 - x0; }
    int Height() const { return y1 - y0; }
    bool Empty() const { return x1 <= x0 || y1 <= y0; }
    bool Contains(Point p) const { return p.x >= x0 && p.x < x1 && p.y >= y0 && p.y < y1; }
    Rect Intersect(const Rect& o) const {
        return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
    }
    Rect Offset(int dx, int dy) const { return {x0 + dx, y0 + dy, x1 + dx, y1 + dy}; }
    friend bool operator==(const Rect&, const Rect&) = default;
};

} // namespace pm
