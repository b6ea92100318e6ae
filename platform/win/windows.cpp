// Window classes, creation and destruction, window words and texts.
#include <algorithm>
#include <cstring>
#include <unistd.h>

#include "platform/kernel/dos.h"
#include "platform/win/frame.h"
#include "platform/win/internal.h"
#include "platform/win/toplevel.h"

namespace pm::win {

namespace {

// Adds the windows of w's subtree that `order` does not hold yet, parents
// first (the order their WM_DESTROY is sent in), and marks them as on their
// way out. Lock held.
void CollectSubtree(Window* w, std::vector<HWND>& order) {
    // The search makes repeated calls harmless: WinDestroyWindow runs this again after each round
    // of messages, and handles already held keep their place in the order. Only newcomers are
    // appended and marked.
    if (std::find(order.begin(), order.end(), w->hwnd) == order.end()) {
        w->dying = true;
        order.push_back(w->hwnd);
    }
    // The descent goes on beneath windows that are already listed, because a new child may hang
    // under an old one.
    for (Window* c : w->children) {
        CollectSubtree(c, order);
    }
}

} // namespace

// Takes w out of its parent's list and clears the link; without a parent it does nothing. The
// children of w stay attached to it, so a whole subtree moves or goes in one step. Callers here
// hold the lock.
void Unlink(Window* w) {
    if (w->parent) {
        auto& sib = w->parent->children;
        sib.erase(std::remove(sib.begin(), sib.end(), w), sib.end());
        w->parent = nullptr;
    }
}

// The children list runs from top to bottom: its front is what QW_TOP returns. With children A, B,
// C, a call with B as `behind` gives A, B, w, C. The function does not remove w from an earlier
// parent, so a linked window needs Unlink first, as in WinSetParent.
void LinkAt(Window* w, Window* parent, HWND behind) {
    w->parent = parent;
    auto& sib = parent->children;
    if (behind == HWND_BOTTOM) {
        sib.push_back(w);
        return;
    }
    if (behind != HWND_TOP && behind != 0) {
        auto it =
            std::find_if(sib.begin(), sib.end(), [&](Window* s) { return s->hwnd == behind; });
        if (it != sib.end()) {
            sib.insert(it + 1, w);
            return;
        }
    }
    // HWND_TOP and 0 end here, and so does a `behind` that is not a child of this parent: the
    // window goes on top rather than the call failing.
    sib.insert(sib.begin(), w);
}

} // namespace pm::win

using namespace pm;
using namespace pm::win;

// Names, procedure and style are stored in a new WindowClass instead of changing a registered one.
// Windows made earlier keep the object they share, along with their own copy of the procedure.
// Window data may take up to 1024 bytes; 1025 is refused.
BOOL WinRegisterClass(HAB hab, PCSZ pszClassName, PFNWP pfnWndProc, ULONG flStyle,
                      ULONG cbWindowData) {
    (void)hab;
    System* sys = Current();
    if (!sys || !pszClassName || !*pszClassName || !pfnWndProc || cbWindowData > 1024) {
        return FALSE;
    }
    auto lock = LockSystem(*sys);
    auto cls = std::make_shared<WindowClass>();
    cls->name = pszClassName;
    cls->proc = pfnWndProc;
    cls->style = flStyle;
    cls->cbData = cbWindowData;
    // Registering a class again replaces it for windows made from now on.
    sys->classes[cls->name] = cls;
    return TRUE;
}

