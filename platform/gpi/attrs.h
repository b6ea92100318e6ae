// Attribute values turned into paints and pels for one target.
#pragma once

#include "platform/gpi/ps.h"
#include "platform/gpi/raster.h"

namespace pm::gpi {

// The pel of a colour index on a device of `bitCount` bits per pel; the index
// must name a colour (attributes are checked when they are set).
std::uint32_t ForegroundPel(LONG index, int bitCount);
std::uint32_t BackgroundPel(LONG index, int bitCount);

// The area attributes (colour, background colour, background mix, pattern).
Paint AreaPaint(const Attributes& a, int bitCount);
Paint LinePaint(const Attributes& a, int bitCount);

} // namespace pm::gpi
