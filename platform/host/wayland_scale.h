// How a Wayland output's surface maps its logical pels to buffer pels: the
// size of the buffer at the output's scale, and which screen pel each buffer
// pel shows. Each buffer pel shows the logical pel under its top-left
// corner: blocks of k x k at an integer scale k, the nearest pel up and to
// the left at a fractional one, so the picture is never blurred.
#pragma once

#include <cstdint>

#include "platform/base/geometry.h"

namespace pm::host {

// The buffer of a surface `logical` pels in size: `scale` times as many pels
// at an integer scale, or, with a viewport and a preferred fractional scale
// (scale120 / 120, 0 while the compositor has told none), the logical size
// times that scale rounded half up, as the fractional-scale protocol asks.
Point WaylandBufferSize(Point logical, int scale, std::uint32_t scale120, bool viewport);

// Along one axis of `logical` logical and `buffer` buffer pels: the logical
// pel that buffer pel `b` shows.
int WaylandLogicalPel(int b, int logical, int buffer);

// The buffer pels that show the logical pels in `local`, to repaint and
// damage when those change: every one of them, within the buffer.
Rect WaylandBufferRect(const Rect& local, Point logical, Point buffer);

} // namespace pm::host
