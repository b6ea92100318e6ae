// The monotone chains' filler: a figure's boundary as runs of edges that
// all rise or all fall, walked row by row in runs between the rows where an
// edge starts or ends.
#include <algorithm>
#include <climits>

#include "platform/gpi/raster_polygon.h"

namespace pm::gpi {

namespace {

// Sorts the few crossings of a row by x, the winding going along.
void SortChainCrossings(int* xs, int* ws, std::size_t n) {
    for (std::size_t i = 1; i < n; ++i) {
        const int x = xs[i];
        const int w = ws[i];
        std::size_t j = i;
        for (; j > 0 && xs[j - 1] > x; --j) {
            xs[j] = xs[j - 1];
            ws[j] = ws[j - 1];
        }
        xs[j] = x;
        ws[j] = w;
    }
}

// Starts a chain's walk on its edge e at e's lower end (the crossing rule's
// q = 0, r = 0 there).
void BeginChainEdge(PolygonChain& w, const PolygonEdge& e) {
    w.x = e.x0;
    w.r = 0;
    w.step = FloorDiv(e.dx, e.dy);
    w.rest = e.dx - w.step * e.dy;
    w.dy = e.dy;
    w.yEnd = e.yEnd;
}

// Steps a chain's crossing one row up, as StepEdge.
inline void StepChain(long long& x, long long& r, const PolygonChain& w) {
    x += w.step;
    r -= w.rest;
    if (r < 0) {
        r += w.dy;
        ++x;
    }
}

// What a figure's rows painted, gathered so that Touch() is called once.
// A loop over rows keeps its own copy in registers (pels may alias memory
// of any int) and adds it back here.
struct Touched {
    int x0 = INT_MAX;
    int x1 = INT_MIN;
    int y0 = INT_MAX;
    int y1 = INT_MIN;
    void Add(const Touched& t) {
        x0 = std::min(x0, t.x0);
        x1 = std::max(x1, t.x1);
        y0 = std::min(y0, t.y0);
        y1 = std::max(y1, t.y1);
    }
};

// Rows [y, yRun) crossed by exactly the two chains a and b, which neither
// start nor end an edge there: both rules fill between the two crossings
// when the chains run opposite ways, and the alternate rule also when not.
void FillTwoChainRows(Canvas& c, int y, int yRun, PolygonChain& a, PolygonChain& b, bool winding,
                      const Paint& paint, Touched& touched) {
    long long xa = a.x, ra = a.r;
    long long xb = b.x, rb = b.r;
    // The first and last rows painted. Each chain's crossing moves one way
    // along its edge, so the run's leftmost and rightmost pels painted are
    // on one of those two rows.
    int yLo = INT_MAX;
    int yHi = INT_MIN;
    int lFirst = 0, rFirst = 0, lLast = 0, rLast = 0;
    auto painted = [&](int y, int l, int r) {
        if (yLo == INT_MAX) {
            yLo = y;
            lFirst = l;
            rFirst = r;
        }
        yHi = y;
        lLast = l;
        rLast = r;
    };
    if (winding && a.winding + b.winding != 0) {
        for (; y < yRun; ++y) {
            StepChain(xa, ra, a);
            StepChain(xb, rb, b);
        }
    } else if (paint.kind == Paint::Kind::SOLID) {
        std::uint32_t* row = c.Row(y);
        const std::ptrdiff_t stride = c.Stride();
        const std::uint32_t pel = paint.fg;
        for (; y < yRun; ++y, row += stride) {
            const int l = static_cast<int>(std::min(xa, xb));
            const int r = static_cast<int>(std::max(xa, xb));
            if (l < r) {
                FillPels(row + l, r - l, pel);
                painted(y, l, r);
            }
            StepChain(xa, ra, a);
            StepChain(xb, rb, b);
        }
    } else if (paint.kind == Paint::Kind::PATTERN && paint.opaque) {
        const Canvas::PatternTable& pattern = c.PatternRows(paint);
        const Point o = c.Origin();
        std::uint32_t* row = c.Row(y);
        const std::ptrdiff_t stride = c.Stride();
        for (; y < yRun; ++y, row += stride) {
            const int l = static_cast<int>(std::min(xa, xb));
            const int r = static_cast<int>(std::max(xa, xb));
            if (l < r) {
                Canvas::CopyPattern(row + l, r - l,
                                    pattern[static_cast<unsigned>(y - o.y) & 7u] +
                                        (static_cast<unsigned>(l - o.x) & 7u));
                painted(y, l, r);
            }
            StepChain(xa, ra, a);
            StepChain(xb, rb, b);
        }
    } else {
        for (; y < yRun; ++y) {
            const int l = static_cast<int>(std::min(xa, xb));
            const int r = static_cast<int>(std::max(xa, xb));
            if (l < r) {
                c.Store(y, l, r, paint);
                painted(y, l, r);
            }
            StepChain(xa, ra, a);
            StepChain(xb, rb, b);
        }
    }
    a.x = xa;
    a.r = ra;
    b.x = xb;
    b.r = rb;
    if (yLo <= yHi) {
        touched.Add({std::min(lFirst, lLast), std::max(rFirst, rLast), yLo, yHi + 1});
    }
}

// The spans of one row from its crossings in order of x: every other gap
// with the alternate rule, the gaps of nonzero winding with the other.
template <class Span>
void RowSpans(const int* xs, const int* ws, std::size_t count, bool winding, Span span) {
    if (!winding) {
        for (std::size_t i = 0; i + 1 < count; i += 2) {
            span(xs[i], xs[i + 1]);
        }
        return;
    }
    int wind = 0;
    int spanStart = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const int before = wind;
        wind += ws[i];
        if (before == 0 && wind != 0) {
            spanStart = xs[i];
        } else if (before != 0 && wind == 0) {
            span(spanStart, xs[i]);
        }
    }
}

// Rows [y, yRun) crossed by the chains act[0, cActive), none of which
// starts or ends an edge there.
void FillChainRows(Canvas& c, int y, int yRun, PolygonChain* act, std::size_t cActive, int* xs,
                   int* ws, bool winding, const Paint& paint, Touched& touched) {
    Touched t;
    for (; y < yRun; ++y) {
        for (std::size_t i = 0; i < cActive; ++i) {
            PolygonChain& w = act[i];
            xs[i] = static_cast<int>(w.x);
            ws[i] = w.winding;
            StepChain(w.x, w.r, w);
        }
        SortChainCrossings(xs, ws, cActive);
        RowSpans(xs, ws, cActive, winding, [&](int x0, int x1) {
            if (x0 < x1) {
                c.Store(y, x0, x1, paint);
                t.x0 = std::min(t.x0, x0);
                t.x1 = std::max(t.x1, x1);
                t.y0 = std::min(t.y0, y);
                t.y1 = y + 1;
            }
        });
    }
    if (t.x0 < t.x1) {
        touched.Add(t);
    }
}

// Rows [y, yRun) crossed by the four chains act[0, 4), which the caller
// ordered by their crossings on row y and none of which starts or ends an
// edge there. Chains that do not cross one another keep that order, so the
// gaps that are inside are the same on every row; a row where two have
// crossed is sorted and spanned on its own.
void FillFourChainRows(Canvas& c, int y, int yRun, PolygonChain* act, int* xs, int* ws,
                       bool winding, const Paint& paint, Touched& touched) {
    long long x[4];
    long long r[4];
    for (int i = 0; i < 4; ++i) {
        x[i] = act[i].x;
        r[i] = act[i].r;
    }
    // The inside gaps in order, as runs [from, to) of crossings.
    int from[2];
    int to[2];
    int cSpans = 0;
    {
        bool inside[3];
        int wind = 0;
        for (int i = 0; i < 3; ++i) {
            wind += act[i].winding;
            inside[i] = winding ? wind != 0 : i % 2 == 0;
        }
        for (int i = 0; i < 3;) {
            if (!inside[i]) {
                ++i;
                continue;
            }
            int j = i;
            while (j < 3 && inside[j]) {
                ++j;
            }
            from[cSpans] = i;
            to[cSpans++] = j;
            i = j;
        }
    }
    const bool solid = paint.kind == Paint::Kind::SOLID;
    const std::uint32_t pel = paint.fg;
    const std::ptrdiff_t stride = c.Stride();
    std::uint32_t* row = c.Row(y);
    int lMin = INT_MAX;
    int rMax = INT_MIN;
    int yLo = INT_MAX;
    int yHi = INT_MIN;
    auto span = [&](int l, int rr) {
        if (l < rr) {
            if (solid) {
                FillPels(row + l, rr - l, pel);
            } else {
                c.Store(y, l, rr, paint);
            }
            lMin = std::min(lMin, l);
            rMax = std::max(rMax, rr);
            yLo = std::min(yLo, y);
            yHi = y;
        }
    };
    const bool alternate = cSpans == 2 && to[0] == 1 && from[1] == 2;
    for (; y < yRun; ++y, row += stride) {
        const int x0 = static_cast<int>(x[0]);
        const int x1 = static_cast<int>(x[1]);
        const int x2 = static_cast<int>(x[2]);
        const int x3 = static_cast<int>(x[3]);
        StepChain(x[0], r[0], act[0]);
        StepChain(x[1], r[1], act[1]);
        StepChain(x[2], r[2], act[2]);
        StepChain(x[3], r[3], act[3]);
        if (x0 <= x1 && x1 <= x2 && x2 <= x3) {
            if (alternate) {
                span(x0, x1);
                span(x2, x3);
                continue;
            }
            const int xi[4] = {x0, x1, x2, x3};
            for (int k = 0; k < cSpans; ++k) {
                span(xi[from[k]], xi[to[k]]);
            }
            continue;
        }
        xs[0] = x0;
        xs[1] = x1;
        xs[2] = x2;
        xs[3] = x3;
        for (int i = 0; i < 4; ++i) {
            ws[i] = act[i].winding;
        }
        SortChainCrossings(xs, ws, 4);
        RowSpans(xs, ws, 4, winding, span);
    }
    for (int i = 0; i < 4; ++i) {
        act[i].x = x[i];
        act[i].r = r[i];
    }
    if (yLo <= yHi) {
        touched.Add({lMin, rMax, yLo, yHi + 1});
    }
}

} // namespace

