/*
 * Builds, publishes and tears down the one running window system, and finds windows and queues in
 * it. StartSystem constructs a System with its two root windows and stores it in g_current, where
 * Current picks it up without a lock. The roots have no queue until a thread calls
 * AdoptDesktopWindow. ShutdownSystem first takes the pointer away, then lets waiting senders out,
 * and only then frees the system.
 */
#include "platform/win/system.h"

#include <cstdio>

#include "platform/base/mutex.h"
#include "platform/win/hostlook.h"

namespace pm::win {

namespace {

std::atomic<System*> g_current{nullptr};
// Held for the whole of a start or a shutdown, so the two cannot overlap.
Mutex<LockRank::SystemStart> g_startMutex;

// The desktop until a desktop layer adopts it: a plain fill in the desktop
// colour.
MRESULT DesktopProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_PAINT) {
        RECTL r;
        HPS hps = WinBeginPaint(hwnd, 0, &r);
        WinFillRect(hps, &r, SYSCLR_BACKGROUND);
        WinEndPaint(hps);
        return nullptr;
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

// The windows map owns the result, so System can keep plain pointers to its roots. With nextHwnd
// at 0x10000, the desktop gets that handle and the object window 0x10001.
std::shared_ptr<Window> MakeRoot(System& sys, const char* className, int cx, int cy) {
    auto cls = std::make_shared<WindowClass>();
    cls->name = className;
    cls->proc = DesktopProc;
    sys.classes[cls->name] = cls;
    auto w = std::make_shared<Window>();
    w->hwnd = sys.nextHwnd++;
    w->cls = cls;
    w->proc = cls->proc;
    w->cx = cx;
    w->cy = cy;
    sys.windows[w->hwnd] = w;
    return w;
}

} // namespace

System::System(int width, int height) : screen(width, height) {
    // Sized for every index below SV_CSYSVALUES; a value not set below reads as 0.
    sysValues.assign(SV_CSYSVALUES, 0);
    sysValues[SV_CXSCREEN] = width;
    sysValues[SV_CYSCREEN] = height;
    sysValues[SV_CXBORDER] = 1;
    sysValues[SV_CYBORDER] = 1;
    sysValues[SV_CXSIZEBORDER] = 4;
    sysValues[SV_CYSIZEBORDER] = 4;
    sysValues[SV_CXDLGFRAME] = 3;
    sysValues[SV_CYDLGFRAME] = 3;
    sysValues[SV_CYTITLEBAR] = 20;
    sysValues[SV_CYMENU] = 20;
    sysValues[SV_CXICON] = 32;
    sysValues[SV_CYICON] = 32;
    sysValues[SV_CXMINMAXBUTTON] = 20;
    sysValues[SV_CYMINMAXBUTTON] = 18;
    sysValues[SV_DBLCLKTIME] = 500;
    sysValues[SV_CXDBLCLK] = 4;
    sysValues[SV_CYDBLCLK] = 4;
    sysValues[SV_CXVSCROLL] = 16;
    sysValues[SV_CYHSCROLL] = 16;
    sysValues[SV_CXPOINTER] = 16;
    sysValues[SV_CYPOINTER] = 16;
    sysValues[SV_CXMINMAXTRACK] = 120;
    sysValues[SV_CYMINMAXTRACK] = 60;
    sysValues[SV_CMOUSEBUTTONS] = 3;

    auto d = MakeRoot(*this, "#desktop", width, height);
    d->style = WS_VISIBLE;
    desktop = d.get();
    auto o = MakeRoot(*this, "#object", 0, 0);
    objectWindow = o.get();
    // No queue can be told of this yet; AdoptDesktopWindow passes the pending paint on.
    AddUpdate(*this, desktop, gpi::Region(Rect{0, 0, width, height}));
}

System::~System() = default;

// Milliseconds since this System was made, on a steady clock that changes of the wall clock do not
// move.
ULONG System::Now() const {
    return static_cast<ULONG>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                  std::chrono::steady_clock::now() - start)
                                  .count());
}

System* Current() {
    return g_current.load(std::memory_order_acquire);
}

// When a system already runs, it is returned as it is and the size is ignored.
System& StartSystem(int width, int height) {
    std::lock_guard guard(g_startMutex);
    System* sys = g_current.load();
    if (!sys) {
        ResetLook();
        sys = new System(width, height);
        // The release pairs with the acquire in Current: a thread that sees the pointer also sees
        // the finished System.
        g_current.store(sys, std::memory_order_release);
    }
    return *sys;
}

void ShutdownSystem() {
    std::lock_guard guard(g_startMutex);
    // From here Current returns null, so new callers find no system while the old one winds down.
    System* sys = g_current.exchange(nullptr);
    if (!sys) {
        return;
    }
    {
        // A thread waiting for an answer (the paint thread's update of a
        // window whose owner has ended) would wake into freed memory. It
        // looks again at least every 50 ms; one that is still answered after
        // the limit keeps the system, which is then never freed.
        auto lock = LockSystem(*sys);
        AbandonSendsLocked(*sys);
        // The wait gives up the lock while it sleeps, which lets the senders leave. The block ends
        // before the delete because the lock is a mutex inside the system itself.
        if (!sys->sendersGone.wait_for(lock, std::chrono::seconds(10),
                                       [&] { return sys->sendersWaiting == 0; })) {
            return;
        }
    }
    delete sys;
}

void SetHostMode(LONG mode) {
    if (System* sys = Current()) {
        auto lock = LockSystem(*sys);
        sys->sysValues[SV_HOSTMODE] = mode;
    }
}

Lock LockSystem(System& sys) {
    return Lock(sys.screen.Lock());
}

// Does nothing without a system or when the calling thread has no queue. A null proc keeps the
// present procedure.
void AdoptDesktopWindow(PFNWP proc) {
    System* sys = Current();
    if (!sys) {
        return;
    }
    auto lock = LockSystem(*sys);
    Queue* q = CurrentQueue(*sys);
    if (!q) {
        return;
    }
    sys->desktop->queue = q;
    sys->objectWindow->queue = q;
    if (proc) {
        sys->desktop->proc = proc;
    }
    // The update region may have been filled before there was a queue to note it in, so the paint
    // is entered now, before the wake.
    if (!sys->desktop->update.Empty()) {
        q->needPaint[sys->desktop->hwnd] = true;
    }
    WakeQueue(q);
}

Window* FindWindow(System& sys, HWND hwnd) {
    if (hwnd == HWND_DESKTOP) {
        return sys.desktop;
    }
    if (hwnd == HWND_OBJECT) {
        return sys.objectWindow;
    }
    auto it = sys.windows.find(hwnd);
    // A destroyed window can still be in the map; to callers it is already gone.
    if (it == sys.windows.end() || it->second->destroyed) {
        return nullptr;
    }
    return it->second.get();
}

// Searches by thread id, and returns null for a thread that has made no queue.
Queue* CurrentQueue(System& sys) {
    const auto self = std::this_thread::get_id();
    for (auto& [tid, q] : sys.queues) {
        if (q->thread == self) {
            return q.get();
        }
    }
    return nullptr;
}

// Takes null, so a window without an owner's queue needs no check by the caller.
void WakeQueue(Queue* q) {
    if (q) {
        q->wake.notify_all();
    }
}

} // namespace pm::win