HWND WinCreateWindow(HWND hwndParent, PCSZ pszClass, PCSZ pszName, ULONG flStyle, LONG x, LONG y,
                     LONG cx, LONG cy, HWND hwndOwner, HWND hwndInsertBehind, ULONG id,
                     PVOID pCtlData, PVOID pPresParams) {
    System* sys = Current();
    if (!sys || !pszClass) {
        return 0;
    }
    EnsureStandardClasses();
    HWND hwnd = 0;
    bool closeAtOnce = false;
    {
        // The lock covers only the lookup, the set-up and the linking. It ends with this block,
        // before WM_CREATE is sent, since a window procedure may call back into functions that
        // take the lock.
        auto lock = LockSystem(*sys);
        Window* parent = FindWindow(*sys, hwndParent);
        auto it = sys->classes.find(pszClass);
        Queue* q = CurrentQueue(*sys);
        if (!parent || it == sys->classes.end()) {
            return 0;
        }
        // A window on its way out owns nothing new: the window is made
        // without an owner. A child made under it goes with it.
        Window* owner = hwndOwner ? FindWindow(*sys, hwndOwner) : nullptr;
        auto w = std::make_shared<Window>();
        w->hwnd = hwnd = sys->nextHwnd++;
        w->cls = it->second;
        w->proc = it->second->proc;
        // The window is shown after WM_CREATE, when the caller asked for it.
        w->style = flStyle & ~WS_VISIBLE;
        w->id = id;
        w->text = pszName ? pszName : "";
        w->owner = owner && owner->dying ? 0 : hwndOwner;
        // A child of a dying parent starts out dying, so a WinDestroyWindow on it returns at once
        // and leaves its removal to the destruction already under way, whose next CollectSubtree
        // finds it.
        w->dying = parent->dying;
        w->x = x;
        w->y = y;
        w->cx = std::max<LONG>(cx, 0);
        w->cy = std::max<LONG>(cy, 0);
        // The zero-filled bytes belong to this window alone. Their number is the bound against
        // which the ULONG and USHORT functions check an index.
        w->data.assign(it->second->cbData, 0);
        w->queue = q;
        w->tid = DosQueryThreadId();
        // The map holds a shared pointer to the window, while parent and children refer to each
        // other by raw pointers. A window must therefore be unlinked before its entry is erased.
        sys->windows[hwnd] = w;
        LinkAt(w.get(), parent, hwndInsertBehind);
        Touch(*sys);
        closeAtOnce = sys->closeNewFrames && parent == sys->desktop && w->cls->name == WC_FRAME;
    }
    // The fields are filled by position, in the reverse of the parameter order, so cy comes before
    // cx and y before x. The procedure sees the caller's values: the style still has WS_VISIBLE
    // and a negative size is not raised to 0 here.
    CREATESTRUCT cs{pPresParams, pCtlData, id,      hwndInsertBehind, hwndOwner, cy,        cx,
                    y,           x,        flStyle, pszName,          pszClass,  hwndParent};
    // A non-null answer to WM_CREATE refuses the creation. The window is already in the tree by
    // then, so it has to go through the full destruction.
    if (WinSendMsg(hwnd, WM_CREATE, pCtlData, &cs) != nullptr) {
        WinDestroyWindow(hwnd);
        return 0;
    }
    // The procedure may have destroyed the window during WM_CREATE and still returned null, so the
    // handle is looked up again before it is used.
    if (!WinIsWindow(0, hwnd)) {
        return 0;
    }
    NotifyTopLevel(hwnd);
    if (flStyle & WS_VISIBLE) {
        WinShowWindow(hwnd, TRUE);
    }
    // Decided under the lock but acted on last. The message is posted, not sent, so creation
    // finishes before the queue's owner retrieves it.
    if (closeAtOnce) {
        WinPostMsg(hwnd, WM_CLOSE, nullptr, nullptr);
    }
    return hwnd;
}

