/*
 * Lets a primitive draw under save-bits windows and then hides the result. Begin copies the hidden
 * pels off the screen and widens the clip by them; End puts back those the primitive touched and
 * marks them spoiled in the windows above. Spoiled areas are left out of the next Begin. The
 * screen lock must be held from Begin through End, or the stray pels could be seen.
 */
#include "platform/win/drawbeneath.h"

#include <algorithm>
#include <cstring>

#include "platform/win/internal.h"

namespace pm::win {

namespace {

bool InFamily(const Window* w, const Window* head) {
    for (; w; w = w->parent) {
        if (w == head) {
            return true;
        }
    }
    return false;
}

// Partly spoiled bits still count; Begin subtracts the spoiled part itself.
bool Saves(const Window* s) {
    return s->saved && s->saved->valid && !s->saved->rect.Empty();
}

// The top-level windows above w's own that hold saved pels, top first.
std::vector<Window*> SaversAbove(System& sys, Window* w) {
    std::vector<Window*> out;
    Window* top = TopLevelOf(sys, w);
    if (!top) {
        return out;
    }
    for (Window* s : sys.desktop->children) {
        if (s == top) {
            break;
        }
        if ((s->style & WS_VISIBLE) && Saves(s) && !InFamily(w, s)) {
            out.push_back(s);
        }
    }
    return out;
}

// What w could show were the savers not there: what it shows now, with its
// parent's clipping for a CS_PARENTCLIP window.
gpi::Region Reach(Window* w, bool parentClip, const std::vector<Window*>& savers) {
    Window* base = parentClip && w->parent ? w->parent : w;
    gpi::Region r(ScreenRect(base));
    // At each level, children run top first, so the siblings before a are those covering it.
    // Savers are not subtracted, which keeps the area beneath them in the region.
    for (Window* a = base; a->parent; a = a->parent) {
        r.Intersect(ScreenRect(a->parent));
        for (Window* s : a->parent->children) {
            if (s == a) {
                break;
            }
            if ((s->style & WS_VISIBLE) &&
                std::find(savers.begin(), savers.end(), s) == savers.end()) {
                r.Subtract(ScreenRect(s));
            }
        }
    }
    if (base == w) {
        for (Window* c : w->children) {
            if (c->style & WS_VISIBLE) {
                r.Subtract(ScreenRect(c));
            }
        }
    }
    return r;
}

// r is in screen coordinates, and each origin is the screen point of that view's first pel: with
// an origin x of 100, x = 110 is column 10. A pel takes 4 bytes.
void Copy(const PixelView& from, const Rect& r, Point fromOrg, const PixelView& to, Point toOrg) {
    for (int y = r.y0; y < r.y1; ++y) {
        std::memcpy(to.Row(y - toOrg.y) + (r.x0 - toOrg.x),
                    from.Row(y - fromOrg.y) + (r.x0 - fromOrg.x),
                    static_cast<std::size_t>(r.Width()) * 4);
    }
}

} // namespace

const gpi::Region* DrawBeneath::Begin(System& sys, Window* w, bool parentClip,
                                      const gpi::Region* clip) {
    hidden_.Clear();
    const std::vector<Window*> savers = SaversAbove(sys, w);
    if (savers.empty()) {
        return clip;
    }
    gpi::Region reach = Reach(w, parentClip, savers);
    PixelView screen = sys.screen.Pixels();
    reach.Intersect(screen.Bounds());
    for (Window* s : savers) {
        gpi::Region part(s->saved->rect);
        part.Subtract(s->saved->spoiled);
        part.Intersect(reach);
        hidden_.Union(part);
    }
    // Pels already in the clip are drawn for good, so they must not be put back by End.
    if (clip) {
        hidden_.Subtract(*clip);
    }
    if (hidden_.Empty()) {
        return clip;
    }
    hwnd_ = w->hwnd;
    keptAt_ = hidden_.Bounds();
    kept_ = PixelBuffer(keptAt_.Width(), keptAt_.Height());
    for (const Rect& r : hidden_.Rects()) {
        Copy(screen, r, {0, 0}, kept_.View(), {keptAt_.x0, keptAt_.y0});
    }
    clip_ = hidden_;
    if (clip) {
        clip_.Union(*clip);
    } else {
        // A null clip stands for the whole screen here.
        clip_.Union(screen.Bounds());
    }
    return &clip_;
}

void DrawBeneath::End(System& sys, const Rect& touched) {
    if (hidden_.Empty()) {
        return;
    }
    // Emptying hidden_ first makes a second End without a new Begin do nothing.
    gpi::Region drawn = hidden_;
    hidden_.Clear();
    drawn.Intersect(touched);
    if (drawn.Empty()) {
        return;
    }
    PixelView screen = sys.screen.Pixels();
    for (const Rect& r : drawn.Rects()) {
        Copy(kept_.View(), r, {keptAt_.x0, keptAt_.y0}, screen, {0, 0});
    }
    // The pels are back by now, so the screen is right even if the window is gone.
    Window* w = FindWindow(sys, hwnd_);
    if (!w) {
        return;
    }
    // Where savers overlap, each one's copy is spoiled.
    for (Window* s : SaversAbove(sys, w)) {
        gpi::Region part = drawn;
        part.Intersect(s->saved->rect);
        s->saved->spoiled.Union(part);
    }
}

} // namespace pm::win
