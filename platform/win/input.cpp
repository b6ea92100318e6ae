// Input: the system input queue is taken apart one event at a time by
// whichever thread asks for messages first. A pointer event goes to the
// capture window, or to the window that hit testing picks; a key goes to the
// menu while menu mode runs, otherwise to the focus window (or the active
// window when nothing has the focus).
//
// Hit testing sends WM_HITTEST from the top-level window under the pointer
// down to the deepest child under it: HT_TRANSPARENT passes the point to the
// window beneath at the same level (or, when no sibling takes it, to the
// parent); HT_ERROR and HT_DISCARD drop the event; anything else takes it.
//
// A turn of the mouse wheel goes, as WM_MOUSEWHEEL, where a press at the
// pointer would go; a window that does not want it passes it to its parent
// (WinDefWindowProc).
//
// Double clicks are decided here from the events' times: a press of the same
// button on the same window (or on any, while the pointer is captured) within SV_DBLCLKTIME
// milliseconds and SV_CXDBLCLK / SV_CYDBLCLK pels of the previous press (which was not itself a
// double click) arrives as WM_BUTTONnDBLCLK instead of WM_BUTTONnDOWN.
//
// The key state that WinGetKeyState reports while a pointer event is hit
// tested is the state before that event; the event's own button counts from
// the moment its message is queued.
//
// A press that lands on the desktop window itself (no window took it, and
// nothing holds the capture) is also told to the host driver
// (unusedpress.h), which may pass it on to the real desktop.
//
// Our choice: a button's release goes to the window its press went to (when
// nothing has the capture), without hit testing again, so that a click a
// window let through (HT_TRANSPARENT while no button was down) reaches the
// window beneath as a whole, rather than its release coming back to the
// window that, with the button now down, would take it.
#include <cstdlib>
#include <utility>

#include "platform/win/frame.h"
#include "platform/win/fullscreen.h"
#include "platform/win/internal.h"
#include "platform/win/switchlist.h"
#include "platform/win/toplevel.h"
#include "platform/win/unusedpress.h"

