/*
 * Keeps one bit per screen tile in rows of 64-bit words and turns the set bits into rectangles on
 * demand. Resize must run first, as Mark writes into its storage unchecked. Mark also widens the
 * span of touched rows, which is all that TakeInto scans and clears.
 */
#include "platform/win/dirtytiles.h"

#include <algorithm>
#include <bit>
#include <span>

namespace pm::win {

void DirtyTiles::Resize(int width, int height) {
    width_ = width;
    height_ = height;
    cols_ = (width + kTile - 1) >> kShift;
    rows_ = (height + kTile - 1) >> kShift;
    words_ = (cols_ + 63) >> 6;
    bits_.assign(static_cast<std::size_t>(words_) * static_cast<std::size_t>(rows_), 0);
    rowLo_ = INT_MAX;
    rowHi_ = -1;
}

void DirtyTiles::Mark(const Rect& r) {
    const int tx0 = r.x0 >> kShift;
    const int tx1 = (r.x1 - 1) >> kShift; // inclusive
    const int ty0 = r.y0 >> kShift;
    const int ty1 = (r.y1 - 1) >> kShift;
    const int w0 = tx0 >> 6;
    const int w1 = tx1 >> 6;
    // The masks keep bits from tx0 up and bits up to tx1: for tiles 3 to 5, first clears bits 0-2,
    // last clears bits 6-63, and their AND leaves 3-5.
    const std::uint64_t first = ~0ull << (tx0 & 63);
    const std::uint64_t last = ~0ull >> (63 - (tx1 & 63));
    for (int ty = ty0; ty <= ty1; ++ty) {
        std::uint64_t* row = bits_.data() + static_cast<std::size_t>(ty) * words_;
        if (w0 == w1) {
            row[w0] |= first & last;
            continue;
        }
        row[w0] |= first;
        for (int w = w0 + 1; w < w1; ++w) {
            row[w] = ~0ull;
        }
        row[w1] |= last;
    }
    rowLo_ = std::min(rowLo_, ty0);
    rowHi_ = std::max(rowHi_, ty1);
}

int DirtyTiles::Next(const std::uint64_t* row, int from, bool set) const {
    int w = from >> 6;
    // With 128 columns, from = 128 gives word 2 of 2, past the row's end.
    if (w >= words_) {
        return cols_;
    }
    std::uint64_t word = (set ? row[w] : ~row[w]) & (~0ull << (from & 63));
    while (word == 0) {
        if (++w >= words_) {
            return cols_;
        }
        word = set ? row[w] : ~row[w];
    }
    // Inverted words also have ones in the unused bits past cols_, hence the limit.
    return std::min(cols_, (w << 6) + std::countr_zero(word));
}

void DirtyTiles::TakeInto(gpi::Region& into) {
    if (Empty()) {
        return;
    }
    // Row by row, bottom to top and left to right within a row, as a region
    // keeps its bands.
    rects_.clear();
    for (int ty = rowLo_; ty <= rowHi_; ++ty) {
        std::uint64_t* row = bits_.data() + static_cast<std::size_t>(ty) * words_;
        const int y0 = ty << kShift;
        const int y1 = std::min(height_, y0 + kTile);
        for (int x = Next(row, 0, true); x < cols_;) {
            const int end = Next(row, x, false);
            // Edge tiles may overhang the screen: at width 20, a run ending at tile 3 is cut from
            // 24 to 20.
            rects_.push_back({x << kShift, y0, std::min(width_, end << kShift), y1});
            x = end < cols_ ? Next(row, end, true) : cols_;
        }
        std::fill(row, row + words_, 0);
    }
    rowLo_ = INT_MAX;
    rowHi_ = -1;
    into.Union(gpi::Region(std::span<const Rect>(rects_)));
}

} // namespace pm::win
