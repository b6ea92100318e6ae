/*
 * Stores pels in a canvas's buffer by rows, rectangles and columns. Clipped rows go through
 * PaintRow, which has StoreRow apply the paint, then tells the store trace, if one is set, and
 * records the touched span. Column does not use this path: it stores one given pel per row and
 * leaves the clipping to its caller.
 */
#include <algorithm>
#include <cassert>
#include <cstring>

#include "platform/gpi/raster.h"
#include "platform/gpi/store_trace.h"

namespace pm::gpi {

Paint Paint::Area(const PatternBits& bits, std::uint32_t fg, std::uint32_t bg, bool opaque) {
    if (bits.Solid()) {
        return Solid(fg);
    }
    if (bits.Empty()) {
        return opaque ? Solid(bg) : Paint{};
    }
    // Only the address of the pattern is kept, so the bits must outlive the paint. The two simple
    // cases above need no pattern at all.
    return {Kind::PATTERN, fg, bg, opaque, &bits};
}

void Canvas::ExpandPattern(const Paint& paint) {
    patternBits_ = paint.bits;
    patternFg_ = paint.fg;
    patternBg_ = paint.bg;
    // Four pels at a time: each lane's bit as a mask choosing fg over bg.
    using Four = std::uint32_t __attribute__((vector_size(16)));
    const Four high = {0x80, 0x40, 0x20, 0x10};
    const Four low = {0x08, 0x04, 0x02, 0x01};
    const Four zero = {0, 0, 0, 0};
    // XOR of both colours: bg ^ diff gives fg and bg ^ 0 gives bg, so a mask can choose between
    // them without a branch.
    const std::uint32_t diff = paint.fg ^ paint.bg;
    const Four diffs = {diff, diff, diff, diff};
    const Four bgs = {paint.bg, paint.bg, paint.bg, paint.bg};
    for (unsigned t = 0; t < 8; ++t) {
        const std::uint32_t bits = paint.bits->rows[t];
        const Four b = {bits, bits, bits, bits};
        // The comparison makes a lane all ones where its bit is set. For the row 0x81, pels 0 and
        // 7 get fg and the six between them bg.
        const Four first = bgs ^ (diffs & reinterpret_cast<Four>((b & high) != zero));
        const Four second = bgs ^ (diffs & reinterpret_cast<Four>((b & low) != zero));
        std::memcpy(&patternRows_[t][0], &first, sizeof first);
        std::memcpy(&patternRows_[t][4], &second, sizeof second);
        // The eight pels are stored twice, so that reading may begin at any offset from 0 to 7 and
        // still find a whole period in the row.
        std::memcpy(&patternRows_[t][8], &first, sizeof first);
        std::memcpy(&patternRows_[t][12], &second, sizeof second);
    }
}

// Does no clipping: x0 to x1 must already lie inside the buffer.
void Canvas::StoreRow(int y, int x0, int x1, const Paint& paint) {
    std::uint32_t* row = pixels_.Row(y);
    switch (paint.kind) {
        case Paint::Kind::NONE:
            return;
        case Paint::Kind::SOLID:
            FillPels(row + x0, x1 - x0, paint.fg);
            return;
        case Paint::Kind::INVERT:
            for (int x = x0; x < x1; ++x) {
                // Flips the colour bits and leaves the unused top byte alone; a second inversion
                // restores the pel, and in a monochrome bitmap set and clear change places.
                row[x] ^= 0x00FFFFFFu;
            }
            return;
        case Paint::Kind::PATTERN: {
            // The mask also works left of the origin: x0 = 5 with origin 8 gives -3, and -3 & 7 =
            // 5.
            const unsigned phase = static_cast<unsigned>(x0 - origin_.x) & 7u;
            if (paint.opaque) {
                CopyPattern(row + x0, x1 - x0, PatternRow(paint, y) + phase);
                return;
            }
            const unsigned bits = paint.bits->rows[static_cast<unsigned>(y - origin_.y) & 7u];
            for (int x = x0, j = static_cast<int>(phase); x < x1; ++x, ++j) {
                // Bit 7 is the leftmost pel. Where the bit is clear, the pel keeps its old value.
                if ((bits >> (7 - (j & 7))) & 1u) {
                    row[x] = paint.fg;
                }
            }
            return;
        }
    }
}

void Canvas::PaintRow(int y, int x0, int x1, const Paint& paint) {
    if (paint.kind == Paint::Kind::NONE) {
        return;
    }
    StoreRow(y, x0, x1, paint);
    if (g_storeTrace != nullptr) {
        g_storeTrace->Stored(pixels_.Row(y) + x0, x1 - x0);
    }
    TouchSpan(y, y + 1, x0, x1);
}

void Canvas::SpanInBands(int y, int x0, int x1, const Paint& paint) {
    // Bands run bottom to top and their boxes share y1 and y2, so the boxes'
    // y2 never decrease along the array.
    auto band = std::partition_point(clip_.begin(), clip_.end(),
                                     [y](const pixman_box32_t& b) { return b.y2 <= y; });
    // Starts at the first box that ends above y and stops at the next band. With bands 0 to 10 and
    // 10 to 20, row 10 skips the first, as y2 is exclusive.
    for (auto b = band; b != clip_.end() && b->y1 <= y; ++b) {
        // Boxes within a band run left to right, so no later one can reach the span either.
        if (b->x1 >= x1) {
            break;
        }
        const int l = std::max(x0, static_cast<int>(b->x1));
        const int r = std::min(x1, static_cast<int>(b->x2));
        if (l < r) {
            PaintRow(y, l, r, paint);
        }
    }
}

// Stores one pel in each of n rows from y0 on, at column x[i] in row y0 + i.
void Canvas::Column(int y0, const int* x, int n, std::uint32_t pel) {
    if (n <= 0) {
        return;
    }
    // The caller clips; a pel outside would land in another row or past the
    // buffer, so debug builds check each one.
    assert(extents_.y0 <= y0 && y0 + n <= extents_.y1);
    std::uint32_t* p = pixels_.Row(y0);
    int xMin = x[0], xMax = x[0];
    for (int i = 0; i < n; ++i, p += pixels_.stride) {
        assert(extents_.x0 <= x[i] && x[i] < extents_.x1);
        p[x[i]] = pel;
        if (g_storeTrace != nullptr) {
            g_storeTrace->Stored(p + x[i], 1);
        }
        xMin = std::min(xMin, x[i]);
        xMax = std::max(xMax, x[i]);
    }
    // One box covers the whole run: y0 = 3 with x = 5, 7, 6 touches rows 3 to 6 and columns 5 to
    // 8, ends exclusive.
    TouchSpan(y0, y0 + n, xMin, xMax + 1);
}

void Canvas::FillRect(const Rect& r, const Paint& paint) {
    // Cutting to the clip's extents first keeps the loop from visiting rows that cannot show
    // anything.
    const Rect c = r.Intersect(extents_);
    if (c.Empty() || paint.kind == Paint::Kind::NONE) {
        return;
    }
    for (int y = c.y0; y < c.y1; ++y) {
        Span(y, c.x0, c.x1, paint);
    }
}

} // namespace pm::gpi
