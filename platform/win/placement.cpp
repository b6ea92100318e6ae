// Moving, sizing, showing, hiding and restacking windows.
//
// Each change first runs WM_ADJUSTWINDOWPOS on the window (mp1 = the SWP,
// which the window may rewrite), then applies the change and sends
// WM_WINDOWPOSCHANGED (mp1 = the new placement, mp2 = the old one). In the
// new placement's fs, SWP_SIZE and SWP_MOVE are set only when the size or
// the position really changed; the other flags are those of the request.
#include <algorithm>

#include "platform/win/frame.h"
#include "platform/win/internal.h"
#include "platform/win/programwindow.h"

namespace pm::win {

namespace {

// The flags come from the style bits alone: a hidden window reports SWP_HIDE, while a visible one
// in its normal state reports 0. hwndInsertBehind stays zero, so callers that need it fill it in
// themselves.
SWP PlacementOf(const Window* w) {
    SWP s{};
    s.hwnd = w->hwnd;
    s.x = w->x;
    s.y = w->y;
    s.cx = w->cx;
    s.cy = w->cy;
    s.fs = 0;
    if (!(w->style & WS_VISIBLE)) {
        s.fs |= SWP_HIDE;
    }
    if (w->style & WS_MINIMIZED) {
        s.fs |= SWP_MINIMIZE;
    }
    if (w->style & WS_MAXIMIZED) {
        s.fs |= SWP_MAXIMIZE;
    }
    return s;
}

// Applies one adjusted request; returns the flags that took effect.
ULONG Apply(System& sys, Window* w, const SWP& req, SWP& before) {
    before = PlacementOf(w);
    // Size and move are taken out here and put back only on a real change. A request for SWP_SIZE,
    // SWP_MOVE and SWP_SHOW with the current size but a new x ends as SWP_MOVE and SWP_SHOW.
    ULONG done = req.fs & ~(SWP_SIZE | SWP_MOVE);
    // The rectangle, the showing state and the snapshot must be taken before the window is
    // touched: the redraw steps at the end compare them with the result.
    const Rect oldRect = ScreenRect(w);
    const bool wasShowing = IsShowing(w);
    const RegionSnapshot snap = SnapshotVisible(sys);

    const bool resize = (req.fs & SWP_SIZE) && (req.cx != w->cx || req.cy != w->cy);
    const bool move = (req.fs & SWP_MOVE) && (req.x != w->x || req.y != w->y);
    if (resize) {
        w->cx = std::max<LONG>(req.cx, 0);
        w->cy = std::max<LONG>(req.cy, 0);
        done |= SWP_SIZE;
    }
    if (move) {
        w->x = req.x;
        w->y = req.y;
        done |= SWP_MOVE;
    }
    if (move || resize) {
        NotePlacement(sys, w);
    }
    // A window cannot go behind itself, so such a request leaves the order alone. The parent is
    // kept in a local because the window is unlinked before it is linked in again.
    if ((req.fs & SWP_ZORDER) && w->parent && req.hwndInsertBehind != w->hwnd) {
        Window* parent = w->parent;
        Unlink(w);
        LinkAt(w, parent, req.hwndInsertBehind);
    }
    if (req.fs & SWP_SHOW) {
        w->style |= WS_VISIBLE;
    }
    // Tested after SWP_SHOW, so a request with both flags ends hidden.
    if (req.fs & SWP_HIDE) {
        w->style &= ~WS_VISIBLE;
    }
    // Minimize wins over maximize, and maximize over restore. Each of the first two clears the
    // other's bit, so a window never leaves here with both set.
    if (req.fs & SWP_MINIMIZE) {
        w->style = (w->style | WS_MINIMIZED) & ~WS_MAXIMIZED;
    } else if (req.fs & SWP_MAXIMIZE) {
        w->style = (w->style | WS_MAXIMIZED) & ~WS_MINIMIZED;
    } else if (req.fs & SWP_RESTORE) {
        w->style &= ~(WS_MINIMIZED | WS_MAXIMIZED);
    }
    Touch(sys);

    const bool showing = IsShowing(w);
    const Rect newRect = ScreenRect(w);
    // A window that showed neither before nor after covers nothing, so saved bits under it stay
    // good.
    if (wasShowing || showing) {
        SpoilSavedBits(sys, w, oldRect);
        SpoilSavedBits(sys, w, newRect);
    }
    // A window that only moved takes its pels along; a resized one repaints.
    MovedPels carried;
    if (move && !resize && wasShowing && showing && !(req.fs & SWP_NOREDRAW)) {
        // The distance is new minus old in screen coordinates: a left edge going from 100 to 130
        // gives 30.
        carried = {w, newRect.x0 - oldRect.x0, newRect.y0 - oldRect.y0};
    }
    Expose(sys, snap, carried.window ? &carried : nullptr);
    if (resize && showing) {
        // Collects the window and all its descendants, level by level. The list grows while it is
        // walked, hence the index: push_back may move the elements and would break an iterator.
        std::vector<Window*> family{w};
        for (std::size_t i = 0; i < family.size(); ++i) {
            for (Window* c : family[i]->children) {
                family.push_back(c);
            }
        }
        for (Window* f : family) {
            AddUpdate(sys, f, gpi::Region(ScreenRect(f)));
        }
    }
    sys.idleCv.notify_all();
    return done;
}

} // namespace

} // namespace pm::win

