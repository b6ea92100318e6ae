/*
 * Carries points between world, page and device coordinates for a presentation space, and answers
 * the calls that read, set and apply its model matrix. The 128-bit helpers keep page values exact
 * in 1/65536 units until one final rounding. WorldToDevice tries the same sums in 64 bits first
 * and falls back on overflow; DeviceMapper prepares per-axis numbers for mappings that only move,
 * and hands points that do not fit back to WorldToDevice. These routes must agree pel for pel, so
 * a change to the rounding in one belongs in the others too. The API calls take the presentation
 * space's mutex around its shared state.
 */
#include "platform/gpi/transform.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <mutex>

#include "platform/gpi/ps.h"

namespace pm::gpi {

namespace {

using i128 = __int128;
constexpr i128 ONE = 0x10000;

// floor(n / d) for d > 0.
i128 FloorDiv(i128 n, i128 d) {
    i128 q = n / d;
    // Division truncates toward zero, which leaves a negative inexact quotient one too high: -7 /
    // 2 gives -3, and the step down makes it -4.
    if (n % d != 0 && n < 0) {
        --q;
    }
    return q;
}

// floor(n / d + 1/2): the nearest integer, halves upward.
i128 RoundDiv(i128 n, i128 d) {
    // FloorDiv needs a positive divisor, so the sign moves to the numerator; d must not be 0. For
    // -3 / 2 the result is floor((-6 + 2) / 4) = -1, so -1.5 goes up.
    if (d < 0) {
        n = -n;
        d = -d;
    }
    return FloorDiv(2 * n + d, 2 * d);
}

i128 Clamp(i128 v, i128 lo, i128 hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}

LONG ToLong(i128 v) {
    return static_cast<LONG>(
        Clamp(v, std::numeric_limits<LONG>::min(), std::numeric_limits<LONG>::max()));
}

// Page coordinates in 1/65536 units.
struct Page16 {
    i128 x;
    i128 y;
};

// A whole coordinate times a 16.16 element is already in 1/65536 units, so only the translation is
// scaled by ONE. Nothing is rounded: x = 3 with m11 = 0x8000 gives 0x18000, which is 1.5 units.
Page16 WorldToPage16(const Matrix& m, i128 x, i128 y) {
    return {x * m.m11 + y * m.m21 + i128{m.m31} * ONE, x * m.m12 + y * m.m22 + i128{m.m32} * ONE};
}

i128 Page16ToDevice(i128 p, LONG v0, LONG v1, LONG pageSize) {
    if (pageSize == 0) {
        return v0 + FloorDiv(p + ONE / 2, ONE);
    }
    // Scaling and dropping the 16 fraction bits share one division, so there is one rounding. With
    // p = 5 units, a viewport 0..100 and a page of 200, 2.5 becomes pel 3. A negative page size is
    // handled by RoundDiv.
    return v0 + RoundDiv(p * (i128{v1} - v0), i128{pageSize} * ONE);
}

// Keeps the fraction for a following Page16ToWorld. The zero page is tested first because it needs
// no division, so a viewport without width fails only when the page has a size.
bool DeviceToPage16(i128 d, LONG v0, LONG v1, LONG pageSize, i128& p) {
    if (pageSize == 0) {
        p = (d - v0) * ONE;
        return true;
    }
    if (v1 == v0) {
        return false;
    }
    p = RoundDiv((d - v0) * pageSize * ONE, i128{v1} - v0);
    return true;
}

// Rounds straight to whole units. Going through DeviceToPage16 would round twice, and a value just
// under a half could be lifted to the half and then up.
bool DeviceToPage(i128 d, LONG v0, LONG v1, LONG pageSize, i128& p) {
    if (pageSize == 0) {
        p = d - v0;
        return true;
    }
    if (v1 == v0) {
        return false;
    }
    p = RoundDiv((d - v0) * pageSize, i128{v1} - v0);
    return true;
}

i128 Determinant(const Matrix& m) {
    return i128{m.m11} * m.m22 - i128{m.m12} * m.m21;
}

bool Page16ToWorld(const Matrix& m, Page16 p, i128& x, i128& y) {
    const i128 det = Determinant(m);
    if (det == 0) {
        return false;
    }
    // The translation comes off before the inverse of the 2 x 2 part is applied. Each product
    // below carries 32 fraction bits, as does det, so the quotients are whole world units without
    // further scaling.
    const i128 ux = p.x - i128{m.m31} * ONE;
    const i128 uy = p.y - i128{m.m32} * ONE;
    x = RoundDiv(ux * m.m22 - uy * m.m21, det);
    y = RoundDiv(uy * m.m11 - ux * m.m12, det);
    return true;
}

// Model, default page and page are one space.
int Level(LONG space) {
    switch (space) {
        case CVTC_WORLD:
            return 0;
        case CVTC_MODEL:
        case CVTC_DEFAULTPAGE:
        case CVTC_PAGE:
            return 1;
        case CVTC_DEVICE:
            return 2;
        default:
            return -1;
    }
}

} // namespace

namespace {

using i64 = long long;

// The fast path of WorldToDevice: the same arithmetic in 64 bits, false when
// any step would overflow them (then the 128-bit path answers).
bool PageToDevice64(i64 p, LONG v0, LONG v1, LONG pageSize, i64& out) {
    if (pageSize == 0) {
        i64 n;
        if (__builtin_add_overflow(p, i64{ONE / 2}, &n)) {
            return false;
        }
        out = v0 + (n >> 16); // floor(n / 65536): an arithmetic shift
        return true;
    }
    // floor((2 p w + d) / 2d) with w = v1 - v0, d = pageSize * 65536.
    i64 w = i64{v1} - v0;
    i64 d = i64{pageSize} * i64{ONE};
    i64 n;
    if (__builtin_mul_overflow(p, w, &n)) {
        return false;
    }
    // Both signs flip together, which keeps the quotient and gives the floor below the positive
    // divisor it relies on.
    if (d < 0) {
        n = -n;
        d = -d;
    }
    // n becomes the numerator 2 p w + d. For p = 5 units, w = 100 and a page of 200 it is
    // 78643200; shifted by 17 that is 600, and 600 / 200 gives 3.
    if (__builtin_mul_overflow(n, i64{2}, &n) || __builtin_add_overflow(n, d, &n)) {
        return false;
    }
    // floor(n / (2^17 P)) = floor(floor(n / 2^17) / P) for P = d / 2^16 > 0,
    // and the second division fits 32 bits for any page and viewport of a
    // real surface: a much cheaper division.
    const i64 m = n >> 17;
    const i64 pageUnits = d >> 16;
    i64 q;
    // The page test matters as well: a page size of -2^31 becomes 2^31 units after the sign flip,
    // one more than 32 bits hold.
    if (m >= INT32_MIN && m <= INT32_MAX && pageUnits <= INT32_MAX) {
        const auto m32 = static_cast<std::int32_t>(m);
        const auto p32 = static_cast<std::int32_t>(pageUnits);
        std::int32_t q32 = m32 / p32;
        if (m32 % p32 != 0 && m32 < 0) {
            --q32;
        }
        q = q32;
    } else {
        const i64 d2 = 2 * d;
        q = n / d2;
        if (n % d2 != 0 && n < 0) {
            --q;
        }
    }
    out = v0 + q;
    return true;
}

bool WorldToDevice64(const Mapping& m, i64 x, i64 y, Point& out) {
    // |x|, |y| below 2^31 and 32-bit elements keep each product below 2^62.
    constexpr i64 kLimit = i64{1} << 31;
    if (x <= -kLimit || x >= kLimit || y <= -kLimit || y >= kLimit) {
        return false;
    }
    const Matrix& t = m.model;
    i64 px, py;
    if (__builtin_add_overflow(x * t.m11, y * t.m21, &px) ||
        __builtin_add_overflow(px, i64{t.m31} * ONE, &px) ||
        __builtin_add_overflow(x * t.m12, y * t.m22, &py) ||
        __builtin_add_overflow(py, i64{t.m32} * ONE, &py)) {
        return false;
    }
    const RECTL& v = m.viewport;
    i64 dx, dy;
    // The y axis starts from yBottom, so page 0 lands on the viewport's lower edge. The 128-bit
    // path passes its edges in the same order.
    if (!PageToDevice64(px, v.xLeft, v.xRight, m.page.cx, dx) ||
        !PageToDevice64(py, v.yBottom, v.yTop, m.page.cy, dy)) {
        return false;
    }
    // The clamp comes before the narrowing, since a 64-bit result may not fit an int.
    out = {static_cast<int>(std::clamp<i64>(dx, -DEVICE_LIMIT, DEVICE_LIMIT)),
           static_cast<int>(std::clamp<i64>(dy, -DEVICE_LIMIT, DEVICE_LIMIT))};
    return true;
}

} // namespace

DeviceMapper::Axis DeviceMapper::AxisOf(LONG shift, LONG v0, LONG v1, LONG page) {
    Axis a;
    a.shift = shift;
    a.v0 = v0;
    a.w = i64{v1} - v0;
    a.page = page;
    // A page as wide as the viewport maps a unit to a pel:
    // floor((2 k P + P) / 2P) = k.
    a.twoPage = page == 0 || a.w == page ? 0 : 2 * i64{page};
    return a;
}

// Members initialise in the order they are declared, so moveOnly_, x_ and y_ are ready when the
// reciprocals read them. Requiring page sizes of at least 0 keeps twoPage from being negative,
// which the floor step in Axis::Map depends on.
DeviceMapper::DeviceMapper(const Mapping& m)
    : m_(m), moveOnly_(m.model.m11 == ONE && m.model.m22 == ONE && m.model.m12 == 0 &&
                       m.model.m21 == 0 && m.page.cx >= 0 && m.page.cy >= 0),
      x_(AxisOf(m.model.m31, m.viewport.xLeft, m.viewport.xRight, m.page.cx)),
      y_(AxisOf(m.model.m32, m.viewport.yBottom, m.viewport.yTop, m.page.cy)),
      rx_(ReciprocalOf(x_, moveOnly_)), ry_(ReciprocalOf(y_, moveOnly_)) {}

DeviceMapper::Reciprocal DeviceMapper::ReciprocalOf(const Axis& axis, bool moveOnly) {
    Reciprocal r;
    if (!moveOnly) {
        return r;
    }
    if (axis.twoPage == 0) {
        // |v0 + shift + p| stays far inside 64 bits for 32-bit numbers.
        r.usable = true;
        r.direct = true;
        r.base = axis.v0 + axis.shift;
        return r;
    }
    // |w| below 2^30 keeps |2 p w| below 2^62 for any 32-bit p, and
    // |2 shift w + page + bias| far below that.
    constexpr i64 kWidthLimit = i64{1} << 30;
    if (axis.w <= -kWidthLimit || axis.w >= kWidthLimit || axis.twoPage < 2) {
        return r;
    }
    const i64 d = axis.twoPage; // 2 .. 2^32 - 2
    // k is 2^31 / d rounded up, so the bias k * d is at least 2^31 and numerators down to -2^31
    // become non-negative. For a page of 200, d is 400, k is 5368710 and the bias 2147484000.
    const i64 k = ((i64{1} << 31) + d - 1) / d;
    r.usable = true;
    r.a = 2 * axis.w;
    r.c = 2 * axis.shift * axis.w + axis.page + k * d;
    // floor(2^64 / d) from floor((2^64 - 1) / d), one less when d divides
    // 2^64.
    const auto ud = static_cast<unsigned long long>(d);
    // 2^64 itself does not fit the type, hence the detour through 2^64 - 1. As d is at least 2, r
    // is at most 2^63 + 1 and cannot wrap.
    const unsigned long long all = ~0ULL;
    r.r = all / ud + (all % ud == ud - 1 ? 1 : 0) + 1;
    r.base = axis.v0 - k;
    // Accepted numerators lie in [0, 2^32), so quotients run from 0 to floor((2^32 - 1) / d).
    // Checking these two ends covers each result and lets Map() leave out the clamp.
    const i64 top = r.base + static_cast<i64>(0xFFFFFFFFULL / ud);
    r.inLimit = r.base >= -DEVICE_LIMIT && top <= DEVICE_LIMIT;
    return r;
}

namespace {

// One axis of one point through a reciprocal; false when the numerator
// leaves [0, 2^32).
template <class R>
bool MapAxis(const R& r, LONG p, i64& out) {
    if (r.direct) {
        out = r.base + p;
        return true;
    }
    const i64 n = p * r.a + r.c;
    // Seen as unsigned, a negative numerator has its high bits set, so one shift tests both ends
    // of the interval.
    if (static_cast<unsigned long long>(n) >> 32 != 0) {
        return false;
    }
    // With w = 100, a page of 200 and no shift, p = 5 gives n = 1200 + 400 k. The high half is 3 +
    // k, and base takes k off again, leaving v0 + 3 as in the dividing paths.
    const auto q = static_cast<i64>(
        (static_cast<unsigned __int128>(static_cast<unsigned long long>(n)) * r.r) >> 64);
    out = r.base + q;
    return true;
}

int ClampDevice(i64 v) {
    return static_cast<int>(v < -DEVICE_LIMIT ? -DEVICE_LIMIT
                                              : (v > DEVICE_LIMIT ? DEVICE_LIMIT : v));
}

// The high half of a 64 x 64-bit product.
inline i64 HighHalf(unsigned long long a, unsigned long long b) {
    return static_cast<i64>((static_cast<unsigned __int128>(a) * b) >> 64);
}

} // namespace

template <bool Clamp>
void DeviceMapper::MapDividing(const POINTL* in, std::size_t count, Point* out) const {
    const long long ax = rx_.a, cx = rx_.c, bx = rx_.base;
    const long long ay = ry_.a, cy = ry_.c, by = ry_.base;
    const unsigned long long rx = rx_.r, ry = ry_.r;
    for (std::size_t i = 0; i < count; ++i) {
        const auto nx = static_cast<unsigned long long>(in[i].x * ax + cx);
        const auto ny = static_cast<unsigned long long>(in[i].y * ay + cy);
        // One test serves both axes. A point that fails on either is mapped whole by operator(),
        // which clamps for itself, and the loop goes on with the next.
        if (((nx | ny) >> 32) != 0) {
            out[i] = (*this)(in[i].x, in[i].y);
            continue;
        }
        const i64 dx = bx + HighHalf(nx, rx);
        const i64 dy = by + HighHalf(ny, ry);
        if constexpr (Clamp) {
            out[i] = {ClampDevice(dx), ClampDevice(dy)};
        } else {
            out[i] = {static_cast<int>(dx), static_cast<int>(dy)};
        }
    }
}

void DeviceMapper::Map(const POINTL* in, std::size_t count, Point* out) const {
    if (!rx_.usable || !ry_.usable) {
        for (std::size_t i = 0; i < count; ++i) {
            out[i] = (*this)(in[i].x, in[i].y);
        }
        return;
    }
    // What remains after this branch has at least one direct axis, whose r is 0 and must not be
    // used as a reciprocal; MapAxis checks for that per axis.
    if (!rx_.direct && !ry_.direct) {
        if (rx_.inLimit && ry_.inLimit) {
            MapDividing<false>(in, count, out);
        } else {
            MapDividing<true>(in, count, out);
        }
        return;
    }
    // Copies, so that the stores to out need not reload them.
    const Reciprocal rx = rx_;
    const Reciprocal ry = ry_;
    for (std::size_t i = 0; i < count; ++i) {
        i64 dx;
        i64 dy;
        // The point is stored only when both axes succeed, so a result does not mix the two
        // routes.
        if (MapAxis(rx, in[i].x, dx) && MapAxis(ry, in[i].y, dy)) {
            out[i] = {ClampDevice(dx), ClampDevice(dy)};
        } else {
            out[i] = (*this)(in[i].x, in[i].y);
        }
    }
}

Point WorldToDevice(const Mapping& m, long long x, long long y) {
    if (Point fast; WorldToDevice64(m, x, y, fast)) {
        return fast;
    }
    const Page16 p = WorldToPage16(m.model, x, y);
    const RECTL& v = m.viewport;
    const i128 dx = Page16ToDevice(p.x, v.xLeft, v.xRight, m.page.cx);
    const i128 dy = Page16ToDevice(p.y, v.yBottom, v.yTop, m.page.cy);
    return {static_cast<int>(Clamp(dx, -DEVICE_LIMIT, DEVICE_LIMIT)),
            static_cast<int>(Clamp(dy, -DEVICE_LIMIT, DEVICE_LIMIT))};
}

bool CanConvert(const Mapping& m, LONG src, LONG dst) {
    const int from = Level(src);
    const int to = Level(dst);
    if (from < 0 || to < 0) {
        return false;
    }
    // Going back divides by the viewport's extent, except on an axis with page size 0. These tests
    // mirror the failures in ConvertPoint, and GpiConvert relies on the two agreeing.
    if (from == 2 && to < 2 && (m.page.cx != 0 && m.viewport.xRight == m.viewport.xLeft)) {
        return false;
    }
    if (from == 2 && to < 2 && (m.page.cy != 0 && m.viewport.yTop == m.viewport.yBottom)) {
        return false;
    }
    // Only a conversion that ends in world space from another level needs the inverse, so a
    // singular matrix still allows world to device.
    return !(to == 0 && from > 0 && Determinant(m.model) == 0);
}

bool ConvertPoint(const Mapping& m, LONG src, LONG dst, POINTL& pt) {
    const int from = Level(src);
    const int to = Level(dst);
    if (from < 0 || to < 0) {
        return false;
    }
    if (from == to) {
        return true;
    }
    const RECTL& v = m.viewport;
    // The work is done on copies, and pt is written only at the end, which is what leaves it
    // unchanged on failure.
    i128 x = pt.x;
    i128 y = pt.y;
    if (from < to) {
        const Page16 p = from == 0 ? WorldToPage16(m.model, x, y) : Page16{x * ONE, y * ONE};
        if (to == 1) {
            // World to page rounds here, halves up; from page space to device the fraction is
            // simply 0.
            x = FloorDiv(p.x + ONE / 2, ONE);
            y = FloorDiv(p.y + ONE / 2, ONE);
        } else {
            x = Page16ToDevice(p.x, v.xLeft, v.xRight, m.page.cx);
            y = Page16ToDevice(p.y, v.yBottom, v.yTop, m.page.cy);
        }
    } else if (from == 2 && to == 1) {
        if (!DeviceToPage(x, v.xLeft, v.xRight, m.page.cx, x) ||
            !DeviceToPage(y, v.yBottom, v.yTop, m.page.cy, y)) {
            return false;
        }
    } else {
        // From page space the whole units are used as they stand; from device space both fields
        // are replaced by values that keep their fraction.
        Page16 p{x * ONE, y * ONE};
        if (from == 2 && (!DeviceToPage16(x, v.xLeft, v.xRight, m.page.cx, p.x) ||
                          !DeviceToPage16(y, v.yBottom, v.yTop, m.page.cy, p.y))) {
            return false;
        }
        if (!Page16ToWorld(m.model, p, x, y)) {
            return false;
        }
    }
    pt = {ToLong(x), ToLong(y)};
    return true;
}

bool MatrixFromElements(const LONG (&e)[9], Matrix& out) {
    // The third column must be 0, 0, 1. The last element is a plain 1, not 0x10000, unlike the
    // fixed-point scale elements.
    if (e[2] != 0 || e[5] != 0 || e[8] != 1) {
        return false;
    }
    out = {e[0], e[1], e[3], e[4], e[6], e[7]};
    return true;
}

void ElementsFromMatrix(const Matrix& m, LONG (&e)[9]) {
    const LONG values[9] = {m.m11, m.m12, 0, m.m21, m.m22, 0, m.m31, m.m32, 1};
    std::memcpy(e, values, sizeof values);
}

bool Compose(const Matrix& a, const Matrix& b, Matrix& out) {
    const i128 lo = std::numeric_limits<LONG>::min();
    const i128 hi = std::numeric_limits<LONG>::max();
    // With row vectors the product a times b applies a first. Dividing by ONE brings the scale
    // elements back to 16.16 and the moved translation to whole units: a move by 10, then a half
    // scale with a move by 3, gives 5 + 3 = 8.
    const i128 r[6] = {
        RoundDiv(i128{a.m11} * b.m11 + i128{a.m12} * b.m21, ONE),
        RoundDiv(i128{a.m11} * b.m12 + i128{a.m12} * b.m22, ONE),
        RoundDiv(i128{a.m21} * b.m11 + i128{a.m22} * b.m21, ONE),
        RoundDiv(i128{a.m21} * b.m12 + i128{a.m22} * b.m22, ONE),
        RoundDiv(i128{a.m31} * b.m11 + i128{a.m32} * b.m21, ONE) + b.m31,
        RoundDiv(i128{a.m31} * b.m12 + i128{a.m32} * b.m22, ONE) + b.m32,
    };
    // All six elements are checked before out is written, so a failed call leaves it as it was.
    for (i128 v : r) {
        if (v < lo || v > hi) {
            return false;
        }
    }
    out = {static_cast<LONG>(r[0]), static_cast<LONG>(r[1]), static_cast<LONG>(r[2]),
           static_cast<LONG>(r[3]), static_cast<LONG>(r[4]), static_cast<LONG>(r[5])};
    return true;
}

} // namespace pm::gpi