BOOL WinDestroyWindow(HWND hwnd) {
    System* sys = Current();
    if (!sys || hwnd == HWND_DESKTOP || hwnd == HWND_OBJECT) {
        return FALSE;
    }
    std::vector<HWND> order;
    // -1: no such window; 0: already on its way out, with the destruction
    // that took it.
    const int found = WithWindow(hwnd, -1, [&](System&, Window& w) {
        if (w.dying) {
            return 0;
        }
        CollectSubtree(&w, order);
        return 1;
    });
    if (found <= 0) {
        return found == 0 ? TRUE : FALSE;
    }
    // Hide first so that what lay beneath is repainted (or restored from the
    // saved bits) while the windows still exist.
    WinShowWindow(hwnd, FALSE);
    // A procedure may make children while it handles WM_DESTROY; they get
    // theirs too and go with the rest, so no window outlives its parent.
    auto lock = LockSystem(*sys);
    for (std::size_t sent = 0;;) {
        Window* w = FindWindow(*sys, hwnd);
        if (!w) {
            return TRUE;
        }
        CollectSubtree(w, order);
        if (sent == order.size()) {
            break;
        }
        lock.unlock();
        while (sent < order.size()) {
            WinSendMsg(order[sent++], WM_DESTROY, nullptr, nullptr);
        }
        lock.lock();
    }
    Window* w = FindWindow(*sys, hwnd);
    Unlink(w);
    for (HWND h : order) {
        auto it = sys->windows.find(h);
        if (it == sys->windows.end()) {
            continue;
        }
        Window* d = it->second.get();
        d->destroyed = true;
        // What was handed out for it can still be given back.
        sys->orphanedPS.insert(sys->orphanedPS.end(), d->cachedPS.begin(), d->cachedPS.end());
        if (d->queue) {
            d->queue->needPaint.erase(h);
            auto& t = d->queue->timers;
            t.erase(
                std::remove_if(t.begin(), t.end(), [&](const Timer& tm) { return tm.hwnd == h; }),
                t.end());
        }
        if (sys->active == h) {
            sys->active = 0;
        }
        if (sys->focus == h) {
            sys->focus = 0;
        }
        if (sys->capture == h) {
            sys->capture = 0;
        }
        // Messages posted to a destroyed window are dropped when retrieved.
        sys->windows.erase(it);
    }
    Touch(*sys);
    sys->idleCv.notify_all();
    lock.unlock();
    NotifyTopLevel(hwnd);
    return TRUE;
}

// Changes the procedure of this one window and leaves its class alone. The old procedure is
// returned so that the caller can pass messages on to it or put it back; null means that nothing
// was changed.
PFNWP WinSubclassWindow(HWND hwnd, PFNWP pfnwp) {
    if (!pfnwp) {
        return nullptr;
    }
    return WithWindow(hwnd, PFNWP(nullptr), [&](System&, Window& w) {
        PFNWP old = w.proc;
        w.proc = pfnwp;
        return old;
    });
}

BOOL WinIsWindow(HAB hab, HWND hwnd) {
    (void)hab;
    return WithWindow(hwnd, FALSE, [](System&, Window&) { return TRUE; });
}

BOOL WinQueryWindowProcess(HWND hwnd, PID* ppid, TID* ptid) {
    // Foreign windows are tried first. They have a process id but no thread id here, so 0 is
    // given. Either output pointer may be null.
    if (const auto f = FindForeign(hwnd)) {
        if (ppid) {
            *ppid = f->pid;
        }
        if (ptid) {
            *ptid = 0;
        }
        return TRUE;
    }
    return WithWindow(hwnd, FALSE, [&](System&, Window& w) {
        if (ppid) {
            *ppid = static_cast<PID>(getpid());
        }
        if (ptid) {
            *ptid = w.tid;
        }
        return TRUE;
    });
}

HWND WinQueryWindow(HWND hwnd, LONG lCode, BOOL fLock) {
    return WithWindow(hwnd, HWND(0), [&](System&, Window& w) -> HWND {
        Window* r = nullptr;
        switch (lCode) {
            case QW_PARENT:
                r = w.parent;
                break;
            case QW_OWNER:
                return w.owner;
            case QW_FRAMEOWNER:
                return w.owner;
            case QW_TOP:
                r = w.children.empty() ? nullptr : w.children.front();
                break;
            case QW_BOTTOM:
                r = w.children.empty() ? nullptr : w.children.back();
                break;
            case QW_NEXT:
            case QW_PREV:
                if (w.parent) {
                    auto& sib = w.parent->children;
                    auto it = std::find(sib.begin(), sib.end(), &w);
                    if (lCode == QW_NEXT && it + 1 < sib.end()) {
                        r = *(it + 1);
                    } else if (lCode == QW_PREV && it != sib.begin()) {
                        r = *(it - 1);
                    }
                }
                break;
            default:
                return 0;
        }
        if (r && fLock) {
            ++r->locks;
        }
        return r ? r->hwnd : 0;
    });
}

