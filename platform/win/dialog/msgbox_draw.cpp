// The message box's body: the icons, drawn from discs and boxes.
#include "platform/win/dialog/msgbox.h"

#include "platform/gpi/surface.h"
#include "platform/win/controls.h"
#include "platform/win/frame.h"

namespace pm::win {

namespace {

void Fill(HPS hps, LONG x0, LONG y0, LONG x1, LONG y1, LONG color) {
    RECTL r{x0, y0, x1, y1};
    WinFillRect(hps, &r, color);
}

// Draws a circle s pels across whose bounding square has its lower left corner at `at`. The far
// corner is inclusive, hence the - 1, and roundings as wide as the box itself turn it into a disc.
// One GpiMove serves both boxes, because GpiBox leaves the current position where it was.
void Disc(HPS hps, POINTL at, LONG s, LONG fill, LONG edge) {
    POINTL far{at.x + s - 1, at.y + s - 1};
    GpiSetColor(hps, fill);
    GpiMove(hps, &at);
    GpiBox(hps, DRO_FILL, &far, s, s);
    GpiSetColor(hps, edge);
    GpiBox(hps, DRO_OUTLINE, &far, s, s);
}

// The icons, drawn on a grid of 32 units scaled to s pels.
void DrawBoxIcon(HPS hps, ULONG icon, POINTL at, LONG s) {
    // Grid units become pels by integer division and round down: with s = 40, u(10) is 12 and
    // u(21) is 26. Blocks that share a grid line still meet, since both scale the same number.
    auto u = [s](LONG v) { return v * s / 32; };
    auto block = [&](LONG x0, LONG y0, LONG x1, LONG y1, LONG color) {
        Fill(hps, at.x + u(x0), at.y + u(y0), at.x + u(x1), at.y + u(y1), color);
    };
    switch (icon) {
        case MB_ICONHAND: {
            // A red disc with a white cross.
            Disc(hps, at, s, CLR_RED, CLR_DARKRED);
            GpiSetColor(hps, CLR_WHITE);
            const LONG a = u(10), b = u(21);
            // Three passes, shifted sideways by one pel, thicken the strokes; the shift does not
            // scale with s.
            for (LONG d = -1; d <= 1; ++d) {
                POINTL p0{at.x + a + d, at.y + a};
                POINTL p1{at.x + b + d, at.y + b};
                POINTL q0{at.x + a + d, at.y + b};
                POINTL q1{at.x + b + d, at.y + a};
                GpiMove(hps, &p0);
                GpiLine(hps, &p1);
                GpiMove(hps, &q0);
                GpiLine(hps, &q1);
            }
            break;
        }
        case MB_ICONEXCLAMATION: {
            // A yellow triangle with a black '!'.
            POINTL corners[4] = {{at.x, at.y + 1},
                                 {at.x + s - 1, at.y + 1},
                                 {at.x + (s - 1) / 2, at.y + s - 1},
                                 {at.x, at.y + 1}};
            // The fourth corner repeats the first to close the triangle. Filling uses up the path,
            // so the same lines are drawn again in black for the edge.
            GpiSetColor(hps, CLR_YELLOW);
            GpiBeginPath(hps, 1);
            GpiMove(hps, &corners[0]);
            GpiPolyLine(hps, 3, &corners[1]);
            GpiEndPath(hps);
            GpiFillPath(hps, 1, FPATH_ALTERNATE);
            GpiSetColor(hps, CLR_BLACK);
            GpiMove(hps, &corners[0]);
            GpiPolyLine(hps, 3, &corners[1]);
            // y grows upwards: the stroke takes units 12 to 24 and the dot sits below it at 5 to
            // 9.
            block(14, 12, 18, 24, CLR_BLACK);
            block(14, 5, 18, 9, CLR_BLACK);
            break;
        }
        case MB_ICONQUESTION:
            // A blue disc with a white '?'.
            Disc(hps, at, s, CLR_BLUE, CLR_DARKBLUE);
            block(11, 23, 20, 26, CLR_WHITE);
            block(9, 20, 12, 25, CLR_WHITE);
            block(19, 17, 22, 25, CLR_WHITE);
            block(14, 15, 21, 18, CLR_WHITE);
            block(14, 11, 17, 16, CLR_WHITE);
            block(14, 6, 17, 9, CLR_WHITE);
            break;
        case MB_ICONASTERISK:
            // Information: a blue disc with a white 'i'.
            Disc(hps, at, s, CLR_BLUE, CLR_DARKBLUE);
            block(14, 21, 18, 25, CLR_WHITE);
            block(14, 7, 18, 18, CLR_WHITE);
            block(12, 16, 14, 18, CLR_WHITE);
            block(12, 7, 20, 9, CLR_WHITE);
            break;
        default:
            break;
    }
}

} // namespace

void PaintBox(HWND hwnd, const MsgBox& box) {
    HPS hps = WinBeginPaint(hwnd, 0, nullptr);
    if (!hps) {
        return;
    }
    RECTL r;
    WinQueryWindowRect(hwnd, &r);
    // The fill covers the whole body, so it has to come before the icon.
    WinFillRect(hps, &r, SYSCLR_DIALOGBACKGROUND);
    if (box.icon) {
        DrawBoxIcon(hps, box.icon, box.iconAt, box.cxIcon);
    }
    WinEndPaint(hps);
}

} // namespace pm::win
