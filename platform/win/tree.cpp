// Where a window is and what of it can be seen. A window sees only what no
// sibling above it, no sibling above one of its ancestors and none of its own
// children covers, and nothing outside its ancestors.
#include "platform/win/system.h"

namespace pm::win {

Point ScreenOrigin(const Window* w) {
    Point p;
    for (; w; w = w->parent) {
        p.x += w->x;
        p.y += w->y;
    }
    return p;
}

Rect ScreenRect(const Window* w) {
    const Point o = ScreenOrigin(w);
    return Rect::FromSize(o.x, o.y, w->cx, w->cy);
}

bool IsShowing(const Window* w) {
    if (!w || w->destroyed) {
        return false;
    }
    for (; w; w = w->parent) {
        if (!(w->style & WS_VISIBLE)) {
            return false;
        }
        if (!w->parent && w->hwnd != 0 && w->cls && w->cls->name != "#desktop") {
            return false; // detached, or under the object window
        }
    }
    return true;
}

namespace {

// What of w's own rectangle the tree lets through: clipped to every ancestor
// and less every sibling above w or above one of its ancestors.
gpi::Region Unobscured(Window* w) {
    gpi::Region r(ScreenRect(w));
    for (Window* a = w; a->parent; a = a->parent) {
        r.Intersect(ScreenRect(a->parent));
        for (Window* s : a->parent->children) {
            if (s == a) {
                break;
            }
            if (s->style & WS_VISIBLE) {
                r.Subtract(ScreenRect(s));
            }
        }
    }
    return r;
}

} // namespace

const gpi::Region& VisibleRegion(System& sys, Window* w) {
    if (w->visGen == sys.generation) {
        return w->vis;
    }
    w->visGen = sys.generation;
    if (!IsShowing(w)) {
        w->vis = gpi::Region();
        return w->vis;
    }
    w->vis = Unobscured(w);
    for (Window* c : w->children) {
        if (c->style & WS_VISIBLE) {
            w->vis.Subtract(ScreenRect(c));
        }
    }
    return w->vis;
}

// A window of a class that draws with its parent's clipping: what the parent
// sees including its children's areas, so drawing may go beyond the window.
const gpi::Region& ParentClipRegion(System& sys, Window* w) {
    if (w->parentVisGen == sys.generation) {
        return w->parentVis;
    }
    w->parentVisGen = sys.generation;
    if (!IsShowing(w) || !w->parent) {
        w->parentVis = gpi::Region();
    } else {
        w->parentVis = Unobscured(w->parent);
    }
    return w->parentVis;
}

Window* TopLevelOf(System& sys, Window* w) {
    while (w && w->parent && w->parent != sys.desktop) {
        w = w->parent;
    }
    return w && w->parent == sys.desktop ? w : nullptr;
}

void Touch(System& sys) {
    ++sys.generation;
}

// Adds the part of a screen region that w can show to its update region, and
// tells the owner's queue that w needs painting.
void AddUpdate(System& sys, Window* w, const gpi::Region& screenRegion) {
    gpi::Region r = screenRegion;
    r.Intersect(VisibleRegion(sys, w));
    if (r.Empty()) {
        return;
    }
    const Point o = ScreenOrigin(w);
    r.Offset(-o.x, -o.y);
    w->update.Union(r);
    if (w->queue) {
        w->queue->needPaint[w->hwnd] = true;
        WakeQueue(w->queue);
    }
    Window* frame = w->parent;
    if (w->id == FID_CLIENT && frame && frame->cls && frame->cls->name == WC_FRAME &&
        frame->queue && !frame->erasePending) {
        // Posted messages come before paints, so the erase is offered first.
        frame->erasePending = true;
        frame->queue->posted.push_back(
            QMSG{frame->hwnd, WM_FRAMEERASECLIENT, nullptr, nullptr, sys.Now(), {}});
        WakeQueue(frame->queue);
    }
    sys.idleCv.notify_all();
}

} // namespace pm::win
