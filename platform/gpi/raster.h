// The rasteriser: every primitive becomes horizontal spans of pels, which the
// canvas clips to the effective clip and paints. All coordinates here are
// buffer coordinates (device coordinates plus the target's origin); a point
// with integer coordinates is the centre of that pel.
//
// The rules, one per primitive (each pinned by a pixel test):
//
// Lines (GpiLine, GpiPolyLine; DrawLine). One pel wide, both end points
// included. Along the major axis (x when |dx| >= |dy|, else y) every pel
// between the end points is set once; across it the pel nearest to the ideal
// line is taken, and when the line passes exactly halfway between two pels the
// one with the larger coordinate wins (upper for a flat line, right for a steep
// one). The rule depends only on the two end points, never on the direction,
// so a line and its reverse set the same pels, and a polyline's segments meet
// exactly at its points.
//
// Boxes (GpiBox; DrawBox). The corners (x0, y0) and (x1, y1) are pel centres
// and both are included: the box covers the pels x0..x1 by y0..y1, an area
// that reaches half a pel beyond the corner centres. A rounding of H by V
// device units (the rounding values mapped to device, each at most the box's
// extent x1 - x0, y1 - y0) rounds each corner of that area with a quarter of an
// ellipse of full axes H + 1 by V + 1 pels, tangent to the area's sides, so a
// rounding equal to the box's size gives the ellipse inscribed in the box's
// pels and a zero value in either gives square corners.
//   filled set:  the pels whose centres lie inside or on that rounded area;
//   outline:     the pels of the filled set with a 4-neighbour outside it.
// DRO_FILL paints the filled set with the area paint, DRO_OUTLINE the outline
// with the line paint, DRO_OUTLINEFILL the outline with the line paint and the
// rest of the filled set with the area paint.
//
// Polygons (GpiFillPath; FillPolygon). Each figure is closed from its last
// point back to its first. A pel is inside when its centre is inside the
// figures: FPATH_ALTERNATE counts edge crossings to the left of the centre
// (odd: inside), FPATH_WINDING sums their directions (nonzero: inside). A
// centre exactly on an edge is inside when the inside lies to its right
// (+x), and a centre on a horizontal edge is inside when the inside lies above
// it (+y); so two polygons sharing an edge never both cover a pel on it, and a
// polygon whose vertices are pel centres covers its left and bottom edges but
// not its right and top ones (the outline drawn over it covers those).
#pragma once

#include <climits>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

#include <pixman.h>

#include "platform/base/pixels.h"
#include "platform/gpi/fillpels.h"
#include "platform/gpi/patterns.h"
#include "platform/gpi/store_trace.h"

namespace pm::gpi {

// How the pels of a span are painted.
struct Paint {
    enum class Kind { NONE, SOLID, PATTERN, INVERT };
    Kind kind = Kind::NONE;
    std::uint32_t fg = 0; // SOLID, and the set bits of PATTERN
    std::uint32_t bg = 0; // the clear bits of PATTERN when opaque
    bool opaque = false;  // clear bits painted (BM_OVERPAINT)
    const PatternBits* bits = nullptr;

    static Paint Solid(std::uint32_t pel) { return {Kind::SOLID, pel, 0, false, nullptr}; }
    static Paint Invert() { return {Kind::INVERT, 0, 0, false, nullptr}; }
    // Solid and empty patterns become SOLID or NONE.
    static Paint Area(const PatternBits& bits, std::uint32_t fg, std::uint32_t bg, bool opaque);
};

// The pels one drawing call may touch and the rectangle it did touch.
class Canvas {
  public:
    Canvas(const PixelView& pixels, Point origin, int bitCount,
           std::span<const pixman_box32_t> clip, const Rect& extents)
        : pixels_(pixels), origin_(origin), bitCount_(bitCount), clip_(clip), extents_(extents),
          oneBox_(clip.size() == 1) {}

    const PixelView& Pixels() const { return pixels_; }
    Point Origin() const { return origin_; }
    int BitCount() const { return bitCount_; }
    // The bounds of the clip; nothing outside is ever painted.
    const Rect& Extents() const { return extents_; }
    std::span<const pixman_box32_t> ClipBoxes() const { return clip_; }
    // Whether the clip is its extents (nothing inside them is left out).
    bool OneBox() const { return oneBox_; }
    Rect Touched() const { return tx0_ < tx1_ ? Rect{tx0_, ty0_, tx1_, ty1_} : Rect{}; }
    void Touch(const Rect& r) {
        if (!r.Empty()) {
            TouchSpan(r.y0, r.y1, r.x0, r.x1);
        }
    }

