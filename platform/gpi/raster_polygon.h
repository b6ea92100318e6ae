// What the two polygon fillers share: the edge table's filler in
// raster_polygon.cpp and the monotone chains' in raster_chains.cpp.
#pragma once

#include <span>

#include "platform/gpi/raster.h"

namespace pm::gpi {

// floor(n / d) for d > 0.
inline long long FloorDiv(long long n, long long d) {
    long long q = n / d;
    if (n % d != 0 && n < 0) {
        --q;
    }
    return q;
}

// One figure that one clip box holds, as monotone chains: the figure's
// boundary split where it turns between rising and falling, each chain its
// edges from the bottom up. A chain crosses each row of its span once, so
// the rows are walked in runs between the rows where an edge starts or
// ends, each run stepping only the chains it crosses, and no edge table is
// scanned. Each edge's crossings are the edge table's (StartEdge, StepEdge). False
// when the clip box does not hold the figure; nothing is drawn then.
bool FillChains(Canvas& c, std::span<const Point> points, bool winding, const Paint& paint,
                PolygonScratch& scratch);

} // namespace pm::gpi