namespace pm::win {

void ResizeScreen(System& sys, Lock& lock, int width, int height); // sysvalues.cpp

namespace {

struct Hit {
    HWND hwnd = 0;
    LONG code = HT_NORMAL;
};

// Hit testing among the children of `parent` at screen point p; lock NOT held.
Hit HitChildren(System& sys, HWND parent, Point p) {
    std::vector<std::pair<HWND, Point>> under;
    {
        auto lock = LockSystem(sys);
        Window* w = FindWindow(sys, parent);
        if (!w) {
            return {};
        }
        for (Window* c : w->children) {
            if ((c->style & WS_VISIBLE) && ScreenRect(c).Contains(p)) {
                const Point o = ScreenOrigin(c);
                under.emplace_back(c->hwnd, Point{p.x - o.x, p.y - o.y});
            }
        }
    }
    for (const auto& [h, local] : under) {
        const LONG code = static_cast<LONG>(LONGFROMMR(SendTo(
            h, WM_HITTEST, MPFROM2SHORT(static_cast<USHORT>(local.x), static_cast<USHORT>(local.y)),
            nullptr)));
        if (code == HT_TRANSPARENT) {
            continue;
        }
        if (code == HT_ERROR || code == HT_DISCARD) {
            return {h, code};
        }
        Hit deeper = HitChildren(sys, h, p);
        return deeper.hwnd ? deeper : Hit{h, code};
    }
    return {};
}

USHORT ShiftFlags(System& sys) {
    USHORT fs = 0;
    if (sys.keyDown[VK_SHIFT]) {
        fs |= KC_SHIFT;
    }
    if (sys.keyDown[VK_CTRL]) {
        fs |= KC_CTRL;
    }
    if (sys.keyDown[VK_ALT]) {
        fs |= KC_ALT;
    }
    return fs;
}

void Deliver(Window* w, const QMSG& m) {
    if (!w->queue) {
        return;
    }
    auto& in = w->queue->input;
    if (m.msg == WM_MOUSEMOVE && !in.empty() && in.back().msg == WM_MOUSEMOVE &&
        in.back().hwnd == m.hwnd) {
        in.back() = m; // moves are coalesced
    } else {
        in.push_back(m);
    }
    WakeQueue(w->queue);
}

void RouteMouse(System& sys, const InputEvent& e) {
    const bool wheel = e.kind == InputEvent::Kind::Wheel;
    Point p{e.x, e.y};
    HWND capture;
    {
        auto lock = LockSystem(sys);
        if (wheel) {
            p = sys.pointer;
        }
        sys.pointer = p;
        capture = sys.capture;
        NotePointerForMenuBar(sys);
    }
    const bool press = e.kind == InputEvent::Kind::Button && e.down;
    const int b = e.button;
    const bool release = e.kind == InputEvent::Kind::Button && !e.down && b >= 1 && b <= 3;
    HWND pressedOn = 0;
    if (release) {
        auto lock = LockSystem(sys);
        pressedOn = std::exchange(sys.pressedOn[b], HWND(0));
        if (!FindWindow(sys, pressedOn)) {
            pressedOn = 0;
        }
    }
    Hit hit;
    if (capture) {
        hit = {capture, HT_NORMAL};
    } else if (pressedOn) {
        hit = {pressedOn, HT_NORMAL};
    } else {
        hit = HitChildren(sys, HWND_DESKTOP, p);
        if (!hit.hwnd) {
            hit = {sys.desktop->hwnd, HT_NORMAL};
            if (press && b >= 1 && b <= 3) {
                NotifyUnusedPress(e); // no window took it: the desktop has it
            }
        }
    }
    ULONG msg = WM_MOUSEMOVE;
    HWND activate = 0;
    {
        auto lock = LockSystem(sys);
        if (e.kind == InputEvent::Kind::Button && b >= 1 && b <= 3) {
            sys.keyDown[VK_BUTTON1 + b - 1] = e.down;
            if (press) {
                auto& last = sys.lastPress;
                const bool dbl =
                    last.button == b && !last.wasDouble && (last.hwnd == hit.hwnd || capture) &&
                    e.time - last.time <= static_cast<ULONG>(sys.sysValues[SV_DBLCLKTIME]) &&
                    std::abs(p.x - last.where.x) <= sys.sysValues[SV_CXDBLCLK] &&
                    std::abs(p.y - last.where.y) <= sys.sysValues[SV_CYDBLCLK];
                last = {b, e.time, p, hit.hwnd, dbl};
                const bool dropped = hit.code == HT_ERROR || hit.code == HT_DISCARD;
                sys.pressedOn[b] = capture || dropped ? 0 : hit.hwnd;
                msg = WM_BUTTON1DOWN + 3 * (b - 1) + (dbl ? 2 : 0);
            } else {
                msg = WM_BUTTON1UP + 3 * (b - 1);
            }
        }
        if (!capture) {
            // A window that holds the capture (a drag, a menu) has shown
            // the shape it wants for as long as it holds it.
            PublishPointer(PointerOver(sys, hit.hwnd, hit.code, p));
        }
        if (hit.code == HT_ERROR || hit.code == HT_DISCARD) {
            return;
        }
        Window* w = FindWindow(sys, hit.hwnd);
        if (!w) {
            return;
        }
        if (press && !capture) {
            Window* top = TopLevelOf(sys, w);
            if (top && top->hwnd != sys.active) {
                activate = top->hwnd;
            }
        }
    }
    if (activate) {
        WinSetWindowPos(activate, HWND_TOP, 0, 0, 0, 0, SWP_ACTIVATE | SWP_ZORDER);
    }
    auto lock = LockSystem(sys);
    Window* w = FindWindow(sys, hit.hwnd);
    if (!w) {
        return;
    }
    const Point o = ScreenOrigin(w);
    QMSG m{hit.hwnd,
           wheel ? WM_MOUSEWHEEL : msg,
           MPFROM2SHORT(static_cast<USHORT>(p.x - o.x), static_cast<USHORT>(p.y - o.y)),
           MPFROM2SHORT(static_cast<USHORT>(wheel ? e.notches : hit.code), ShiftFlags(sys)),
           e.time,
           {p.x, p.y}};
    Deliver(w, m);
}

void RouteKey(System& sys, const InputEvent& e) {
    auto lock = LockSystem(sys);
    if (e.vkey == VK_SHIFT || e.vkey == VK_CTRL || e.vkey == VK_ALT) {
        sys.keyDown[e.vkey] = e.down;
    }
    bool& down = sys.keyDown[0x10000 + (e.vkey ? e.vkey : e.ch)];
    const bool prev = down;
    down = e.down;
    // Ctrl+Esc belongs to the shell: it brings up the task list, and neither
    // its press nor its release reaches a window. In the program window the
    // real desktop's task bar does that job, and the key is the host's.
    if (e.vkey == VK_ESC && sys.keyDown[VK_CTRL] && !sys.programWindow) {
        if (const HWND tasks = TaskListWindow(); tasks) {
            lock.unlock();
            if (e.down && !prev) {
                WinPostMsg(WinWindowFromID(tasks, FID_CLIENT), WM_SYSCOMMAND,
                           MPFROMSHORT(SC_TASKMANAGER), nullptr);
            }
            return;
        }
    }
    if (FullScreenKey(sys, e)) {
        return;
    }
    Window* w = FindWindow(sys, sys.keyboardGrab ? sys.keyboardGrab
                                : sys.focus      ? sys.focus
                                                 : sys.active);
    if (!w) {
        return;
    }
    USHORT fs = ShiftFlags(sys) | e.shift | KC_SCANCODE;
    if (!e.down) {
        fs |= KC_KEYUP;
    }
    if (prev && e.down) {
        fs |= KC_PREVDOWN;
    }
    const LONG key = e.vkey ? e.vkey : e.ch;
    if (e.down) {
        sys.lastKeyDown = key;
    } else if (sys.lastKeyDown == key) {
        fs |= KC_LONEKEY; // nothing else went down while it was held
    }
    if (e.ch) {
        fs |= KC_CHAR;
    }
    if (e.vkey) {
        fs |= KC_VIRTUALKEY;
    }
    const ULONG mp1 = fs | (1u << 16) | (static_cast<ULONG>(e.scan) << 24);
    QMSG m{w->hwnd,         WM_CHAR,
           MPFROMLONG(mp1), MPFROM2SHORT(e.ch, e.vkey),
           e.time,          {sys.pointer.x, sys.pointer.y}};
    Deliver(w, m);
}

void CloseAll(System& sys) {
    std::vector<HWND> frames;
    {
        auto lock = LockSystem(sys);
        sys.closeNewFrames = true;
        for (Window* c : sys.desktop->children) {
            if (c->cls && c->cls->name == WC_FRAME) {
                frames.push_back(c->hwnd);
            }
        }
    }
    for (HWND f : frames) {
        WinPostMsg(f, WM_CLOSE, nullptr, nullptr);
    }
}

} // namespace

bool RouteSystemInput(System& sys, Lock& lock) {
    if (sys.routing || sys.systemInput.empty() || sys.inputOwner) {
        return false;
    }
    for (auto& [tid, q] : sys.queues) {
        if (!q->input.empty()) {
            return false; // one event at a time
        }
    }
    sys.routing = true;
    const InputEvent e = sys.systemInput.front();
    sys.systemInput.pop_front();
    lock.unlock();
    switch (e.kind) {
        case InputEvent::Kind::Move:
        case InputEvent::Kind::Button:
        case InputEvent::Kind::Wheel:
            RouteMouse(sys, e);
            break;
        case InputEvent::Kind::Key:
            RouteKey(sys, e);
            break;
        case InputEvent::Kind::HostSize: {
            auto inner = LockSystem(sys);
            ResizeScreen(sys, inner, e.width, e.height);
            break;
        }
        case InputEvent::Kind::HostFullScreen:
            SetHostFullScreen(sys, e.down);
            break;
        case InputEvent::Kind::CloseAll:
            CloseAll(sys);
            break;
    }
    lock.lock();
    sys.routing = false;
    sys.idleCv.notify_all();
    if (!sys.systemInput.empty()) {
        // Events that came while this one was routed wait for a queue to
        // take them: a queue that saw them pending went back to sleep.
        for (auto& [tid, q] : sys.queues) {
            WakeQueue(q.get());
        }
    }
    return true;
}

bool WinIsChildLocked(System& sys, HWND hwnd, Window* ancestor) {
    for (Window* w = FindWindow(sys, hwnd); w; w = w->parent) {
        if (w == ancestor) {
            return true;
        }
    }
    return false;
}

void ActivateWindow(HWND hwnd) {
    HWND old = 0;
    HWND top = 0;
    bool focusInside = false;
    const bool changed = WithWindow(hwnd, false, [&](System& sys, Window& inside) {
        Window* w = TopLevelOf(sys, &inside);
        if (!w || w->hwnd == sys.active) {
            return false;
        }
        top = w->hwnd;
        old = sys.active;
        sys.active = top;
        NoteActiveLook(sys);
        focusInside = sys.focus && WinIsChildLocked(sys, sys.focus, w);
        return true;
    });
    if (!changed) {
        return;
    }
    if (old) {
        SendTo(old, WM_ACTIVATE, MPFROMSHORT(FALSE), MPFROMHWND(top));
    }
    SendTo(top, WM_ACTIVATE, MPFROMSHORT(TRUE), MPFROMHWND(old));
    if (!focusInside) {
        WinSetFocus(HWND_DESKTOP, top);
    }
}

} // namespace pm::win