    // Paints [x0, x1) of row y, clipped.
    void Span(int y, int x0, int x1, const Paint& paint) {
        if (y < extents_.y0 || y >= extents_.y1 || paint.kind == Paint::Kind::NONE) {
            return;
        }
        x0 = x0 < extents_.x0 ? extents_.x0 : x0;
        x1 = x1 > extents_.x1 ? extents_.x1 : x1;
        if (x0 >= x1) {
            return;
        }
        if (oneBox_ && paint.kind == Paint::Kind::SOLID && g_storeTrace == nullptr) {
            // The common case, without a call.
            FillPels(pixels_.Row(y) + x0, x1 - x0, paint.fg);
            TouchSpan(y, y + 1, x0, x1);
        } else if (oneBox_) {
            PaintRow(y, x0, x1, paint);
        } else {
            SpanInBands(y, x0, x1, paint);
        }
    }
    void FillRect(const Rect& r, const Paint& paint);

    // Whether every pel of r may be stored straight into Row() with no clip
    // test and nothing recorded: one clip box holds r and no store trace
    // listens. A figure that passes paints through Row() and Store() and
    // calls Touch() once with what it painted.
    bool Holds(const Rect& r) const {
        return oneBox_ && g_storeTrace == nullptr && r.x0 >= extents_.x0 && r.y0 >= extents_.y0 &&
               r.x1 <= extents_.x1 && r.y1 <= extents_.y1;
    }
    std::uint32_t* Row(int y) const { return pixels_.Row(y); }
    std::ptrdiff_t Stride() const { return pixels_.stride; }
    // Paints [x0, x1) of row y, inside what Holds() approved.
    void Store(int y, int x0, int x1, const Paint& paint) {
        if (paint.kind == Paint::Kind::SOLID) {
            FillPels(pixels_.Row(y) + x0, x1 - x0, paint.fg);
        } else if (x0 >= x1) {
            return;
        } else if (paint.kind == Paint::Kind::PATTERN && paint.opaque) {
            const unsigned phase = static_cast<unsigned>(x0 - origin_.x) & 7u;
            CopyPattern(pixels_.Row(y) + x0, x1 - x0, PatternRow(paint, y) + phase);
        } else {
            StoreRow(y, x0, x1, paint);
        }
    }

    // For a figure that stores an opaque pattern's rows itself, inside what
    // Holds() approved: the pattern expanded (once per pattern and
    // colours), row y from x on repeating the eight pels from
    // PatternRows(paint)[(y - Origin().y) & 7] + ((x - Origin().x) & 7), for
    // CopyPattern. Valid while no other pattern is painted.
    using PatternTable = std::uint32_t[8][16];
    const PatternTable& PatternRows(const Paint& paint) {
        ExpandOnce(paint);
        return patternRows_;
    }
    // Stores n pels of a pattern row from `eight` on (eight pels that
    // repeat), eight at a time from two registers.
    static void CopyPattern(std::uint32_t* p, int n, const std::uint32_t* eight) {
        using Four = std::uint32_t __attribute__((vector_size(16)));
        if (n < 4) {
            for (int i = 0; i < n; ++i) {
                p[i] = eight[i];
            }
            return;
        }
        Four a;
        Four b;
        std::memcpy(&a, eight, sizeof a);
        std::memcpy(&b, eight + 4, sizeof b);
        std::uint32_t* const end = p + n;
        for (; p + 8 <= end; p += 8) {
            std::memcpy(p, &a, sizeof a);
            std::memcpy(p + 4, &b, sizeof b);
        }
        // The rest, fewer than eight, starts again at eight[0]: four from a
        // and the last four overlapping, or pel by pel when under four.
        const int left = static_cast<int>(end - p);
        if (left >= 4) {
            std::memcpy(p, &a, sizeof a);
            std::memcpy(end - 4, eight + left - 4, 4 * sizeof(std::uint32_t));
        } else {
            for (int i = 0; i < left; ++i) {
                p[i] = eight[i];
            }
        }
    }

    // Paints the pels (x, y0 + i) for i in [0, n) whose x[i] is given, one
    // pel a row, all inside the extents and the clip (a steep line's pels
    // after clipping), with a solid paint.
    void Column(int y0, const int* x, int n, std::uint32_t pel);