BOOL WinSetParent(HWND hwnd, HWND hwndNewParent, BOOL fRedraw) {
    (void)fRedraw;
    System* sys = Current();
    if (!sys) {
        return FALSE;
    }
    auto lock = LockSystem(*sys);
    Window* w = FindWindow(*sys, hwnd);
    Window* p = FindWindow(*sys, hwndNewParent);
    if (!w || !p || w == sys->desktop || w == p) {
        return FALSE;
    }
    // A window on its way out stays where it is and takes in no other.
    if (w->dying || p->dying) {
        return FALSE;
    }
    // Walks from the new parent up to the root. With A above B above C, moving A under C visits C,
    // B and then A, and is refused; otherwise the three would form a ring cut off from the
    // desktop, and loops up the parents would not end.
    for (Window* a = p; a; a = a->parent) {
        if (a == w) {
            return FALSE; // would make a cycle
        }
    }
    // A window that already has this parent keeps its place among its siblings instead of coming
    // to the top.
    if (w->parent == p) {
        return TRUE;
    }
    // Must be taken before the tree changes, since Expose is given it afterwards as the earlier
    // state.
    const RegionSnapshot before = SnapshotVisible(*sys);
    Unlink(w);
    LinkAt(w, p, HWND_TOP);
    Touch(*sys);
    Expose(*sys, before, nullptr);
    lock.unlock();
    NotifyTopLevel(hwnd);
    return TRUE;
}

BOOL WinSetOwner(HWND hwnd, HWND hwndNewOwner) {
    return WithWindow(hwnd, FALSE, [&](System& sys, Window& w) {
        const Window* owner = hwndNewOwner ? FindWindow(sys, hwndNewOwner) : nullptr;
        // A handle of 0 clears the owner; another one must name a window that exists and is not
        // being destroyed.
        if (hwndNewOwner && (!owner || owner->dying)) {
            return FALSE;
        }
        w.owner = hwndNewOwner;
        return TRUE;
    });
}

HWND WinWindowFromID(HWND hwndParent, ULONG id) {
    return WithWindow(hwndParent, HWND(0), [&](System&, Window& p) {
        // Looks at direct children only, from the top down, so the topmost wins when two share an
        // id.
        for (Window* c : p.children) {
            if (c->id == id) {
                return c->hwnd;
            }
        }
        return HWND(0);
    });
}

BOOL WinIsChild(HWND hwnd, HWND hwndParent) {
    return WithWindow(hwnd, FALSE, [&](System& sys, Window& w) {
        const Window* p = FindWindow(sys, hwndParent);
        for (const Window* a = &w; a && p; a = a->parent) {
            if (a == p) {
                return TRUE;
            }
        }
        return FALSE;
    });
}

ULONG WinQueryWindowULong(HWND hwnd, LONG index) {
    return WithWindow(hwnd, ULONG(0), [&](System&, Window& w) -> ULONG {
        if (index == QWL_STYLE) {
            return w.style;
        }
        if (index == QWS_ID) {
            return w.id;
        }
        ULONG v = 0;
        // With 8 bytes of data, index 4 reads bytes 4 to 7, while index 5 would need 9 and yields
        // 0. The sign is tested first because -4, cast to an unsigned size and increased by 4,
        // wraps to 0 and would pass the bound. A result of 0 can thus be a stored value or a
        // refused index.
        if (index >= 0 && static_cast<std::size_t>(index) + 4 <= w.data.size()) {
            std::memcpy(&v, w.data.data() + index, 4);
        }
        return v;
    });
}

BOOL WinSetWindowULong(HWND hwnd, LONG index, ULONG ul) {
    return WithWindow(hwnd, FALSE, [&](System& sys, Window& w) -> BOOL {
        if (index == QWL_STYLE) {
            // Replaces the whole style word, so a caller who wants to change one bit has to read
            // the style first. No message is sent from here, unlike in WinEnableWindow.
            w.style = ul;
            Touch(sys);
            return TRUE;
        }
        if (index < 0 || static_cast<std::size_t>(index) + 4 > w.data.size()) {
            return FALSE;
        }
        std::memcpy(w.data.data() + index, &ul, 4);
        return TRUE;
    });
}

