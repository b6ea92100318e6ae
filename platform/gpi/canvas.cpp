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
    return {Kind::PATTERN, fg, bg, opaque, &bits};
}

void Canvas::ExpandPattern(const Paint& paint) {
    patternBits_ = paint.bits;
    patternFg_ = paint.fg;
    patternBg_ = paint.bg;
    for (unsigned t = 0; t < 8; ++t) {
        const unsigned bits = paint.bits->rows[t];
        for (unsigned j = 0; j < 8; ++j) {
            const std::uint32_t set = 0u - ((bits >> (7 - j)) & 1u);
            const std::uint32_t pel = (paint.fg & set) | (paint.bg & ~set);
            patternRows_[t][j] = pel;
            patternRows_[t][j + 8] = pel;
        }
    }
}

void Canvas::PaintRow(int y, int x0, int x1, const Paint& paint) {
    std::uint32_t* row = pixels_.Row(y);
    switch (paint.kind) {
        case Paint::Kind::NONE:
            return;
        case Paint::Kind::SOLID:
            FillPels(row + x0, x1 - x0, paint.fg);
            break;
        case Paint::Kind::INVERT:
            for (int x = x0; x < x1; ++x) {
                row[x] ^= 0x00FFFFFFu;
            }
            break;
        case Paint::Kind::PATTERN: {
            const unsigned phase = static_cast<unsigned>(x0 - origin_.x) & 7u;
            if (paint.opaque) {
                // Every eight pels repeat: copy them eight at a time.
                const std::uint32_t* eight = PatternRow(paint, y) + phase;
                std::uint32_t* p = row + x0;
                int n = x1 - x0;
                for (; n >= 8; p += 8, n -= 8) {
                    std::memcpy(p, eight, 8 * sizeof(std::uint32_t));
                }
                // The rest in two overlapping fixed-size copies, or pel by
                // pel when it is shorter than one.
                if (n >= 4) {
                    std::memcpy(p, eight, 4 * sizeof(std::uint32_t));
                    std::memcpy(p + n - 4, eight + n - 4, 4 * sizeof(std::uint32_t));
                } else {
                    for (int i = 0; i < n; ++i) {
                        p[i] = eight[i];
                    }
                }
            } else {
                const unsigned bits = paint.bits->rows[static_cast<unsigned>(y - origin_.y) & 7u];
                for (int x = x0, j = static_cast<int>(phase); x < x1; ++x, ++j) {
                    if ((bits >> (7 - (j & 7))) & 1u) {
                        row[x] = paint.fg;
                    }
                }
            }
            break;
        }
    }
    if (g_storeTrace != nullptr) {
        g_storeTrace->Stored(row + x0, x1 - x0);
    }
    TouchSpan(y, y + 1, x0, x1);
}

void Canvas::SpanInBands(int y, int x0, int x1, const Paint& paint) {
    // Bands run bottom to top and their boxes share y1 and y2, so the boxes'
    // y2 never decrease along the array.
    auto band = std::partition_point(clip_.begin(), clip_.end(),
                                     [y](const pixman_box32_t& b) { return b.y2 <= y; });
    for (auto b = band; b != clip_.end() && b->y1 <= y; ++b) {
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
    TouchSpan(y0, y0 + n, xMin, xMax + 1);
}

void Canvas::FillRect(const Rect& r, const Paint& paint) {
    const Rect c = r.Intersect(extents_);
    if (c.Empty() || paint.kind == Paint::Kind::NONE) {
        return;
    }
    for (int y = c.y0; y < c.y1; ++y) {
        Span(y, c.x0, c.x1, paint);
    }
}

} // namespace pm::gpi