using namespace pm;
using namespace pm::win;

SHORT WinGetKeyState(HWND hwndDesktop, LONG vkey) {
    (void)hwndDesktop;
    System* sys = Current();
    if (!sys) {
        return 0;
    }
    auto lock = LockSystem(*sys);
    auto it = sys->keyDown.find(vkey);
    return it != sys->keyDown.end() && it->second ? static_cast<SHORT>(0x8000) : 0;
}

SHORT WinGetPhysKeyState(HWND hwndDesktop, LONG sc) {
    return WinGetKeyState(hwndDesktop, sc);
}

BOOL WinSetCapture(HWND hwndDesktop, HWND hwnd) {
    (void)hwndDesktop;
    System* sys = Current();
    if (!sys) {
        return FALSE;
    }
    HWND old;
    {
        auto lock = LockSystem(*sys);
        if (hwnd && !FindWindow(*sys, hwnd)) {
            return FALSE;
        }
        old = sys->capture;
        sys->capture = hwnd;
    }
    if (old && old != hwnd) {
        SendTo(old, WM_CAPTURECHANGED, MPFROMHWND(hwnd), nullptr);
    }
    return TRUE;
}

HWND WinQueryCapture(HWND hwndDesktop) {
    (void)hwndDesktop;
    System* sys = Current();
    if (!sys) {
        return 0;
    }
    auto lock = LockSystem(*sys);
    return sys->capture;
}

