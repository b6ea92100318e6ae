/*
 * Scaling between logical and buffer pels in whole numbers, with products taken in 64 bits before
 * the division. Down and Up are the two roundings behind the pel lookup and the repaint rectangle.
 */
#include "platform/host/wayland_scale.h"

#include <algorithm>

namespace pm::host {

namespace {

int Down(int v, int num, int den) {
    return static_cast<int>(static_cast<std::int64_t>(v) * num / den);
}

int Up(int v, int num, int den) {
    return static_cast<int>((static_cast<std::int64_t>(v) * num + den - 1) / den);
}

// Adding half of 120 rounds half up: 5 pels at scale120 180 give (900 + 60) / 120 = 8. Never below
// 1.
int Fractional(int v, std::uint32_t scale120) {
    return std::max(1, static_cast<int>((static_cast<std::int64_t>(v) * scale120 + 60) / 120));
}

} // namespace

Point WaylandBufferSize(Point logical, int scale, std::uint32_t scale120, bool viewport) {
    if (viewport && scale120) {
        return {Fractional(logical.x, scale120), Fractional(logical.y, scale120)};
    }
    return {logical.x * scale, logical.y * scale};
}

int WaylandLogicalPel(int b, int logical, int buffer) {
    return Down(b, logical, buffer);
}

// Rounds outward: with 100 logical and 150 buffer pels, 1..2 becomes 1..3. The logical size
// divides, so it must not be zero.
Rect WaylandBufferRect(const Rect& local, Point logical, Point buffer) {
    return {Down(local.x0, buffer.x, logical.x), Down(local.y0, buffer.y, logical.y),
            std::min(buffer.x, Up(local.x1, buffer.x, logical.x)),
            std::min(buffer.y, Up(local.y1, buffer.y, logical.y))};
}

} // namespace pm::host
