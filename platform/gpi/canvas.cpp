#include <algorithm>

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

void Canvas::Touch(const Rect& r) {
    if (r.Empty()) {
        return;
    }
    if (touched_.Empty()) {
        touched_ = r;
        return;
    }
    touched_ = {std::min(touched_.x0, r.x0), std::min(touched_.y0, r.y0),
                std::max(touched_.x1, r.x1), std::max(touched_.y1, r.y1)};
}

void Canvas::PaintRow(int y, int x0, int x1, const Paint& paint) {
    std::uint32_t* row = pixels_.Row(y);
    switch (paint.kind) {
        case Paint::Kind::NONE:
            return;
        case Paint::Kind::SOLID:
            std::fill(row + x0, row + x1, paint.fg);
            break;
        case Paint::Kind::INVERT:
            for (int x = x0; x < x1; ++x) {
                row[x] ^= 0x00FFFFFFu;
            }
            break;
        case Paint::Kind::PATTERN: {
            // The pattern is anchored at device (0, 0), which is buffer origin_.
            const unsigned bits = paint.bits->rows[static_cast<unsigned>(y - origin_.y) & 7u];
            const unsigned phase = static_cast<unsigned>(x0 - origin_.x) & 7u;
            if (paint.opaque) {
                std::uint32_t colours[8];
                for (unsigned j = 0; j < 8; ++j) {
                    colours[j] = (bits >> (7 - ((phase + j) & 7u))) & 1u ? paint.fg : paint.bg;
                }
                for (int x = x0, j = 0; x < x1; ++x, ++j) {
                    row[x] = colours[j & 7];
                }
            } else {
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
    Touch({x0, y, x1, y + 1});
}

void Canvas::Span(int y, int x0, int x1, const Paint& paint) {
    if (y < extents_.y0 || y >= extents_.y1 || paint.kind == Paint::Kind::NONE) {
        return;
    }
    x0 = std::max(x0, extents_.x0);
    x1 = std::min(x1, extents_.x1);
    if (x0 >= x1) {
        return;
    }
    if (clip_.size() == 1) {
        PaintRow(y, x0, x1, paint);
        return;
    }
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
