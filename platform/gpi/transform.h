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