bool FillChains(Canvas& c, std::span<const Point> points, bool winding, const Paint& paint,
                PolygonScratch& scratch) {
    const std::size_t n = points.size();
    const Point o = c.Origin();
    std::size_t lowest = 0;
    int xMin = INT_MAX;
    int xMax = INT_MIN;
    int yMax = INT_MIN;
    for (std::size_t k = 0; k < n; ++k) {
        const Point p = points[k];
        xMin = std::min(xMin, p.x);
        xMax = std::max(xMax, p.x);
        yMax = std::max(yMax, p.y);
        lowest = p.y < points[lowest].y ? k : lowest;
    }
    const int yFirst = points[lowest].y + o.y;
    const int yStop = yMax + o.y;
    if (yFirst >= yStop) {
        return true; // flat: no row is crossed
    }
    if (!c.Holds({xMin + o.x, yFirst, xMax + o.x + 1, yStop})) {
        return false;
    }
    // Room for every edge and chain at once, written by index.
    if (scratch.edges.size() < n) {
        scratch.edges.resize(n);
    }
    if (scratch.chains.size() < 2 * n) {
        scratch.chains.resize(2 * n);
        scratch.xs.resize(2 * n);
    }
    PolygonEdge* const edges = scratch.edges.data();
    PolygonChain* const chains = scratch.chains.data();
    // From the lowest point the first edge that is not flat rises and the
    // last one falls, so no chain wraps round the end of the points.
    int cEdges = 0;
    int cChains = 0;
    int dir = 0;
    auto endChain = [&] {
        if (dir == 0) {
            return;
        }
        PolygonChain& ch = chains[cChains - 1];
        if (dir < 0) {
            // A falling chain was gathered from the top down.
            std::reverse(edges + ch.next, edges + cEdges);
        }
        ch.last = cEdges;
        ch.yMin = edges[ch.next].yMin;
    };
    std::size_t k = lowest;
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t next = k + 1 < n ? k + 1 : 0;
        const Point p = points[k];
        const Point q = points[next];
        k = next;
        if (p.y == q.y) {
            continue;
        }
        const int d = q.y > p.y ? 1 : -1;
        if (d != dir) {
            endChain();
            dir = d;
            PolygonChain& ch = chains[cChains++];
            ch.winding = d;
            ch.next = cEdges;
        }
        const Point lo = d > 0 ? p : q;
        const Point hi = d > 0 ? q : p;
        PolygonEdge& e = edges[cEdges++];
        e.yMin = lo.y + o.y;
        e.yEnd = hi.y + o.y;
        e.x0 = lo.x + o.x;
        e.dx = static_cast<long long>(hi.x) - lo.x;
        e.dy = static_cast<long long>(hi.y) - lo.y;
    }
    endChain();
    // By the row each chain starts on; few chains, so an insertion sort.
    for (int i = 1; i < cChains; ++i) {
        const PolygonChain v = chains[i];
        int j = i;
        for (; j > 0 && chains[j - 1].yMin > v.yMin; --j) {
            chains[j] = chains[j - 1];
        }
        chains[j] = v;
    }
    // The chains being walked, after the sorted ones.
    PolygonChain* const act = chains + n;
    int* const xs = scratch.xs.data();
    int* const ws = xs + n;
    Touched t;
    std::size_t cActive = 0;
    int nextChain = 0;
    for (int y = yFirst; y < yStop;) {
        for (; nextChain < cChains && chains[nextChain].yMin <= y; ++nextChain) {
            PolygonChain& w = act[cActive++];
            w = chains[nextChain];
            BeginChainEdge(w, edges[w.next++]);
        }
        // Chains whose edge has ended move on or leave, and the run of rows
        // lasts until the next edge ends or chain starts.
        int yRun = nextChain < cChains ? std::min(yStop, chains[nextChain].yMin) : yStop;
        for (std::size_t i = 0; i < cActive;) {
            PolygonChain& w = act[i];
            if (y >= w.yEnd) {
                if (w.next == w.last) {
                    w = act[--cActive];
                    continue;
                }
                BeginChainEdge(w, edges[w.next++]);
            }
            yRun = std::min(yRun, w.yEnd);
            ++i;
        }
        if (cActive == 2) {
            FillTwoChainRows(c, y, yRun, act[0], act[1], winding, paint, t);
        } else if (cActive == 4) {
            // In the order of their crossings on this row, and of their
            // slopes where two cross it at one x (two edges leaving one
            // vertex), which is their order on the rows above.
            auto before = [](const PolygonChain& a, const PolygonChain& b) {
                if (a.x != b.x) {
                    return a.x < b.x;
                }
                // dx / dy = step + rest / dy with 0 <= rest < dy.
                if (a.step != b.step) {
                    return a.step < b.step;
                }
                return static_cast<__int128>(a.rest) * b.dy < static_cast<__int128>(b.rest) * a.dy;
            };
            for (std::size_t i = 1; i < cActive; ++i) {
                const PolygonChain v = act[i];
                std::size_t j = i;
                for (; j > 0 && before(v, act[j - 1]); --j) {
                    act[j] = act[j - 1];
                }
                act[j] = v;
            }
            FillFourChainRows(c, y, yRun, act, xs, ws, winding, paint, t);
        } else {
            FillChainRows(c, y, yRun, act, cActive, xs, ws, winding, paint, t);
        }
        y = yRun;
    }
    if (t.x0 < t.x1) {
        c.Touch({t.x0, t.y0, t.x1, t.y1});
    }
    return true;
}

} // namespace pm::gpi
