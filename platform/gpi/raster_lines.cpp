#include <algorithm>
#include <climits>
#include <utility>

#include "platform/gpi/raster.h"

namespace pm::gpi {

namespace {

long long FloorDiv(long long n, long long d) {
    long long q = n / d;
    if (n % d != 0 && n < 0) {
        --q;
    }
    return q;
}

// Steps along the major axis from `from` to `to` (from <= to), keeping the
// minor coordinate of step i as floor((2 i dMinor + n) / 2n) above the start:
// the nearest pel, halves towards the larger coordinate. Only the steps whose
// major coordinate lies in [lo, hi) are visited; `emit(major, minor)` is
// called for each.
template <class Emit>
void Walk(int from, int minorStart, long long n, long long dMinor, int lo, int hi, Emit emit) {
    const long long i0 = std::max<long long>(0, lo - static_cast<long long>(from));
    const long long i1 = std::min<long long>(n, hi - 1 - static_cast<long long>(from));
    if (i0 > i1) {
        return;
    }
    const long long twoN = 2 * n;
    const long long step = 2 * dMinor;
    long long numerator = 2 * i0 * dMinor + n;
    long long q = FloorDiv(numerator, twoN);
    long long r = numerator - q * twoN; // 0 <= r < 2n
    for (long long i = i0; i <= i1; ++i) {
        emit(static_cast<int>(from + i), static_cast<int>(minorStart + q));
        r += step;
        if (r >= twoN) {
            r -= twoN;
            ++q;
        } else if (r < 0) {
            r += twoN;
            --q;
        }
    }
}

// The pels of Walk over the whole line, for a solid line that one clip box
// holds: stored straight, the pel pointer stepping along the major axis
// every pel and across it when the minor coordinate moves (one way only,
// so one test a pel).
void LineInside(Canvas& c, Point from, long long n, long long dMinor, bool steep,
                std::uint32_t pel) {
    const std::ptrdiff_t majorStep = steep ? c.Stride() : 1;
    std::ptrdiff_t minorStep = steep ? 1 : c.Stride();
    std::uint32_t* p = c.Row(from.y) + from.x;
    if (dMinor == 0) {
        if (!steep) {
            FillPels(p, static_cast<int>(n + 1), pel);
            return;
        }
        for (long long i = 0; i <= n; ++i, p += majorStep) {
            *p = pel;
        }
        return;
    }
    if (dMinor == n || dMinor == -n) {
        // A diagonal: every pel moves along both axes.
        const std::ptrdiff_t diagonal = majorStep + (dMinor < 0 ? -minorStep : minorStep);
        for (long long i = n + 1; i > 0; --i, p += diagonal) {
            *p = pel;
        }
        return;
    }
    // Walk's remainder r in [0, 2n) rises by 2 dMinor a pel; mirrored for a
    // falling minor coordinate, where r' = 2n - 1 - r rises by 2 |dMinor|
    // and wraps exactly when r would go below zero. The pointer's two steps
    // are chosen without a branch: the wraps of a slope follow no pattern
    // the processor could predict.
    const long long twoN = 2 * n;
    long long step = 2 * dMinor;
    long long r = n; // step 0: floor(n / 2n) = 0, remainder n
    if (dMinor < 0) {
        step = -step;
        r = twoN - 1 - r;
        minorStep = -minorStep;
    }
    // Counted from -2n up, so the wrap is the sign turning.
    r -= twoN;
    const std::ptrdiff_t both = majorStep + minorStep;
    for (long long i = n + 1; i > 0; --i) {
        *p = pel;
        r += step;
        const bool wrap = r >= 0;
        r -= wrap ? twoN : 0;
        p += wrap ? both : majorStep;
    }
}

} // namespace

void DrawLine(Canvas& c, Point a, Point b, const Paint& paint) {
    const Rect& ext = c.Extents();
    if (ext.Empty()) {
        return;
    }
    long long dx = static_cast<long long>(b.x) - a.x;
    long long dy = static_cast<long long>(b.y) - a.y;
    if (dx == 0 && dy == 0) {
        // One pel: a polyline from where it already stands starts so.
        const Rect pel{a.x, a.y, a.x + 1, a.y + 1};
        if (paint.kind == Paint::Kind::SOLID && c.Holds(pel)) {
            c.Row(a.y)[a.x] = paint.fg;
            c.Touch(pel);
            return;
        }
        c.Span(a.y, a.x, a.x + 1, paint);
        return;
    }
    const bool steep = (dx < 0 ? -dx : dx) < (dy < 0 ? -dy : dy);
    if (paint.kind == Paint::Kind::SOLID) {
        const Rect box{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x) + 1,
                       std::max(a.y, b.y) + 1};
        if (c.Holds(box)) {
            // From the lower end of the major axis, as Walk steps.
            if (steep ? dy < 0 : dx < 0) {
                std::swap(a, b);
                dx = -dx;
                dy = -dy;
            }
            LineInside(c, a, steep ? dy : dx, steep ? dx : dy, steep, paint.fg);
            c.Touch(box);
            return;
        }
    }
    if (!steep) {
        if (dx < 0) {
            std::swap(a, b);
            dx = -dx;
            dy = -dy;
        }
        // Runs of pels on one row become one span.
        int runY = 0;
        int runX0 = 0;
        int runX1 = 0;
        Walk(a.x, a.y, dx, dy, ext.x0, ext.x1, [&](int x, int y) {
            if (runX1 > runX0 && y == runY) {
                runX1 = x + 1;
                return;
            }
            if (runX1 > runX0) {
                c.Span(runY, runX0, runX1, paint);
            }
            runY = y;
            runX0 = x;
            runX1 = x + 1;
        });
        if (runX1 > runX0) {
            c.Span(runY, runX0, runX1, paint);
        }
    } else {
        if (dy < 0) {
            std::swap(a, b);
            dx = -dx;
            dy = -dy;
        }
        if (!c.OneBox() || paint.kind != Paint::Kind::SOLID) {
            Walk(a.y, a.x, dy, dx, ext.y0, ext.y1,
                 [&](int y, int x) { c.Span(y, x, x + 1, paint); });
            return;
        }
        // One pel a row: stored straight down the column, a run of rows at
        // a time, with the pels left or right of the clip left out.
        constexpr int kRun = 256;
        int xs[kRun];
        int runY0 = 0;
        int n = 0;
        auto flush = [&] {
            c.Column(runY0, xs, n, paint.fg);
            n = 0;
        };
        Walk(a.y, a.x, dy, dx, ext.y0, ext.y1, [&](int y, int x) {
            if (x < ext.x0 || x >= ext.x1) {
                flush();
                return;
            }
            if (n == 0) {
                runY0 = y;
            }
            xs[n++] = x;
            if (n == kRun) {
                flush();
            }
        });
        flush();
    }
}

