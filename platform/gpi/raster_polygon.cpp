// The polygon filler keeps an active edge table: edges enter when the scan
// reaches their lower end and leave past their upper end, and each carries
// its crossing as an integer and a remainder stepped once a row, so no row
// divides. The crossings are those of the exact rule in raster.h:
// x(y) = x0 + ceil((y - y0) dx / dy), clamped to the extents.
#include <algorithm>
#include <climits>

#include "platform/gpi/raster_polygon.h"

namespace pm::gpi {

namespace {

long long CeilDiv(long long n, long long d) { // d > 0
    long long q = n / d;
    if (n % d != 0 && n > 0) {
        ++q;
    }
    return q;
}

void AddEdge(std::vector<PolygonEdge>& edges, Point p, Point q) {
    if (p.y == q.y) {
        return; // horizontal edges cross no row's centre line
    }
    const int winding = q.y > p.y ? 1 : -1;
    const Point lo = winding > 0 ? p : q;
    const Point hi = winding > 0 ? q : p;
    // Half-open in y: a centre row at the lower end is crossed, one at the
    // upper end is not, so a vertex is counted once.
    edges.push_back({lo.y, hi.y, lo.x, lo.y, static_cast<long long>(hi.x) - lo.x,
                     static_cast<long long>(hi.y) - lo.y, winding, 0, 0, 0, 0});
}

// Sets the edge's crossing for row y: num = (y - y0) dx = q dy - r with
// 0 <= r < dy, so q = ceil(num / dy).
void StartEdge(PolygonEdge& e, int y) {
    const long long num = (y - e.y0) * e.dx;
    e.q = CeilDiv(num, e.dy);
    e.r = e.q * e.dy - num;
    // dx = step dy + rest, 0 <= rest < dy.
    e.step = FloorDiv(e.dx, e.dy);
    e.rest = e.dx - e.step * e.dy;
}

// num grows by dx = step dy + rest: q grows by step, r shrinks by rest and
// borrows one dy when it goes below zero.
void StepEdge(PolygonEdge& e) {
    e.q += e.step;
    e.r -= e.rest;
    if (e.r < 0) {
        e.r += e.dy;
        ++e.q;
    }
}

void SortCrossings(PolygonCrossing* xs, std::size_t n) {
    // Few crossings a row, nearly in order from the row before.
    for (std::size_t i = 1; i < n; ++i) {
        const PolygonCrossing v = xs[i];
        std::size_t j = i;
        for (; j > 0 && xs[j - 1].x > v.x; --j) {
            xs[j] = xs[j - 1];
        }
        xs[j] = v;
    }
}

struct PolygonRows {
    std::vector<PolygonEdge>& edges; // sorted by yMin
    PolygonEdge** active;            // room for every edge
    PolygonCrossing* xs;             // room for every edge
    int yFirst;
    int yStop;
};

// The rows of a polygon. kInside: one clip box holds every crossing (they
// lie between the leftmost and the rightmost vertex), so spans are stored
// straight and what they touch is gathered here; otherwise each crossing is
// clamped to the extents and the canvas clips.
template <bool kInside, bool kWinding>
void FillRows(Canvas& c, const PolygonRows& rows, const Paint& paint) {
    const Rect& ext = c.Extents();
    std::vector<PolygonEdge>& edges = rows.edges;
    PolygonEdge** const active = rows.active;
    PolygonCrossing* const xs = rows.xs;
    int txMin = INT_MAX;
    int txMax = INT_MIN;
    int tyMin = INT_MAX;
    int tyMax = INT_MIN;
    auto span = [&](int y, int x0, int x1) {
        if constexpr (!kInside) {
            c.Span(y, x0, x1, paint);
        } else if (x0 < x1) {
            c.Store(y, x0, x1, paint);
            txMin = std::min(txMin, x0);
            txMax = std::max(txMax, x1);
            tyMin = std::min(tyMin, y);
            tyMax = y;
        }
    };
    std::size_t cActive = 0;
    std::size_t next = 0; // the first edge not yet entered
    for (int y = rows.yFirst; y < rows.yStop; ++y) {
        // Edges whose lower end is at or below this row enter (those that
        // ended below the first row drawn leave again at once).
        for (; next < edges.size() && edges[next].yMin <= y; ++next) {
            if (y < edges[next].yEnd) {
                StartEdge(edges[next], y);
                active[cActive++] = &edges[next];
            }
        }
        std::size_t cXs = 0;
        for (std::size_t i = 0; i < cActive; ++i) {
            PolygonEdge* e = active[i];
            if (y >= e->yEnd) {
                continue;
            }
            const long long x = e->x0 + e->q;
            if constexpr (kInside) {
                xs[cXs].x = static_cast<int>(x);
            } else {
                xs[cXs].x = static_cast<int>(std::clamp<long long>(x, ext.x0, ext.x1));
            }
            xs[cXs].winding = e->winding;
            StepEdge(*e);
            active[cXs++] = e;
        }
        cActive = cXs;
        if (cXs == 2) {
            // The common row of a convex figure.
            if (xs[0].x > xs[1].x) {
                std::swap(xs[0], xs[1]);
            }
            if (!kWinding || xs[0].winding + xs[1].winding == 0) {
                span(y, xs[0].x, xs[1].x);
            }
            continue;
        }
        SortCrossings(xs, cXs);
        if constexpr (!kWinding) {
            for (std::size_t i = 0; i + 1 < cXs; i += 2) {
                span(y, xs[i].x, xs[i + 1].x);
            }
        } else {
            int wind = 0;
            int spanStart = 0;
            for (std::size_t i = 0; i < cXs; ++i) {
                const int before = wind;
                wind += xs[i].winding;
                if (before == 0 && wind != 0) {
                    spanStart = xs[i].x;
                } else if (before != 0 && wind == 0) {
                    span(y, spanStart, xs[i].x);
                }
            }
        }
    }
    if constexpr (kInside) {
        if (txMin < txMax) {
            c.Touch({txMin, tyMin, txMax, tyMax + 1});
        }
    }
}

} // namespace

void FillPolygon(Canvas& c, std::span<const Point> points, std::span<const std::uint32_t> figures,
                 bool winding, const Paint& paint, PolygonScratch& scratch) {
    const Rect& ext = c.Extents();
    if (ext.Empty() || paint.kind == Paint::Kind::NONE || points.empty()) {
        return;
    }
    if (figures.size() == 1 && figures[0] == 0 && FillChains(c, points, winding, paint, scratch)) {
        return;
    }
    const Point o = c.Origin();
    std::vector<PolygonEdge>& edges = scratch.edges;
    edges.clear();
    int xMin = INT_MAX;
    int xMax = INT_MIN;
    for (std::size_t f = 0; f < figures.size(); ++f) {
        const std::size_t start = figures[f];
        const std::size_t end = f + 1 < figures.size() ? figures[f + 1] : points.size();
        for (std::size_t k = start; k < end; ++k) {
            const Point p = points[k];
            const Point q = points[k + 1 < end ? k + 1 : start];
            xMin = std::min(xMin, p.x);
            xMax = std::max(xMax, p.x);
            AddEdge(edges, {p.x + o.x, p.y + o.y}, {q.x + o.x, q.y + o.y});
        }
    }
    if (edges.empty()) {
        return;
    }
    std::sort(edges.begin(), edges.end(),
              [](const PolygonEdge& a, const PolygonEdge& b) { return a.yMin < b.yMin; });
    int yEnd = edges.front().yEnd;
    for (const PolygonEdge& e : edges) {
        yEnd = std::max(yEnd, e.yEnd);
    }
    // Room for every edge at once, so the rows never grow a buffer.
    scratch.active.resize(edges.size());
    scratch.crossings.resize(edges.size());
    const PolygonRows rows{edges, scratch.active.data(), scratch.crossings.data(),
                           std::max(edges.front().yMin, ext.y0), std::min(yEnd, ext.y1)};
    if (rows.yFirst >= rows.yStop) {
        return;
    }
    if (c.Holds({xMin + o.x, rows.yFirst, xMax + o.x + 1, rows.yStop})) {
        winding ? FillRows<true, true>(c, rows, paint) : FillRows<true, false>(c, rows, paint);
    } else {
        winding ? FillRows<false, true>(c, rows, paint) : FillRows<false, false>(c, rows, paint);
    }
}

} // namespace pm::gpi