BOOL WinSetFocus(HWND hwndDesktop, HWND hwndSetFocus) {
    (void)hwndDesktop;
    System* sys = Current();
    if (!sys) {
        return FALSE;
    }
    HWND old;
    HWND top = 0;
    {
        auto lock = LockSystem(*sys);
        Window* w = hwndSetFocus ? FindWindow(*sys, hwndSetFocus) : nullptr;
        if (hwndSetFocus && (!w || hwndSetFocus == HWND_DESKTOP)) {
            return FALSE;
        }
        if (w && (w->style & WS_DISABLED)) {
            return FALSE;
        }
        if (w) {
            Window* t = TopLevelOf(*sys, w);
            if (t && t->hwnd != sys->active) {
                top = t->hwnd;
            }
        }
        old = sys->focus;
        if (old == hwndSetFocus) {
            return TRUE;
        }
    }
    if (top) {
        // Activating sets the focus to the top-level window first.
        auto lock = LockSystem(*sys);
        HWND prevActive = sys->active;
        sys->active = top;
        NoteActiveLook(*sys);
        lock.unlock();
        if (prevActive) {
            SendTo(prevActive, WM_ACTIVATE, MPFROMSHORT(FALSE), MPFROMHWND(top));
        }
        SendTo(top, WM_ACTIVATE, MPFROMSHORT(TRUE), MPFROMHWND(prevActive));
    }
    {
        auto lock = LockSystem(*sys);
        old = sys->focus;
        sys->focus = hwndSetFocus;
    }
    if (old) {
        SendTo(old, WM_SETFOCUS, MPFROMHWND(hwndSetFocus), MPFROMSHORT(FALSE));
    }
    if (hwndSetFocus) {
        SendTo(hwndSetFocus, WM_SETFOCUS, MPFROMHWND(old), MPFROMSHORT(TRUE));
    }
    return TRUE;
}

