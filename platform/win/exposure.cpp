// What a change of the tree uncovers. There is no compositing: a window that
// was covered has lost its pels there and is asked to paint them again,
// unless the pels moved with the window or the window above kept a copy of
// what it covered (save-bits).
//
// Save-bits are spoiled, and the uncovered area painted as usual, when
// anything beneath the saving window changes before it goes away: a window
// there moves, is shown or hidden, or is invalidated over that area. What a
// window beneath draws under it spoils the saved bits there only
// (drawbeneath.h).
#include <algorithm>
#include <cstring>

#include "platform/win/internal.h"

namespace pm::win {

namespace {

void ForEachShowing(Window* w, std::vector<Window*>& out) {
    if (!(w->style & WS_VISIBLE)) {
        return;
    }
    out.push_back(w);
    for (Window* c : w->children) {
        ForEachShowing(c, out);
    }
}

bool InFamily(const Window* w, const Window* head) {
    for (; w; w = w->parent) {
        if (w == head) {
            return true;
        }
    }
    return false;
}

void CopyRect(const PixelView& from, const Rect& fromRect, const PixelView& to, Point toAt) {
    for (int row = 0; row < fromRect.Height(); ++row) {
        std::memcpy(to.Row(toAt.y + row) + toAt.x, from.Row(fromRect.y0 + row) + fromRect.x0,
                    static_cast<std::size_t>(fromRect.Width()) * 4);
    }
}

void SaveBits(System& sys, Window* w, const std::vector<Window*>& showing) {
    const Rect r = ScreenRect(w).Intersect(Rect{0, 0, sys.screen.Width(), sys.screen.Height()});
    auto saved = std::make_unique<SavedBits>();
    saved->rect = r;
    // What a window beneath has yet to paint is not on the screen to save.
    for (Window* o : showing) {
        if (o != w && !InFamily(o, w) && !o->update.Empty()) {
            const Point org = ScreenOrigin(o);
            if (o->update.Bounds().Offset(org.x, org.y).Intersect(r).Empty() == false) {
                saved->valid = false;
            }
        }
    }
    if (!r.Empty()) {
        saved->pels = PixelBuffer(r.Width(), r.Height());
        CopyRect(sys.screen.Pixels(), r, saved->pels.View(), {0, 0});
    }
    w->saved = std::move(saved);
    // Drawing beneath w must now keep out of its saved pels: what window
    // surfaces kept of their targets is stale.
    Touch(sys);
}

} // namespace

RegionSnapshot SnapshotVisible(System& sys) {
    std::vector<Window*> showing;
    ForEachShowing(sys.desktop, showing);
    RegionSnapshot snap;
    snap.reserve(showing.size());
    for (Window* w : showing) {
        snap.emplace_back(w, VisibleRegion(sys, w));
    }
    return snap;
}

// True when a's top-level window lies above b's.
bool Above(System& sys, Window* a, Window* b) {
    Window* ta = TopLevelOf(sys, a);
    Window* tb = TopLevelOf(sys, b);
    if (!ta || !tb || ta == tb) {
        return false;
    }
    for (Window* s : sys.desktop->children) {
        if (s == ta) {
            return true;
        }
        if (s == tb) {
            return false;
        }
    }
    return false;
}

void SpoilSavedBits(System& sys, Window* w, const Rect& screenRect) {
    std::vector<Window*> showing;
    ForEachShowing(sys.desktop, showing);
    for (Window* s : showing) {
        if (s->saved && s->saved->valid && !InFamily(w, s) && !InFamily(s, w) &&
            !Above(sys, w, s) && !s->saved->rect.Intersect(screenRect).Empty()) {
            s->saved->valid = false;
        }
    }
}

void Expose(System& sys, const RegionSnapshot& before, const MovedPels* moved) {
    std::vector<Window*> showing;
    ForEachShowing(sys.desktop, showing);
    auto oldVis = [&](Window* w) -> const gpi::Region* {
        for (const auto& [bw, r] : before) {
            if (bw == w) {
                return &r;
            }
        }
        return nullptr;
    };

    // Windows that appeared save what they cover.
    std::vector<Window*> gone;
    for (const auto& [w, r] : before) {
        if (std::find(showing.begin(), showing.end(), w) == showing.end()) {
            gone.push_back(w);
        }
    }
    for (Window* w : showing) {
        if (!oldVis(w) && ((w->style & WS_SAVEBITS) || (w->cls && (w->cls->style & CS_SAVEBITS)))) {
            SaveBits(sys, w, showing);
        }
    }

    // Pels that moved with a window go along.
    std::vector<std::pair<Window*, gpi::Region>> exposed;
    exposed.reserve(showing.size());
    PixelView screen = sys.screen.Pixels();
    PixelBuffer movedCopy;
    Rect movedFrom;
    if (moved && moved->window) {
        gpi::Region all;
        for (Window* w : showing) {
            if (InFamily(w, moved->window)) {
                if (const gpi::Region* o = oldVis(w)) {
                    all.Union(*o);
                }
            }
        }
        movedFrom = all.Bounds().Intersect(screen.Bounds());
        if (!movedFrom.Empty()) {
            movedCopy = PixelBuffer(movedFrom.Width(), movedFrom.Height());
            CopyRect(screen, movedFrom, movedCopy.View(), {0, 0});
        }
    }
    for (Window* w : showing) {
        gpi::Region e = VisibleRegion(sys, w);
        const gpi::Region* o = oldVis(w);
        if (moved && moved->window && InFamily(w, moved->window) && o && !movedFrom.Empty()) {
            gpi::Region carried = *o;
            carried.Intersect(movedFrom);
            carried.Offset(moved->dx, moved->dy);
            carried.Intersect(e);
            carried.Intersect(screen.Bounds());
            PixelView src = movedCopy.View();
            for (const Rect& r : carried.Rects()) {
                const Rect from = r.Offset(-moved->dx - movedFrom.x0, -moved->dy - movedFrom.y0);
                CopyRect(src, from, screen, {r.x0, r.y0});
                sys.screen.MarkDirty(r);
            }
            e.Subtract(carried);
        } else if (o) {
            e.Subtract(*o);
        }
        if (!e.Empty()) {
            exposed.emplace_back(w, std::move(e));
        }
    }

    // Windows that went away give back what they saved, where it is still
    // true; the rest is painted.
    for (Window* g : gone) {
        if (!g->saved) {
            continue;
        }
        if (g->saved->valid && !g->saved->rect.Empty()) {
            const Rect sr = g->saved->rect;
            PixelView src = g->saved->pels.View();
            for (auto& [w, e] : exposed) {
                gpi::Region part = e;
                part.Intersect(sr);
                part.Subtract(g->saved->spoiled);
                for (const Rect& r : part.Rects()) {
                    CopyRect(src, r.Offset(-sr.x0, -sr.y0), screen, {r.x0, r.y0});
                    sys.screen.MarkDirty(r);
                }
                e.Subtract(part);
            }
        }
        g->saved.reset();
    }

    for (auto& [w, e] : exposed) {
        if (!e.Empty()) {
            AddUpdate(sys, w, e);
        }
    }
    // Update regions of windows that can no longer show that area shrink.
    for (Window* w : showing) {
        if (!w->update.Empty()) {
            gpi::Region vis = VisibleRegion(sys, w);
            const Point org = ScreenOrigin(w);
            vis.Offset(-org.x, -org.y);
            w->update.Intersect(vis);
            if (w->update.Empty() && w->queue) {
                w->queue->needPaint.erase(w->hwnd);
            }
        }
    }
    for (Window* g : gone) {
        g->update = gpi::Region();
        if (g->queue) {
            g->queue->needPaint.erase(g->hwnd);
        }
    }
}

} // namespace pm::win