using namespace pm::gpi;

BOOL GpiQueryModelTransformMatrix(HPS hps, LONG cElements, PMATRIXLF pmatlf) {
    std::shared_ptr<PresentationSpace> ps = FindPs(hps);
    if (!ps || cElements < 0 || cElements > 9 || (cElements > 0 && pmatlf == nullptr)) {
        return FALSE;
    }
    // The elements are gathered under the lock and copied to the caller's memory after it is
    // released. A count of 0 succeeds and copies nothing.
    LONG e[9];
    {
        std::lock_guard lock(ps->mutex);
        ElementsFromMatrix(ps->model, e);
    }
    if (cElements > 0) {
        std::memcpy(pmatlf, e, sizeof(LONG) * static_cast<unsigned>(cElements));
    }
    return TRUE;
}

BOOL GpiSetModelTransformMatrix(HPS hps, LONG cElements, PMATRIXLF pmatlf, LONG lOptions) {
    std::shared_ptr<PresentationSpace> ps = FindPs(hps);
    if (!ps || cElements < 0 || cElements > 9 || (cElements > 0 && pmatlf == nullptr)) {
        return FALSE;
    }
    if (lOptions != TRANSFORM_REPLACE && lOptions != TRANSFORM_ADD &&
        lOptions != TRANSFORM_PREEMPT) {
        return FALSE;
    }
    LONG e[9];
    // Elements the caller leaves out keep their identity values, so a count of 0 with
    // TRANSFORM_REPLACE resets the model transform.
    ElementsFromMatrix(Matrix{}, e);
    if (cElements > 0) {
        std::memcpy(e, pmatlf, sizeof(LONG) * static_cast<unsigned>(cElements));
    }
    Matrix given;
    if (!MatrixFromElements(e, given)) {
        return FALSE;
    }
    // The lock spans reading the old matrix, composing and storing, so two threads adding
    // transforms cannot lose one of them.
    std::lock_guard lock(ps->mutex);
    Matrix result = given;
    // TRANSFORM_ADD applies the given matrix after the current one, TRANSFORM_PREEMPT before it.
    // An element out of range returns before the store and keeps the old matrix.
    if (lOptions == TRANSFORM_ADD && !Compose(ps->model, given, result)) {
        return FALSE;
    }
    if (lOptions == TRANSFORM_PREEMPT && !Compose(given, ps->model, result)) {
        return FALSE;
    }
    ps->model = result;
    return TRUE;
}

BOOL GpiConvert(HPS hps, LONG lSrc, LONG lTarg, LONG lCount, PPOINTL aptlPoints) {
    std::shared_ptr<PresentationSpace> ps = FindPs(hps);
    if (!ps || lCount < 0 || (lCount > 0 && aptlPoints == nullptr)) {
        return FALSE;
    }
    Mapping m;
    {
        std::lock_guard lock(ps->mutex);
        // A copy of the mapping serves the whole array, so a change made by another thread
        // meanwhile cannot split the points between two transforms.
        m = ps->MappingNow();
    }
    // Asked once before the loop, so an undefined conversion fails with no point changed, even for
    // a count of 0; this is why the results of ConvertPoint are not looked at.
    if (!CanConvert(m, lSrc, lTarg)) {
        return FALSE;
    }
    for (LONG i = 0; i < lCount; ++i) {
        ConvertPoint(m, lSrc, lTarg, aptlPoints[i]);
    }
    return TRUE;
}
