#include <algorithm>

#include "platform/gpi/raster.h"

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
                     static_cast<long long>(hi.y) - lo.y, winding});
}

} // namespace

void FillPolygon(Canvas& c, std::span<const Point> points, std::span<const std::uint32_t> figures,
                 bool winding, const Paint& paint, PolygonScratch& scratch) {
    const Rect& ext = c.Extents();
    if (ext.Empty() || paint.kind == Paint::Kind::NONE) {
        return;
    }
    const Point o = c.Origin();
    std::vector<PolygonEdge>& edges = scratch.edges;
    edges.clear();
    for (std::size_t f = 0; f < figures.size(); ++f) {
        const std::size_t start = figures[f];
        const std::size_t end = f + 1 < figures.size() ? figures[f + 1] : points.size();
        for (std::size_t k = start; k < end; ++k) {
            const Point p = points[k];
            const Point q = points[k + 1 < end ? k + 1 : start];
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
    const int yFirst = std::max(edges.front().yMin, ext.y0);
    const int yStop = std::min(yEnd, ext.y1);

    std::vector<PolygonCrossing>& xs = scratch.crossings;
    for (int y = yFirst; y < yStop; ++y) {
        xs.clear();
        for (const PolygonEdge& e : edges) {
            if (e.yMin > y) {
                break;
            }
            if (y >= e.yEnd) {
                continue;
            }
            // The first pel centre at or right of the crossing, exactly.
            const long long x = e.x0 + CeilDiv((y - e.y0) * e.dx, e.dy);
            xs.push_back({static_cast<int>(std::clamp<long long>(x, ext.x0, ext.x1)), e.winding});
        }
        std::sort(xs.begin(), xs.end(),
                  [](const PolygonCrossing& a, const PolygonCrossing& b) { return a.x < b.x; });
        if (!winding) {
            for (std::size_t i = 0; i + 1 < xs.size(); i += 2) {
                c.Span(y, xs[i].x, xs[i + 1].x, paint);
            }
            continue;
        }
        int wind = 0;
        int spanStart = 0;
        for (const PolygonCrossing& x : xs) {
            const int before = wind;
            wind += x.winding;
            if (before == 0 && wind != 0) {
                spanStart = x.x;
            } else if (before != 0 && wind == 0) {
                c.Span(y, spanStart, x.x, paint);
            }
        }
    }
}

} // namespace pm::gpi
