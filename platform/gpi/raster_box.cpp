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

// The insets of a rounded box's rows from its sides, bottom row first: row
// y0 + k covers [x0 + inset[k], x1 - inset[k]], and kNoRow marks a row with
// no pels. A corner row's doubled half-width d from its corner centre is
// the largest with d^2 B^2 <= A^2 (B^2 - dy^2) (as RoundedBox::Row); going up
// the bottom rows dy falls by two a row, so both sides of that test are
// carried as sums, no product in the loop, and d only grows. The top rows
// mirror the bottom ones and the rows between are whole.
constexpr int kNoRow = INT_MAX / 4;
constexpr int kMaxTableRows = 1024;

bool RoundedInsets(const Rect& corners, int h, int v, int* inset) {
    h = std::clamp(h, 0, corners.x1 - corners.x0);
    v = std::clamp(v, 0, corners.y1 - corners.y0);
    const int rows = corners.y1 - corners.y0 + 1;
    if (rows > kMaxTableRows || static_cast<long long>(h + 1) * (v + 1) >= (1LL << 30)) {
        return false;
    }
    const long long a2 = static_cast<long long>(h + 1) * (h + 1);
    const long long b2 = static_cast<long long>(v + 1) * (v + 1);
    // Bottom rows: py = 2 (y0 + k) < cyb = 2 y0 + v, so dy = v - 2k > 0.
    const int band = std::min((v + 1) / 2, rows);
    long long dy = v;
    long long rhs = a2 * (b2 - dy * dy);
    long long d = 0;
    long long lhs = b2; // (d + 1)^2 B^2
    for (int k = 0; k < band; ++k) {
        while (lhs <= rhs) {
            lhs += (2 * d + 3) * b2;
            ++d;
        }
        // l = ceil((2 x0 + h - d) / 2) = x0 + ceil((h - d) / 2).
        const long long e = -((d - h) >> 1);
        inset[k] = 2 * e <= corners.x1 - corners.x0 ? static_cast<int>(e) : kNoRow;
        // dy -> dy - 2: dy^2 falls by 4 dy - 4.
        rhs += a2 * (4 * dy - 4);
        dy -= 2;
    }
    for (int k = band; k < rows - band; ++k) {
        inset[k] = 0;
    }
    for (int k = std::max(band, rows - band); k < rows; ++k) {
        inset[k] = inset[rows - 1 - k];
    }
    return true;
}

// A rounded box outlined in one colour that one clip box holds, from its
// table of insets: each row's outline ends and fill stored straight. The
// box's sides are copied out of `corners`: the stores to pels could alias
// the memory of any int.
void DrawRoundedInside(Canvas& c, const Rect& corners, const int* table, const Paint* fill,
                       std::uint32_t line) {
    const bool filled = fill != nullptr && fill->kind != Paint::Kind::NONE;
    const bool solid = filled && fill->kind == Paint::Kind::SOLID;
    const std::uint32_t area = solid ? fill->fg : 0;
    const Paint none;
    const RowStore store(c, filled ? *fill : none);
    const int x0 = corners.x0;
    const int x1 = corners.x1;
    const int y0 = corners.y0;
    const int width = x1 - x0;
    const int rows = corners.y1 - y0 + 1;
    // The table mirrors about its middle and its insets shrink towards the
    // middle, so the empty rows are as many at each end and the middle row
    // is the widest.
    int first = 0;
    while (first < rows && table[first] == kNoRow) {
        ++first;
    }
    const int last = rows - 1 - first;
    if (first > last) {
        return;
    }
    const int minInset = table[(rows - 1) / 2];
    const std::ptrdiff_t stride = c.Stride();
    std::uint32_t* row = c.Row(y0 + first);
    // table[-1] and table[rows] are the empty rows outside.
    int below = table[first - 1];
    int e = table[first];
    for (int k = first; k <= last; ++k, row += stride) {
        const int above = table[k + 1];
        const int l = x0 + e;
        const int r = x1 - e;
        // Interior pels have all four neighbours in the box.
        const int ie = std::max({e + 1, below, above});
        if (2 * ie <= width) {
            const int il = x0 + ie;
            const int ir = x1 - ie;
            FillPels(row + l, il - l, line);
            FillPels(row + ir + 1, r - ir, line);
            if (solid) {
                FillPels(row + il, ir + 1 - il, area);
            } else if (filled) {
                store(row, y0 + k, il, ir + 1);
            }
        } else {
            FillPels(row + l, r + 1 - l, line);
        }
        below = e;
        e = above;
    }
    c.Touch({x0 + minInset, y0 + first, x1 - minInset + 1, y0 + last + 1});
}

// A box outlined in one colour that one clip box holds: each row's pels
// stored straight, the outline's first and last, the fill's between.
void DrawBoxInside(Canvas& c, const Rect& corners, RoundedBox& box, int h, int v, const Paint* fill,
                   std::uint32_t line) {
    const bool filled = fill != nullptr && fill->kind != Paint::Kind::NONE;
    if (!box.Rounded()) {
        // Square corners: the bottom and top rows are outline, every row
        // between has one outline pel at each end.
        const int x0 = corners.x0;
        const int x1 = corners.x1;
        const int y0 = corners.y0;
        const int y1 = corners.y1;
        const std::ptrdiff_t stride = c.Stride();
        const bool solid = filled && fill->kind == Paint::Kind::SOLID;
        const std::uint32_t area = solid ? fill->fg : 0;
        const Paint none;
        const RowStore store(c, filled ? *fill : none);
        FillPels(c.Row(y0) + x0, x1 + 1 - x0, line);
        std::uint32_t* row = c.Row(y0);
        for (int y = y0 + 1; y < y1; ++y) {
            row += stride;
            row[x0] = line;
            row[x1] = line;
            if (x0 + 1 >= x1) {
                continue;
            }
            if (solid) {
                FillPels(row + x0 + 1, x1 - x0 - 1, area);
            } else if (filled) {
                store(row, y, x0 + 1, x1);
            }
        }
        FillPels(c.Row(y1) + x0, x1 + 1 - x0, line);
        c.Touch({x0, y0, x1 + 1, y1 + 1});
        return;
    }
    int table[kMaxTableRows + 2];
    if (RoundedInsets(corners, h, v, table + 1)) {
        table[0] = kNoRow;
        table[corners.y1 - corners.y0 + 2] = kNoRow;
        DrawRoundedInside(c, corners, table + 1, fill, line);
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
        DrawBoxInside(c, corners, box, h, v, fill, outline->fg);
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