  private:
    // Paints the pels without recording them.
    void StoreRow(int y, int x0, int x1, const Paint& paint);
    void PaintRow(int y, int x0, int x1, const Paint& paint);
    void SpanInBands(int y, int x0, int x1, const Paint& paint);
    void TouchSpan(int y0, int y1, int x0, int x1) {
        tx0_ = x0 < tx0_ ? x0 : tx0_;
        tx1_ = x1 > tx1_ ? x1 : tx1_;
        ty0_ = y0 < ty0_ ? y0 : ty0_;
        ty1_ = y1 > ty1_ ? y1 : ty1_;
    }
    // The pattern's row for buffer row y as 16 pels, pel j for the pels
    // whose x - origin.x is j modulo 8: expanded once per pattern and
    // colours, so a span is stored eight pels at a time.
    const std::uint32_t* PatternRow(const Paint& paint, int y) {
        ExpandOnce(paint);
        // The pattern is anchored at device (0, 0), which is buffer origin_.
        return patternRows_[static_cast<unsigned>(y - origin_.y) & 7u];
    }
    void ExpandOnce(const Paint& paint) {
        if (patternBits_ != paint.bits || patternFg_ != paint.fg || patternBg_ != paint.bg) {
            ExpandPattern(paint);
        }
    }
    void ExpandPattern(const Paint& paint);

    PixelView pixels_;
    Point origin_;
    int bitCount_;
    std::span<const pixman_box32_t> clip_;
    Rect extents_;
    bool oneBox_;
    int tx0_ = INT_MAX, ty0_ = INT_MAX, tx1_ = INT_MIN, ty1_ = INT_MIN;
    const PatternBits* patternBits_ = nullptr; // the key of patternRows_
    std::uint32_t patternFg_ = 0, patternBg_ = 0;
    PatternTable patternRows_;
};

// Stores spans of one paint straight into rows that Holds() approved, the
// paint's kind decided once for a figure rather than once a span.
class RowStore {
  public:
    RowStore(Canvas& c, const Paint& paint)
        : c_(c), paint_(paint), solid_(paint.kind == Paint::Kind::SOLID), fg_(paint.fg),
          pattern_(paint.kind == Paint::Kind::PATTERN && paint.opaque ? &c.PatternRows(paint)
                                                                      : nullptr),
          origin_(c.Origin()) {}
    // [x0, x1) of row y, whose pels start at `row`.
    void operator()(std::uint32_t* row, int y, int x0, int x1) const {
        if (solid_) {
            FillPels(row + x0, x1 - x0, fg_);
        } else if (pattern_ != nullptr) {
            Canvas::CopyPattern(row + x0, x1 - x0,
                                (*pattern_)[static_cast<unsigned>(y - origin_.y) & 7u] +
                                    (static_cast<unsigned>(x0 - origin_.x) & 7u));
        } else {
            c_.Store(y, x0, x1, paint_);
        }
    }

  private:
    Canvas& c_;
    const Paint& paint_;
    bool solid_;
    std::uint32_t fg_;
    const Canvas::PatternTable* pattern_;
    Point origin_;
};

void DrawLine(Canvas& c, Point a, Point b, const Paint& paint);
// The lines from each point to the next, in device coordinates (the
// canvas's origin is added here): the pels of DrawLine for each, with one
// clip test for the whole polyline when one clip box holds it.
void DrawPolyLine(Canvas& c, std::span<const Point> points, const Paint& paint);

// Corners inclusive, x0 <= x1 and y0 <= y1; h and v as in the rule above.
// `fill` and `outline` may be null.
void DrawBox(Canvas& c, const Rect& corners, int h, int v, const Paint* fill, const Paint* outline);

struct PolygonEdge {
    int yMin;     // first row crossed
    int yEnd;     // one past the last row crossed
    long long x0; // the lower end point
    long long y0;
    long long dx; // upper minus lower end point
    long long dy; // > 0
    int winding;  // +1 upward in the figure's order, -1 downward
    // While active: the crossing's offset from x0 and its remainder, and
    // the whole and remaining parts of dx / dy that each row adds.
    long long q;
    long long r;
    long long step;
    long long rest;
};
struct PolygonCrossing {
    int x; // first pel whose centre is at or to the right of the crossing
    int winding;
};
// A run of edges that all rise or all fall, from the bottom up, and while it
// is walked its current edge's crossing: x, and the remainder r stepped as
// StepEdge steps q and r.
struct PolygonChain {
    long long x;
    long long r;
    long long step;
    long long rest;
    long long dy;
    int yEnd;    // one past the current edge's last row
    int yMin;    // the chain's first row
    int winding; // of every edge of the chain
    int next;    // the chain's next edge, an index into PolygonScratch::edges
    int last;    // one past the chain's last edge
};
// Buffers reused from call to call, so filling allocates only when a path is
// larger than any before it.
struct PolygonScratch {
    std::vector<PolygonEdge> edges;
    std::vector<PolygonEdge*> active;
    std::vector<PolygonCrossing> crossings;
    std::vector<PolygonChain> chains; // the figure's, then those being walked
    std::vector<int> xs;
};

// Points and figure starts as in Path, in device coordinates (the canvas's
// origin is added here).
void FillPolygon(Canvas& c, std::span<const Point> points, std::span<const std::uint32_t> figures,
                 bool winding, const Paint& paint, PolygonScratch& scratch);

} // namespace pm::gpi
