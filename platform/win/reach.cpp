// What a change of the screen's size does to the top-level windows, before
// WM_SYSVALUECHANGED tells anyone about it. The screen's origin is its
// bottom-left corner, so a smaller screen (a host window made smaller, full
// screen left) would otherwise cut away the top of the desktop, and the
// title bars and menu bars with it.
//
// Our rules:
//   - every top-level window keeps its distance from the top edge: it moves
//     by the change in height (hidden windows too, so they show in reach);
//   - a minimised frame stays in its slot along the bottom;
//   - a maximised frame fills the new screen, as maximising it now would;
//   - a frame whose title bar would then not lie wholly on the screen moves
//     the least distance that puts it there (its left end at the left edge
//     when it is wider than the screen, its top at the top edge when it is
//     taller);
//   - the restore placement of a minimised or maximised frame follows the
//     same rules, so restoring it later brings it back in reach;
//   - a frame whose title bar lay wholly outside the screen after the latest
//     move or size its program made (FrameData::barsOutside) was put there
//     on purpose and is left alone: Background Mode keeps its bars just
//     outside the screen and places itself again on WM_SYSVALUECHANGED.
//     The user's tracking never counts as such a placement.
// Each move goes through WinSetMultWindowPos like any other, so the windows
// see WM_ADJUSTWINDOWPOS and WM_WINDOWPOSCHANGED; a maximised frame's refit
// skips WM_ADJUSTWINDOWPOS, which would take it for a new request to
// maximise.
#include "platform/win/frame.h"

namespace pm::win {

namespace {

LONG Value(const System& sys, LONG sv) {
    return sv > 0 ? sys.sysValues[static_cast<std::size_t>(sv)] : 0;
}

LONG Border(const System& sys, const Window* w, const FrameData& fd, bool vertical) {
    return Value(sys, FrameBorderValue(w->style, fd.fcf, vertical));
}

// The title bar strip of the frame w if it were placed at (x, y, cx, cy).
Rect BarAt(const System& sys, const Window* w, const FrameData& fd, LONG x, LONG y, LONG cx,
           LONG cy) {
    const LONG bx = Border(sys, w, fd, false);
    const LONG by = Border(sys, w, fd, true);
    const LONG cyTitle = Value(sys, SV_CYTITLEBAR);
    return Rect{x + bx, y + cy - by - cyTitle, x + cx - bx, y + cy - by};
}

// Moves (x, y) the least distance that puts `bar` on a screen of w x h.
void IntoReach(const Rect& bar, int w, int h, LONG& x, LONG& y) {
    int dx = 0;
    int dy = 0;
    if (bar.x1 > w) {
        dx = w - bar.x1;
    }
    if (bar.x0 + dx < 0) {
        dx = -bar.x0;
    }
    if (bar.y0 < 0) {
        dy = -bar.y0;
    }
    if (bar.y1 + dy > h) {
        dy = h - bar.y1;
    }
    x += dx;
    y += dy;
}

} // namespace

bool TitleBarRect(System& sys, const Window* frame, Rect& out) {
    auto fd = ControlStateLocked<FrameData>(*frame);
    if (!fd || !(fd->fcf & FCF_TITLEBAR) || (frame->style & WS_MINIMIZED)) {
        return false;
    }
    const Rect r = ScreenRect(frame);
    out = BarAt(sys, frame, *fd, r.x0, r.y0, r.Width(), r.Height());
    return true;
}

void NotePlacement(System& sys, Window* frame) {
    auto fd = ControlStateLocked<FrameData>(*frame);
    if (!fd || frame->parent != sys.desktop) {
        return;
    }
    const Rect screen{0, 0, sys.screen.Width(), sys.screen.Height()};
    Rect bar;
    fd->barsOutside = !fd->tracking && TitleBarRect(sys, frame, bar) && !bar.Empty() &&
                      bar.Intersect(screen).Empty();
}

void KeepWindowsInReach(System& sys, int oldHeight) {
    std::vector<SWP> moves;
    std::vector<HWND> restores;
    int w = 0;
    int h = 0;
    LONG dy = 0;
    {
        auto lock = LockSystem(sys);
        w = sys.screen.Width();
        h = sys.screen.Height();
        dy = h - oldHeight;
        for (Window* c : sys.desktop->children) {
            auto fd = ControlStateLocked<FrameData>(*c);
            if (c->destroyed || (fd && fd->barsOutside)) {
                continue;
            }
            if (fd && (c->style & (WS_MINIMIZED | WS_MAXIMIZED))) {
                restores.push_back(c->hwnd);
            }
            if (c->style & WS_MINIMIZED) {
                continue;
            }
            SWP s{SWP_MOVE, c->x, c->y + dy, c->cx, c->cy, 0, c->hwnd};
            if (fd && (c->style & WS_MAXIMIZED)) {
                const LONG bx = Border(sys, c, *fd, false);
                const LONG by = Border(sys, c, *fd, true);
                s = SWP{SWP_MOVE | SWP_SIZE | SWP_NOADJUST,
                        -bx,
                        -by,
                        w + 2 * bx,
                        h + 2 * by,
                        0,
                        c->hwnd};
            } else if (fd && (fd->fcf & FCF_TITLEBAR)) {
                IntoReach(BarAt(sys, c, *fd, s.x, s.y, s.cx, s.cy), w, h, s.x, s.y);
            }
            if (s.x != c->x || s.y != c->y || s.cx != c->cx || s.cy != c->cy) {
                moves.push_back(s);
            }
        }
    }
    for (SWP& s : moves) {
        WinSetMultWindowPos(0, &s, 1);
    }
    // The restore placement belongs to the frame's own thread (frame.cpp
    // keeps it there without the lock).
    for (HWND f : restores) {
        RunOnOwner(f, [&sys, f, dy, w, h]() -> MRESULT {
            auto lock = LockSystem(sys);
            Window* win = FindWindow(sys, f);
            auto fd = win ? ControlStateLocked<FrameData>(*win) : nullptr;
            if (fd && fd->haveRestore) {
                SWP& r = fd->restore;
                r.y += dy;
                IntoReach(BarAt(sys, win, *fd, r.x, r.y, r.cx, r.cy), w, h, r.x, r.y);
            }
            return nullptr;
        });
    }
}

} // namespace pm::win
