// Invalidation, WM_PAINT, and the presentation spaces of windows.
//
// A window device context draws straight into the screen framebuffer,
// clipped to the window's visible region as it is at the moment of each
// primitive, under the window-system lock; any thread may draw with it. A
// window of a CS_PARENTCLIP class draws with its parent's clipping. The
// presentation space of WinBeginPaint is clipped to the update region as well.
#include <algorithm>
#include <optional>

#include "platform/base/mutex.h"
#include "platform/gpi/surface.h"
#include "platform/win/drawbeneath.h"
#include "platform/win/internal.h"

namespace pm::win {

namespace {

class WindowSurface : public gpi::Surface {
  public:
    WindowSurface(System* sys, HWND hwnd) : sys_(sys), hwnd_(hwnd) {}

    AnyMutex* Lock() override { return Current() == sys_ ? &sys_->screen.Lock() : &orphan_; }

    bool Begin(gpi::DrawTarget& t) override {
        if (Current() != sys_) {
            return false;
        }
        // Everything below follows from the tree and the screen's size, and
        // every change of either moves the generation on (with the lock
        // held, as now): while it stands, the window, its regions and the
        // buffer are the ones found last time. Only a target with nothing
        // hidden beneath save-bits windows is kept, as that state needs no
        // End() and stays so until windows that save bits appear, which
        // moves the generation too.
        if (kept_ && keptGeneration_ == sys_->generation) {
            t = *kept_;
            return true;
        }
        kept_.reset();
        Window* w = FindWindow(*sys_, hwnd_);
        if (!w) {
            return false;
        }
        t.pixels = sys_->screen.Pixels();
        t.origin = ScreenOrigin(w);
        const bool parentClip = w->cls && (w->cls->style & CS_PARENTCLIP);
        t.clip = parentClip ? &ParentClipRegion(*sys_, w) : &VisibleRegion(*sys_, w);
        // What a transfer reads must be there to see.
        t.readClip = t.clip;
        t.clip = beneath_.Begin(*sys_, w, parentClip, t.clip);
        t.bitCount = 24;
        t.stamp = 0;
        if (t.clip == t.readClip) {
            // Stamps of one surface only ever grow, and are never 0.
            t.stamp = ++stamps_;
            kept_ = t;
            keptGeneration_ = sys_->generation;
        }
        return true;
    }

    void End(const Rect& touched) override {
        beneath_.End(*sys_, touched);
        sys_->screen.MarkDirty(touched);
    }

    Point DeviceSize() override {
        if (Current() != sys_) {
            return {};
        }
        auto lock = LockSystem(*sys_);
        Window* w = FindWindow(*sys_, hwnd_);
        return w ? Point{w->cx, w->cy} : Point{};
    }

  private:
    System* sys_;
    HWND hwnd_;
    Mutex<LockRank::OrphanSurface> orphan_;
    DrawBeneath beneath_; // used with the lock held
    // With the lock held: the last target while the generation stands.
    std::optional<gpi::DrawTarget> kept_;
    std::uint64_t keptGeneration_ = 0;
    std::uint64_t stamps_ = 0;
};

// Records a presentation space handed out for hwnd on its window; false
// when the window is gone.
bool Keep(HWND hwnd, const CachedPS& ps) {
    return WithWindow(hwnd, false, [&](System&, Window& w) {
        std::erase_if(w.cachedPS, [&](const CachedPS& c) { return c.hps == ps.hps; });
        w.cachedPS.push_back(ps);
        return true;
    });
}

// Takes back the record of hps when it was handed out by WinBeginPaint
// (fromBeginPaint) or by WinGetPS, from its window or, when the window has
// been destroyed since, from the system.
std::optional<CachedPS> TakeBack(HPS hps, bool fromBeginPaint) {
    System* sys = Current();
    if (!sys || !hps) {
        return std::nullopt;
    }
    auto lock = LockSystem(*sys);
    const auto take = [&](std::vector<CachedPS>& list) -> std::optional<CachedPS> {
        auto it =
            std::find_if(list.begin(), list.end(), [&](const CachedPS& c) { return c.hps == hps; });
        if (it == list.end() || it->fromBeginPaint != fromBeginPaint) {
            return std::nullopt;
        }
        const CachedPS c = *it;
        list.erase(it);
        return c;
    };
    for (auto& [h, w] : sys->windows) {
        if (auto c = take(w->cachedPS)) {
            return c;
        }
    }
    return take(sys->orphanedPS);
}

HPS MakeCachedPS(System* sys, HWND hwnd, bool fromBeginPaint) {
    HDC hdc = gpi::CreateSurfaceDC(std::make_shared<WindowSurface>(sys, hwnd));
    if (!hdc) {
        return 0;
    }
    SIZEL size{0, 0};
    HPS hps = GpiCreatePS(0, hdc, &size, PU_PELS | GPIT_MICRO | GPIA_ASSOC);
    if (!hps || !Keep(hwnd, CachedPS{hps, hdc, fromBeginPaint})) {
        if (hps) {
            GpiDestroyPS(hps);
        }
        DevCloseDC(hdc);
        return 0;
    }
    return hps;
}

void InvalidateTree(System& sys, Window* w, const gpi::Region& screen, bool children) {
    AddUpdate(sys, w, screen);
    if (children) {
        for (Window* c : w->children) {
            InvalidateTree(sys, c, screen, true);
        }
    }
}

// Paints w and then its children, on the calling thread, which owns them.
void PaintNow(HWND hwnd) {
    const std::vector<HWND> order = WithWindow(hwnd, std::vector<HWND>(), [](System&, Window& w) {
        std::vector<Window*> all{&w};
        for (std::size_t i = 0; i < all.size(); ++i) {
            for (Window* c : all[i]->children) {
                all.push_back(c);
            }
        }
        std::vector<HWND> order;
        for (Window* a : all) {
            if (!a->update.Empty()) {
                order.push_back(a->hwnd);
            }
        }
        return order;
    });
    for (HWND h : order) {
        if (WithWindow(h, false, [](System&, Window& w) { return !w.update.Empty(); })) {
            QMSG m{h, WM_PAINT, nullptr, nullptr, 0, {}};
            WinDispatchMsg(0, &m);
        }
    }
}

} // namespace

} // namespace pm::win