USHORT WinQueryWindowUShort(HWND hwnd, LONG index) {
    return WithWindow(hwnd, USHORT(0), [&](System&, Window& w) -> USHORT {
        if (index == QWS_ID) {
            // Only the low 16 bits are returned: an id of 0x12345 comes back as 0x2345.
            return static_cast<USHORT>(w.id);
        }
        USHORT v = 0;
        if (index >= 0 && static_cast<std::size_t>(index) + 2 <= w.data.size()) {
            std::memcpy(&v, w.data.data() + index, 2);
        }
        return v;
    });
}

BOOL WinSetWindowUShort(HWND hwnd, LONG index, USHORT us) {
    return WithWindow(hwnd, FALSE, [&](System&, Window& w) -> BOOL {
        if (index == QWS_ID) {
            w.id = us;
            return TRUE;
        }
        if (index < 0 || static_cast<std::size_t>(index) + 2 > w.data.size()) {
            return FALSE;
        }
        std::memcpy(w.data.data() + index, &us, 2);
        return TRUE;
    });
}

BOOL WinSetWindowText(HWND hwnd, PCSZ pszText) {
    const bool found = WithWindow(hwnd, false, [&](System& sys, Window& w) {
        w.text = pszText ? pszText : "";
        NoteActiveLook(sys);
        return true;
    });
    if (!found) {
        return FALSE;
    }
    NotifyTopLevel(hwnd);
    // The window (a control, a frame's title) shows its text; let it know.
    WinSendMsg(hwnd, WM_SETWINDOWPARAMS, nullptr, nullptr);
    return TRUE;
}

LONG WinQueryWindowText(HWND hwnd, LONG cchBufferMax, PCH pchBuffer) {
    if (!pchBuffer || cchBufferMax <= 0) {
        return 0;
    }
    // Ends the buffer before the lookup, so the caller finds an empty string even when the window
    // does not exist.
    pchBuffer[0] = 0;
    const auto copy = [&](const std::string& text) {
        // One place is kept for the closing zero. The text "Notes" with a buffer of 4 gives "Not"
        // and a result of 3, so the zero is not counted.
        const LONG n = std::min<LONG>(static_cast<LONG>(text.size()), cchBufferMax - 1);
        std::memcpy(pchBuffer, text.data(), static_cast<std::size_t>(n));
        pchBuffer[n] = 0;
        return n;
    };
    if (const auto f = FindForeign(hwnd)) {
        return copy(f->title);
    }
    return WithWindow(hwnd, LONG(0), [&](System&, Window& w) { return copy(w.text); });
}

LONG WinQueryWindowTextLength(HWND hwnd) {
    if (const auto f = FindForeign(hwnd)) {
        return static_cast<LONG>(f->title.size());
    }
    return WithWindow(hwnd, LONG(0),
                      [](System&, Window& w) { return static_cast<LONG>(w.text.size()); });
}

BOOL WinEnableWindow(HWND hwnd, BOOL fEnable) {
    bool changed = false;
    bool loseFocus = false;
    const bool found = WithWindow(hwnd, false, [&](System& sys, Window& w) {
        const ULONG style = fEnable ? (w.style & ~WS_DISABLED) : (w.style | WS_DISABLED);
        changed = style != w.style;
        w.style = style;
        loseFocus = !fEnable && sys.focus && WinIsChildLocked(sys, sys.focus, &w);
        return true;
    });
    if (!found) {
        return FALSE;
    }
    if (loseFocus) {
        WinSetFocus(HWND_DESKTOP, 0); // a disabled window cannot keep the focus
    }
    if (changed) {
        WinSendMsg(hwnd, WM_ENABLE, MPFROMSHORT(fEnable ? TRUE : FALSE), nullptr);
    }
    return TRUE;
}

BOOL WinIsWindowEnabled(HWND hwnd) {
    return WithWindow(hwnd, FALSE,
                      [](System&, Window& w) { return (w.style & WS_DISABLED) ? FALSE : TRUE; });
}

BOOL WinIsWindowVisible(HWND hwnd) {
    return WithWindow(hwnd, FALSE, [](System&, Window& w) { return IsShowing(&w) ? TRUE : FALSE; });
}