using namespace pm;
using namespace pm::win;

// Entries are carried out one after another, each with its messages, before the next begins. A
// failing entry is skipped and makes the result FALSE, but the others still take effect; nothing
// is rolled back.
BOOL WinSetMultWindowPos(HAB hab, PSWP pswp, ULONG cswp) {
    (void)hab;
    System* sys = Current();
    if (!sys || !pswp) {
        return FALSE;
    }
    BOOL ok = TRUE;
    for (ULONG i = 0; i < cswp; ++i) {
        // Works on a copy, so neither the added SWP_ACTIVATE nor the window's own adjustments
        // reach the caller's array.
        SWP req = pswp[i];
        if (req.hwnd == HWND_DESKTOP || req.hwnd == HWND_OBJECT || !WinIsWindow(0, req.hwnd)) {
            ok = FALSE;
            continue;
        }
        if (req.fs & SWP_SHOW) {
            // A top-level window that appears while nothing of a program is
            // active becomes the active window, unless its procedure says
            // otherwise (it may drop SWP_ACTIVATE below). Menus never do:
            // they run over whatever is active.
            const bool activates = WithWindow(req.hwnd, false, [](System& sys, Window& w) {
                // An active window on the desktop's own queue counts as none.
                const Window* act = FindWindow(sys, sys.active);
                return w.parent == sys.desktop && !(w.style & WS_VISIBLE) &&
                       !(w.cls && w.cls->name == WC_MENU) &&
                       (!act || act->queue == sys.desktop->queue);
            });
            if (activates) {
                req.fs |= SWP_ACTIVATE;
            }
        }
        PassMinMaxToHost(req);
        if (!(req.fs & SWP_NOADJUST)) {
            SendTo(req.hwnd, WM_ADJUSTWINDOWPOS, &req, nullptr);
        }
        SWP before{}, after{};
        ULONG done = 0;
        // The window is looked up afresh, since its procedure may have destroyed it while handling
        // the message; the entry then counts as failed.
        const bool applied = WithWindow(req.hwnd, false, [&](System& sys, Window& w) {
            CoverScreen(sys, w, req);
            done = Apply(sys, &w, req, before);
            if (w.parent == sys.desktop && (done & (SWP_SHOW | SWP_HIDE))) {
                NoteStage(sys);
            }
            after = PlacementOf(&w);
            // Replaces the state flags from PlacementOf with what this request did.
            after.fs = done;
            after.hwndInsertBehind = req.hwndInsertBehind;
            return true;
        });
        if (!applied) {
            ok = FALSE;
            continue;
        }
        if (done & SWP_ACTIVATE) {
            ActivateWindow(req.hwnd);
        }
        // A request that changed nothing, such as SWP_MOVE alone to the present position, sends no
        // message.
        if (done) {
            SendTo(req.hwnd, WM_WINDOWPOSCHANGED, &after, &before);
        }
    }
    return ok;
}

BOOL WinSetWindowPos(HWND hwnd, HWND hwndInsertBehind, LONG x, LONG y, LONG cx, LONG cy, ULONG fl) {
    SWP swp{fl, x, y, cx, cy, hwndInsertBehind, hwnd};
    return WinSetMultWindowPos(0, &swp, 1);
}

