// The coordinate chain of a presentation space.
//
//   world --model transform--> model = default page = page --page viewport--> device
//
// We have no viewing transform and no default viewing transform, so model,
// default page and page coordinates are the same numbers (CVTC_MODEL,
// CVTC_DEFAULTPAGE and CVTC_PAGE are interchangeable in GpiConvert).
//
// Model transform: a row vector times the matrix, elements in 16.16 fixed
// point, translation in whole units:
//   page x = world x * M11 + world y * M21 + M31
//   page y = world x * M12 + world y * M22 + M32
// M13 and M23 are 0 and M33 is 1; a matrix with other values is refused.
//
// Page to device, per axis, with the page viewport (x0, y0)-(x1, y1) and the
// page size (cx, cy), p the exact page coordinate (including the fraction the
// model transform leaves):
//   device x = x0 + floor(p * (x1 - x0) / cx + 1/2)
// that is, the nearest pel, halves upward (towards +infinity). A page axis of
// size 0 maps one unit to one pel: device x = x0 + floor(p + 1/2).
// World to device is computed exactly and rounded once, at the end.
//
// The other direction (GpiConvert towards the world):
//   device to page:  p = nearest integer to (d - x0) * cx / (x1 - x0), halves up;
//                    fails when x1 = x0 (the viewport has no width);
//   page to world:   the inverse matrix applied exactly, rounded to the nearest
//                    integer, halves up; fails when the matrix is singular;
//   device to world: device to page kept to 1/65536 of a unit (rounded to the
//                    nearest), then page to world.
// Results of GpiConvert outside the LONG range are clamped to it. Primitives
// clamp device coordinates to +/- DEVICE_LIMIT pels before rasterising, which
// changes nothing that can be seen on any real surface.
#pragma once

#include <cstddef>

#include "platform/base/geometry.h"
#include "platform/gpi/gpi.h"

namespace pm::gpi {

inline constexpr int DEVICE_LIMIT = 1 << 28;

struct Matrix {
    FIXED m11 = 0x10000;
    FIXED m12 = 0;
    FIXED m21 = 0;
    FIXED m22 = 0x10000;
    LONG m31 = 0;
    LONG m32 = 0;
    friend bool operator==(const Matrix&, const Matrix&) = default;
};

struct Mapping {
    Matrix model;
    RECTL viewport;
    SIZEL page;
};

// A world point (the 64-bit range lets callers add offsets without overflow)
// as a device pel, clamped to +/- DEVICE_LIMIT.
Point WorldToDevice(const Mapping& m, long long x, long long y);

// WorldToDevice for the points of one call, with what the mapping allows
// worked out once: under a model transform that only moves (scale 1, no
// turn) each axis is x + M31 scaled by the viewport, one multiplication and
// at most one division, the same numbers in 64 bits; anything else, or a
// point whose products would not fit, takes WorldToDevice itself.
class DeviceMapper {
  public:
    explicit DeviceMapper(const Mapping& m);
    const Mapping& Of() const { return m_; }
    Point operator()(long long x, long long y) const {
        long long dx;
        long long dy;
        if (moveOnly_ && x_.Map(x, dx) && y_.Map(y, dy)) {
            return {static_cast<int>(dx < -DEVICE_LIMIT ? -DEVICE_LIMIT
                                                        : (dx > DEVICE_LIMIT ? DEVICE_LIMIT : dx)),
                    static_cast<int>(dy < -DEVICE_LIMIT ? -DEVICE_LIMIT
                                                        : (dy > DEVICE_LIMIT ? DEVICE_LIMIT : dy))};
        }
        return WorldToDevice(m_, x, y);
    }

    // The points of one figure, each as operator() maps it, in one pass:
    // where the numbers allow, each axis is one multiplication, an addition
    // and a multiplication by the divisor's reciprocal.
    void Map(const POINTL* in, std::size_t count, Point* out) const;

  private:
    // device = v0 + floor((2 (p + shift) w + page) / (2 page)), or v0 + p
    // + shift when the page is 0 or as wide as the viewport.
    struct Axis {
        long long shift = 0;
        long long v0 = 0;
        long long w = 0;
        long long twoPage = 0; // 0: no division
        long long page = 0;
        bool Map(long long p, long long& out) const {
            long long k;
            if (__builtin_add_overflow(p, shift, &k)) {
                return false;
            }
            if (twoPage == 0) {
                return !__builtin_add_overflow(v0, k, &out);
            }
            long long n;
            if (__builtin_mul_overflow(k, 2 * w, &n) || __builtin_add_overflow(n, page, &n)) {
                return false;
            }
            long long q = n / twoPage;
            if (n % twoPage != 0 && n < 0) {
                --q;
            }
            return !__builtin_add_overflow(v0, q, &out);
        }
    };
    static Axis AxisOf(LONG shift, LONG v0, LONG v1, LONG page);

    // An axis for Map(): with the numerator n = 2 (p + shift) w + page moved
    // by bias = K (2 page) into [0, 2^32), floor(n / 2 page) is the high
    // half of (n + bias) times r = floor(2^64 / (2 page)) + 1, less K.
    // That is exact: (n + bias) r / 2^64 exceeds (n + bias) / (2 page) by
    // less than 2^-32, less than 1 / (2 page) for any page below 2^31, and
    // so never reaches the next integer. A point whose numerator leaves the
    // interval takes operator().
    struct Reciprocal {
        bool usable = false;
        bool direct = false; // no division: device = base + p
        long long a = 0;     // 2 w
        long long c = 0;     // 2 shift w + page + bias
        unsigned long long r = 0;
        long long base = 0;   // v0 - K, or v0 + shift when direct
        bool inLimit = false; // every result lies within +/- DEVICE_LIMIT
    };
    static Reciprocal ReciprocalOf(const Axis& axis, bool moveOnly);
    // Map() when both axes divide.
    template <bool Clamp>
    void MapDividing(const POINTL* in, std::size_t count, Point* out) const;

    Mapping m_;
    bool moveOnly_;
    Axis x_;
    Axis y_;
    Reciprocal rx_;
    Reciprocal ry_;
};

// One point from space `src` to space `dst` (CVTC_*). False, with the point
// unchanged, when the spaces are unknown or the inverse does not exist.
bool ConvertPoint(const Mapping& m, LONG src, LONG dst, POINTL& p);
// Whether every conversion between the two spaces is defined for this mapping.
bool CanConvert(const Mapping& m, LONG src, LONG dst);

// Elements in MATRIXLF order to a matrix; false for a non-affine one.
bool MatrixFromElements(const LONG (&e)[9], Matrix& out);
void ElementsFromMatrix(const Matrix& m, LONG (&e)[9]);
// `first` applied, then `second`; false when an element leaves the LONG range.
bool Compose(const Matrix& first, const Matrix& second, Matrix& out);

} // namespace pm::gpi
