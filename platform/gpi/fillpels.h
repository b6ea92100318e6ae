// The one store loop of solid spans, shared by the rasteriser and the
// benchmarks' floor, so both store pels the same way.
#pragma once

#include <cstdint>
#include <cstring>

namespace pm::gpi {

// Stores v in the n pels from p on, sixteen bytes at a time where there are
// that many: spans are short (a figure's rows), so the ends are stored with
// one overlapping store each rather than a loop.
inline void FillPels(std::uint32_t* p, int n, std::uint32_t v) {
    if (n < 4) {
        if (n > 0) {
            p[0] = v;
            p[n - 1] = v;
            p[n >> 1] = v;
        }
        return;
    }
    using Four = std::uint32_t __attribute__((vector_size(16)));
    const Four w = {v, v, v, v};
    std::uint32_t* const end = p + n;
    for (; p + 16 <= end; p += 16) {
        std::memcpy(p, &w, sizeof w);
        std::memcpy(p + 4, &w, sizeof w);
        std::memcpy(p + 8, &w, sizeof w);
        std::memcpy(p + 12, &w, sizeof w);
    }
    if (p + 8 <= end) {
        std::memcpy(p, &w, sizeof w);
        std::memcpy(p + 4, &w, sizeof w);
        p += 8;
    }
    if (p + 4 <= end) {
        std::memcpy(p, &w, sizeof w);
    }
    std::memcpy(end - 4, &w, sizeof w);
}

} // namespace pm::gpi