HWND WinQueryFocus(HWND hwndDesktop) {
    (void)hwndDesktop;
    System* sys = Current();
    if (!sys) {
        return 0;
    }
    auto lock = LockSystem(*sys);
    return sys->focus;
}

BOOL WinSetActiveWindow(HWND hwndDesktop, HWND hwnd) {
    (void)hwndDesktop;
    if (const auto f = FindForeign(hwnd)) {
        return ActivateForeign(*f) ? TRUE : FALSE;
    }
    const HWND top = WithWindow(hwnd, HWND(0), [](System& sys, Window& w) {
        const Window* t = TopLevelOf(sys, &w);
        return t ? t->hwnd : HWND(0);
    });
    if (!top) {
        return FALSE;
    }
    return WinSetWindowPos(top, HWND_TOP, 0, 0, 0, 0, SWP_ACTIVATE | SWP_ZORDER);
}

HWND WinQueryActiveWindow(HWND hwndDesktop) {
    (void)hwndDesktop;
    System* sys = Current();
    if (!sys) {
        return 0;
    }
    auto lock = LockSystem(*sys);
    return sys->active;
}

BOOL WinQueryPointerPos(HWND hwndDesktop, PPOINTL pptl) {
    (void)hwndDesktop;
    System* sys = Current();
    if (!sys || !pptl) {
        return FALSE;
    }
    auto lock = LockSystem(*sys);
    *pptl = POINTL{sys->pointer.x, sys->pointer.y};
    return TRUE;
}

HWND WinWindowFromPoint(HWND hwnd, PPOINTL pptl, BOOL fChildren) {
    if (!pptl) {
        return 0;
    }
    return WithWindow(hwnd, HWND(0), [&](System&, Window& from) {
        const Point o = ScreenOrigin(&from);
        const Point p{pptl->x + o.x, pptl->y + o.y};
        if (!ScreenRect(&from).Contains(p)) {
            return HWND(0);
        }
        for (const Window* w = &from;;) {
            const Window* next = nullptr;
            for (const Window* c : w->children) {
                if ((c->style & WS_VISIBLE) && ScreenRect(c).Contains(p)) {
                    next = c;
                    break;
                }
            }
            if (!next) {
                return w->hwnd;
            }
            w = next;
            if (!fChildren) {
                return w->hwnd;
            }
        }
    });
}

BOOL WinAlarm(HWND hwndDesktop, ULONG rgfType) {
    (void)hwndDesktop;
    (void)rgfType;
    return TRUE;
}
