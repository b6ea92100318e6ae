#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

#include "platform/gpi/raster.h"

namespace pm::gpi {

namespace {

std::uint64_t ISqrt(std::uint64_t n) {
    auto s = static_cast<std::uint64_t>(std::sqrt(static_cast<double>(n)));
    while (s > 0 && s * s > n) {
        --s;
    }
    while ((s + 1) * (s + 1) <= n) {
        ++s;
    }
    return s;
}

// An arithmetic shift rounds toward minus infinity.
long long FloorDiv2(long long n) {
    return n >> 1;
}
long long CeilDiv2(long long n) {
    return -((-n) >> 1);
}

// The rows of a rounded box, in doubled coordinates so that pel centres and
// the half-pel edges of the box's area are all integers. A pel centre is
// (2x, 2y); the corner ellipses have doubled semi-axes A = h + 1, B = v + 1
// and centres (2x0 + h, 2y0 + v) ... (2x1 - h, 2y1 - v).
class RoundedBox {
  public:
    RoundedBox(const Rect& corners, int h, int v)
        : x0_(corners.x0), y0_(corners.y0), x1_(corners.x1), y1_(corners.y1) {
        h = std::clamp(h, 0, x1_ - x0_);
        v = std::clamp(v, 0, y1_ - y0_);
        rounded_ = h > 0 && v > 0;
        a2_ = static_cast<__int128>(h + 1) * (h + 1);
        b2_ = static_cast<__int128>(v + 1) * (v + 1);
        cxl_ = 2LL * x0_ + h;
        cxr_ = 2LL * x1_ - h;
        cyb_ = 2LL * y0_ + v;
        cyt_ = 2LL * y1_ - v;
        // Every product of the row test below stays under 2^62.
        fast_ = static_cast<long long>(h + 1) * (v + 1) < (1LL << 30);
    }

    // The pels [l, r] of row y inside the box; false when none are. Rows
    // are asked for in order, so the last row's distance is the start for
    // the next.
    bool Row(int y, int& l, int& r) {
        if (y < y0_ || y > y1_) {
            return false;
        }
        const long long py = 2LL * y;
        const long long dy = py < cyb_ ? cyb_ - py : (py > cyt_ ? py - cyt_ : 0);
        if (!rounded_ || dy == 0) {
            l = x0_;
            r = x1_;
            return true;
        }
        // The largest doubled distance d from the corner centre with
        // d^2 / A^2 + dy^2 / B^2 <= 1, i.e. d^2 <= A^2 (B^2 - dy^2) / B^2.
        long long d;
        if (fast_) {
            // d^2 <= floor(A^2 (B^2 - dy^2) / B^2) holds exactly when
            // d^2 B^2 <= A^2 (B^2 - dy^2): no division, no square root, and
            // d moves a few steps from row to row.
            const auto a2 = static_cast<long long>(a2_);
            const auto b2 = static_cast<long long>(b2_);
            const long long rhs = a2 * (b2 - dy * dy);
            d = dLast_;
            while ((d + 1) * (d + 1) * b2 <= rhs) {
                ++d;
            }
            while (d > 0 && d * d * b2 > rhs) {
                --d;
            }
            dLast_ = d;
        } else {
            const __int128 dy2 = static_cast<__int128>(dy) * dy;
            d = static_cast<long long>(ISqrt(static_cast<std::uint64_t>(a2_ * (b2_ - dy2) / b2_)));
        }
        l = static_cast<int>(CeilDiv2(cxl_ - d));
        r = static_cast<int>(FloorDiv2(cxr_ + d));
        return l <= r;
    }

    bool Rounded() const { return rounded_; }

