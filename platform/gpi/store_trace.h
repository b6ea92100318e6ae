// A listener for every pel store the rasteriser and the bit-block transfer
// make, so a benchmark can record a frame's stores once and replay them with
// plain fills and copies: the floor that drawing is measured against. Null,
// the default, costs one test per span or copied row. Set and cleared only
// while nothing draws.
#pragma once

#include <cstdint>

namespace pm::gpi {

class StoreTrace {
  public:
    virtual ~StoreTrace() = default;
    // `n` pels at `dst` have just been stored (a span of a primitive).
    virtual void Stored(std::uint32_t* dst, int n) = 0;
    // `n` pels copied from `src` to `dst` (one row of a bit-block transfer).
    virtual void Copied(std::uint32_t* dst, const std::uint32_t* src, int n) = 0;
};

inline StoreTrace* g_storeTrace = nullptr;

} // namespace pm::gpi
