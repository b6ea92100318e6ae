// Copying pels between buffers, for GpiBitBlt and WinDrawBitmap.
#pragma once

#include <cstdint>

#include "platform/base/pixels.h"
#include "platform/gpi/region.h"

namespace pm::gpi {

struct PelConversion {
    enum class Kind {
        COPY,           // as stored
        TO_MONO,        // colour pels to set or clear bits (see colors.h)
        MONO_TO_COLORS, // set bits to setPel, clear bits to clearPel
    };
    Kind kind = Kind::COPY;
    std::uint32_t setPel = 0;
    std::uint32_t clearPel = 0;
};

// Copies, for every pel (x, y) of `area` (in dst's coordinates, already
// clipped to both buffers), src(x + dx, y + dy) to dst(x, y). The source is
// read as it was before the call even when the two overlap in one buffer.
void CopyPels(const PixelView& dst, const Region& area, const PixelView& src, int dx, int dy,
              const PelConversion& conversion);

} // namespace pm::gpi