  private:
    int x0_, y0_, x1_, y1_;
    bool rounded_;
    bool fast_;
    long long dLast_ = 0;
    __int128 a2_, b2_;
    long long cxl_, cxr_, cyb_, cyt_;
};

struct RowSpan {
    bool any = false;
    int l = 0;
    int r = -1;
};

// A box outlined in one colour that one clip box holds: each row's pels
// stored straight, the outline's first and last, the fill's between.
void DrawBoxInside(Canvas& c, const Rect& corners, RoundedBox& box, const Paint* fill,
                   std::uint32_t line) {
    const bool filled = fill != nullptr && fill->kind != Paint::Kind::NONE;
    if (!box.Rounded()) {
        // Square corners: the bottom and top rows are outline, every row
        // between has one outline pel at each end.
        const int x0 = corners.x0;
        const int x1 = corners.x1;
        FillPels(c.Row(corners.y0) + x0, x1 + 1 - x0, line);
        for (int y = corners.y0 + 1; y < corners.y1; ++y) {
            std::uint32_t* row = c.Row(y);
            row[x0] = line;
            row[x1] = line;
            if (filled && x0 + 1 < x1) {
                c.Store(y, x0 + 1, x1, *fill);
            }
        }
        FillPels(c.Row(corners.y1) + x0, x1 + 1 - x0, line);
        c.Touch({x0, corners.y0, x1 + 1, corners.y1 + 1});
        return;
    }
    int txMin = INT_MAX;
    int txMax = INT_MIN;
    int tyMin = INT_MAX;
    int tyMax = INT_MIN;
    RowSpan below;
    RowSpan cur;
    cur.any = box.Row(corners.y0, cur.l, cur.r);
    for (int y = corners.y0; y <= corners.y1; ++y) {
        RowSpan above;
        if (y < corners.y1) {
            above.any = box.Row(y + 1, above.l, above.r);
        }
        if (cur.any) {
            // Interior pels have all four neighbours in the box.
            int il = cur.l + 1;
            int ir = cur.r - 1;
            if (below.any && above.any) {
                il = std::max({il, below.l, above.l});
                ir = std::min({ir, below.r, above.r});
            } else {
                ir = il - 1;
            }
            std::uint32_t* row = c.Row(y);
            if (il <= ir) {
                FillPels(row + cur.l, il - cur.l, line);
                FillPels(row + ir + 1, cur.r - ir, line);
                if (filled) {
                    c.Store(y, il, ir + 1, *fill);
                }
            } else {
                FillPels(row + cur.l, cur.r + 1 - cur.l, line);
            }
            txMin = std::min(txMin, cur.l);
            txMax = std::max(txMax, cur.r + 1);
            tyMin = std::min(tyMin, y);
            tyMax = y;
        }
        below = cur;
        cur = above;
    }
    if (txMin < txMax) {
        c.Touch({txMin, tyMin, txMax, tyMax + 1});
    }
}

} // namespace

void DrawBox(Canvas& c, const Rect& corners, int h, int v, const Paint* fill,
             const Paint* outline) {
    const Rect& ext = c.Extents();
    const int yFirst = std::max(corners.y0, ext.y0);
    const int yLast = std::min(corners.y1, ext.y1 - 1);
    if (yFirst > yLast || corners.x1 < ext.x0 || corners.x0 >= ext.x1) {
        return;
    }
    RoundedBox box(corners, h, v);
    auto rowAt = [&box](int y) {
        RowSpan s;
        s.any = box.Row(y, s.l, s.r);
        return s;
    };
    if (outline != nullptr && outline->kind == Paint::Kind::SOLID &&
        c.Holds({corners.x0, corners.y0, corners.x1 + 1, corners.y1 + 1})) {
        DrawBoxInside(c, corners, box, fill, outline->fg);
        return;
    }
    if (outline == nullptr) {
        for (int y = yFirst; y <= yLast; ++y) {
            const RowSpan s = rowAt(y);
            if (s.any) {
                c.Span(y, s.l, s.r + 1, *fill);
            }
        }
        return;
    }
    RowSpan below = rowAt(yFirst - 1);
    RowSpan cur = rowAt(yFirst);
    for (int y = yFirst; y <= yLast; ++y) {
        const RowSpan above = rowAt(y + 1);
        if (cur.any) {
            // Interior pels have all four neighbours in the box.
            int il = cur.l + 1;
            int ir = cur.r - 1;
            if (below.any && above.any) {
                il = std::max({il, below.l, above.l});
                ir = std::min({ir, below.r, above.r});
            } else {
                ir = il - 1;
            }
            if (il <= ir) {
                c.Span(y, cur.l, il, *outline);
                c.Span(y, ir + 1, cur.r + 1, *outline);
                if (fill != nullptr) {
                    c.Span(y, il, ir + 1, *fill);
                }
            } else {
                c.Span(y, cur.l, cur.r + 1, *outline);
            }
        }
        below = cur;
        cur = above;
    }
}

} // namespace pm::gpi
