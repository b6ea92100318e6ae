/*
 * Copies the part of r that lies inside src, highest y first, so rows 0 to 2 come out as 2, 1, 0.
 */
#include "platform/base/pixels.h"

#include <cstring>

namespace pm {

void CopyRowsTopDown(const PixelView& src, const Rect& r, std::uint32_t* dst,
                     std::ptrdiff_t dstStride) {
    const Rect c = r.Intersect(src.Bounds());
    if (c.Empty()) {
        return;
    }
    const std::size_t bytes = static_cast<std::size_t>(c.Width()) * sizeof(std::uint32_t);
    for (int y = c.y1 - 1; y >= c.y0; --y) {
        std::memcpy(dst, src.Row(y) + c.x0, bytes);
        dst += dstStride;
    }
}

} // namespace pm
