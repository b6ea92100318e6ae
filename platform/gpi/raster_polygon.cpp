// The polygon filler keeps an active edge table: edges enter when the scan
// reaches their lower end and leave past their upper end, and each carries
// its crossing as an integer and a remainder stepped once a row, so no row
// divides. The crossings are those of the exact rule in raster.h:
// x(y) = x0 + ceil((y - y0) dx / dy), clamped to the extents.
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

long long FloorDiv(long long n, long long d) { // d > 0
    long long q = n / d;
    if (n % d != 0 && n < 0) {
        --q;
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

void SortCrossings(std::vector<PolygonCrossing>& xs) {
    // Few crossings a row, nearly in order from the row before.
    for (std::size_t i = 1; i < xs.size(); ++i) {
        const PolygonCrossing v = xs[i];
        std::size_t j = i;
        for (; j > 0 && xs[j - 1].x > v.x; --j) {
            xs[j] = xs[j - 1];
        }
        xs[j] = v;
    }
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

    std::vector<PolygonEdge*>& active = scratch.active;
    active.clear();
    std::size_t next = 0; // the first edge not yet entered
    std::vector<PolygonCrossing>& xs = scratch.crossings;
    for (int y = yFirst; y < yStop; ++y) {
        // Edges whose lower end is at or below this row enter (those that
        // ended below the first row drawn leave again at once).
        for (; next < edges.size() && edges[next].yMin <= y; ++next) {
            if (y < edges[next].yEnd) {
                StartEdge(edges[next], y);
                active.push_back(&edges[next]);
            }
        }
        xs.clear();
        std::size_t kept = 0;
        for (PolygonEdge* e : active) {
            if (y >= e->yEnd) {
                continue;
            }
            const long long x = e->x0 + e->q;
            xs.push_back({static_cast<int>(std::clamp<long long>(x, ext.x0, ext.x1)), e->winding});
            StepEdge(*e);
            active[kept++] = e;
        }
        active.resize(kept);
        SortCrossings(xs);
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