void DrawPolyLine(Canvas& c, std::span<const Point> points, const Paint& paint) {
    const std::size_t n = points.size();
    if (n < 2) {
        return;
    }
    const Point o = c.Origin();
    if (paint.kind == Paint::Kind::SOLID) {
        int xMin = INT_MAX;
        int yMin = INT_MAX;
        int xMax = INT_MIN;
        int yMax = INT_MIN;
        for (const Point& p : points) {
            xMin = std::min(xMin, p.x);
            yMin = std::min(yMin, p.y);
            xMax = std::max(xMax, p.x);
            yMax = std::max(yMax, p.y);
        }
        // Every point ends a segment, so the segments' boxes make up this one.
        const Rect box{xMin + o.x, yMin + o.y, xMax + o.x + 1, yMax + o.y + 1};
        if (c.Holds(box)) {
            for (std::size_t i = 0; i + 1 < n; ++i) {
                Point a{points[i].x + o.x, points[i].y + o.y};
                Point b{points[i + 1].x + o.x, points[i + 1].y + o.y};
                long long dx = static_cast<long long>(b.x) - a.x;
                long long dy = static_cast<long long>(b.y) - a.y;
                if (dx == 0 && dy == 0) {
                    c.Row(a.y)[a.x] = paint.fg;
                    continue;
                }
                const bool steep = (dx < 0 ? -dx : dx) < (dy < 0 ? -dy : dy);
                if (steep ? dy < 0 : dx < 0) {
                    std::swap(a, b);
                    dx = -dx;
                    dy = -dy;
                }
                LineInside(c, a, steep ? dy : dx, steep ? dx : dy, steep, paint.fg);
            }
            c.Touch(box);
            return;
        }
    }
    for (std::size_t i = 0; i + 1 < n; ++i) {
        DrawLine(c, {points[i].x + o.x, points[i].y + o.y},
                 {points[i + 1].x + o.x, points[i + 1].y + o.y}, paint);
    }
}

} // namespace pm::gpi