using namespace pm;
using namespace pm::win;

BOOL WinInvalidateRect(HWND hwnd, PRECTL prcl, BOOL fIncludeChildren) {
    return WithWindow(hwnd ? hwnd : HWND_DESKTOP, FALSE, [&](System& sys, Window& w) {
        const Point o = ScreenOrigin(&w);
        Rect r = prcl ? Rect{prcl->xLeft, prcl->yBottom, prcl->xRight, prcl->yTop}
                      : Rect{0, 0, w.cx, w.cy};
        r = r.Offset(o.x, o.y);
        if (r.Empty()) {
            return TRUE;
        }
        // Only what is invalidated spoils the save-bits above it: without the
        // children, a frame that redraws its border on deactivation leaves the
        // client's pels beneath a dialog as they were.
        gpi::Region spoiled(r);
        if (!fIncludeChildren) {
            for (Window* c : w.children) {
                if (c->style & WS_VISIBLE) {
                    spoiled.Subtract(ScreenRect(c));
                }
            }
        }
        for (const Rect& part : spoiled.Rects()) {
            SpoilSavedBits(sys, &w, part);
        }
        InvalidateTree(sys, &w, gpi::Region(r), fIncludeChildren);
        return TRUE;
    });
}

BOOL WinValidateRect(HWND hwnd, PRECTL prcl, BOOL fIncludeChildren) {
    return WithWindow(hwnd, FALSE, [&](System& sys, Window& w) {
        std::vector<Window*> all{&w};
        for (std::size_t i = 0; fIncludeChildren && i < all.size(); ++i) {
            for (Window* c : all[i]->children) {
                all.push_back(c);
            }
        }
        const Point o = ScreenOrigin(&w);
        for (Window* a : all) {
            if (!prcl) {
                a->update = gpi::Region();
            } else {
                const Point ao = ScreenOrigin(a);
                Rect r{prcl->xLeft, prcl->yBottom, prcl->xRight, prcl->yTop};
                a->update.Subtract(r.Offset(o.x - ao.x, o.y - ao.y));
            }
            if (a->update.Empty() && a->queue) {
                a->queue->needPaint.erase(a->hwnd);
            }
        }
        sys.idleCv.notify_all();
        return TRUE;
    });
}

BOOL WinQueryUpdateRect(HWND hwnd, PRECTL prcl) {
    return WithWindow(hwnd, FALSE, [&](System&, Window& w) {
        const Rect b = w.update.Bounds();
        if (prcl) {
            *prcl = RECTL{b.x0, b.y0, b.x1, b.y1};
        }
        return w.update.Empty() ? FALSE : TRUE;
    });
}

HPS WinBeginPaint(HWND hwnd, HPS hps, PRECTL prclPaint) {
    System* sys = Current();
    if (!sys) {
        return 0;
    }
    gpi::Region clip;
    const bool found = WithWindow(hwnd, false, [&](System& sys, Window& w) {
        clip = std::move(w.update);
        w.update = gpi::Region();
        if (w.queue) {
            w.queue->needPaint.erase(hwnd);
        }
        sys.idleCv.notify_all();
        return true;
    });
    if (!found) {
        return 0;
    }
    if (prclPaint) {
        const Rect b = clip.Bounds();
        *prclPaint = clip.Empty() ? RECTL{0, 0, 0, 0} : RECTL{b.x0, b.y0, b.x1, b.y1};
    }
    if (hps) {
        gpi::SetClipRegion(hps, &clip);
        Keep(hwnd, CachedPS{hps, 0, true});
        return hps;
    }
    hps = MakeCachedPS(sys, hwnd, true);
    if (hps) {
        gpi::SetClipRegion(hps, &clip);
    }
    return hps;
}

BOOL WinEndPaint(HPS hps) {
    const std::optional<CachedPS> c = TakeBack(hps, true);
    if (!c) {
        return FALSE;
    }
    if (!c->hdc) {
        gpi::SetClipRegion(hps, nullptr);
        return TRUE;
    }
    GpiDestroyPS(hps);
    DevCloseDC(c->hdc);
    return TRUE;
}

BOOL WinUpdateWindow(HWND hwnd) {
    if (!WinIsWindow(0, hwnd)) {
        return FALSE;
    }
    RunOnOwner(hwnd, [hwnd] {
        PaintNow(hwnd);
        return MRESULT(nullptr);
    });
    return TRUE;
}

HDC WinOpenWindowDC(HWND hwnd) {
    System* sys = Current();
    if (!sys || !WinIsWindow(0, hwnd)) {
        return 0;
    }
    return gpi::CreateSurfaceDC(std::make_shared<WindowSurface>(sys, hwnd));
}

HPS WinGetPS(HWND hwnd) {
    System* sys = Current();
    if (!sys || !WinIsWindow(0, hwnd)) {
        return 0;
    }
    return MakeCachedPS(sys, hwnd, false);
}

BOOL WinReleasePS(HPS hps) {
    const std::optional<CachedPS> c = TakeBack(hps, false);
    if (!c) {
        return FALSE;
    }
    GpiDestroyPS(hps);
    DevCloseDC(c->hdc);
    return TRUE;
}