BOOL WinQueryWindowPos(HWND hwnd, PSWP pswp) {
    if (!pswp) {
        return FALSE;
    }
    return WithWindow(hwnd, FALSE, [&](System&, Window& w) {
        *pswp = PlacementOf(&w);
        // Children are kept topmost first, so the window in front is the one just before in the
        // list. With A, B, C, asking for B gives A, and asking for A gives HWND_TOP. Without a
        // parent the field stays 0.
        pswp->hwndInsertBehind = 0;
        if (w.parent) {
            auto& sib = w.parent->children;
            auto it = std::find(sib.begin(), sib.end(), &w);
            pswp->hwndInsertBehind = it == sib.begin() ? HWND_TOP : (*(it - 1))->hwnd;
        }
        return TRUE;
    });
}

BOOL WinShowWindow(HWND hwnd, BOOL fShow) {
    // -1: no such window.
    const int shown =
        WithWindow(hwnd, -1, [](System&, Window& w) { return (w.style & WS_VISIBLE) ? 1 : 0; });
    if (shown < 0) {
        return FALSE;
    }
    // fShow may be any nonzero value, so it is brought to 0 or 1 before comparing. Only the
    // window's own bit counts, not whether its parents are visible.
    if (shown == !!fShow) {
        return TRUE;
    }
    return WinSetWindowPos(hwnd, 0, 0, 0, 0, 0, fShow ? SWP_SHOW : SWP_HIDE);
}

BOOL WinQueryWindowRect(HWND hwnd, PRECTL prcl) {
    if (!prcl) {
        return FALSE;
    }
    // The rectangle is in the window's own coordinates, so its lower left corner is always 0, 0.
    return WithWindow(hwnd, FALSE, [&](System&, Window& w) {
        *prcl = RECTL{0, 0, w.cx, w.cy};
        return TRUE;
    });
}

BOOL WinMapWindowPoints(HWND hwndFrom, HWND hwndTo, PPOINTL aptl, LONG cwpt) {
    System* sys = Current();
    if (!sys || !aptl) {
        return FALSE;
    }
    // Held to the end, so both origins belong to the same moment.
    auto lock = LockSystem(*sys);
    Window* from = FindWindow(*sys, hwndFrom ? hwndFrom : HWND_DESKTOP);
    Window* to = FindWindow(*sys, hwndTo ? hwndTo : HWND_DESKTOP);
    if (!from || !to) {
        return FALSE;
    }
    const Point a = ScreenOrigin(from);
    const Point b = ScreenOrigin(to);
    for (LONG i = 0; i < cwpt; ++i) {
        // Goes through screen coordinates: with origins at x 100 and x 30, a point at x 5 becomes
        // 75.
        aptl[i].x += a.x - b.x;
        aptl[i].y += a.y - b.y;
    }
    return TRUE;
}

BOOL WinSetRect(HAB, PRECTL prcl, LONG xLeft, LONG yBottom, LONG xRight, LONG yTop) {
    if (!prcl) {
        return FALSE;
    }
    *prcl = RECTL{xLeft, yBottom, xRight, yTop};
    return TRUE;
}

BOOL WinInflateRect(HAB, PRECTL prcl, LONG cx, LONG cy) {
    if (!prcl) {
        return FALSE;
    }
    // Negative amounts shrink the rectangle and may turn it inside out: 0 to 10 with cx -6 becomes
    // 6 to 4, which WinIsRectEmpty reports as empty.
    prcl->xLeft -= cx;
    prcl->xRight += cx;
    prcl->yBottom -= cy;
    prcl->yTop += cy;
    return TRUE;
}

BOOL WinOffsetRect(HAB, PRECTL prcl, LONG cx, LONG cy) {
    if (!prcl) {
        return FALSE;
    }
    prcl->xLeft += cx;
    prcl->xRight += cx;
    prcl->yBottom += cy;
    prcl->yTop += cy;
    return TRUE;
}

BOOL WinPtInRect(HAB, PRECTL prcl, PPOINTL pptl) {
    // The left and bottom edges belong to the rectangle, the right and top ones do not: 0 to 10
    // holds 0 and 9 but not 10, so adjoining rectangles share no point.
    return prcl && pptl && pptl->x >= prcl->xLeft && pptl->x < prcl->xRight &&
           pptl->y >= prcl->yBottom && pptl->y < prcl->yTop;
}

BOOL WinIsRectEmpty(HAB, PRECTL prcl) {
    return !prcl || prcl->xRight <= prcl->xLeft || prcl->yTop <= prcl->yBottom;
}
