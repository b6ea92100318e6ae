// One frame of the bodies: projected, and drawn where they can be seen.
#pragma once

#include "core/bodies.h"
#include "platform/pm.h"

// The projected box of a body: lower-left and upper-right corners in world
// coordinates, and its side. Visible when it reaches into -600 .. 600.
struct PROJECTION {
    POINTL aptl[2];
    LONG lSize;
    BOOL fVisible;
};
PROJECTION ProjectBody(const BODY* pbody);

// Counts the frame for the colour cycling, then draws every body of the
// pattern into the frame's surface under semDraw; in Memory Pig Mode each
// figure's box is copied on to the window.
void DrawBodies(BODY* abody);

// The drawing part of DrawBodies, for a caller that holds semDraw already.
void DrawFrame(BODY* abody);
