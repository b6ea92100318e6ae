// The outlines of the five body shapes.
#pragma once

#include "core/types.h"
#include "platform/pm.h"

// The polygon vertices of the last star, hexagon or octagon drawn: a polygon
// of n vertices fills entries 0 .. n - 1, and entry n - 1 repeats entry 0.
// One buffer for every call, so only one call may run at a time.
extern POINTL aptlShape[11];

// Draws shape idShape (50 ellipse, 51 rectangle, 52 star, 53 hexagon,
// 54 octagon) as a filled, outlined figure in the square from apt[0]
// (lower-left) to apt[1] (upper-right), of side s, with the attributes in
// force on hps. Any other id draws nothing.
void DrawShape(HPS hps, PPOINTL apt, USHORT idShape, LONG s);
