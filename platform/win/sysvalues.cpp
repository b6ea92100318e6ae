// System values and system colours. A change is announced after it is made,
// to every top-level window and to each top-level frame's client:
// WM_SYSVALUECHANGED is posted. WM_SYSCOLORCHANGE is sent, before
// WinSetSysColors returns, to the windows of the calling thread and posted to
// those of other threads. A new screen size first moves the top-level windows
// so they stay in reach (reach.cpp). Our choice: a program that changes a system colour
// sees its own notification while it still knows that the change was its own
// (a flag it set around the call), and one that answers another party's change
// with a change of its own is never told about that second change later, when
// it could no longer tell the two apart. Other threads are not waited for.
// A new screen size first moves the top-level windows so they stay in reach
// (reach.cpp); a size there is no memory for leaves the screen as it was.
#include <atomic>
#include <thread>

#include "platform/base/printline.h"
#include "platform/gpi/colors.h"
#include "platform/win/frame.h"
#include "platform/win/internal.h"
#include "platform/win/presentation.h"
#include "platform/win/programwindow.h"

namespace pm::win {

namespace {

// Tells every top-level window and frame client; with sendOwn, the calling
// thread's windows are called at once.
void Announce(System& sys, ULONG msg, MPARAM mp1, MPARAM mp2, bool sendOwn) {
    std::vector<std::pair<HWND, bool>> targets; // window, owned by this thread
    {
        auto lock = LockSystem(sys);
        const auto self = std::this_thread::get_id();
        auto add = [&](Window* w) {
            targets.emplace_back(w->hwnd, sendOwn && w->queue && w->queue->thread == self);
        };
        for (Window* c : sys.desktop->children) {
            add(c);
            for (Window* cc : c->children) {
                if (cc->id == FID_CLIENT) {
                    add(cc);
                }
            }
        }
    }
    for (const auto& [h, own] : targets) {
        if (own) {
            WinSendMsg(h, msg, mp1, mp2);
        } else {
            WinPostMsg(h, msg, mp1, mp2);
        }
    }
}

} // namespace

void ResizeScreen(System& sys, Lock& lock, int width, int height) {
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384 ||
        (width == sys.screen.Width() && height == sys.screen.Height())) {
        return;
    }
    const int oldWidth = sys.screen.Width();
    const int oldHeight = sys.screen.Height();
    const RegionSnapshot before = SnapshotVisible(sys);
    if (!sys.screen.Resize(width, height)) {
        // The host asked for more than can be had: the screen keeps its
        // size, and the user hears of it once, not at every step of a drag.
        static std::atomic<bool> said{false};
        if (!said.exchange(true)) {
            pm::PrintLine(
                "the screen stays %dx%d: %dx%d needs %llu MiB, more memory than can be had",
                sys.screen.Width(), sys.screen.Height(), width, height,
                (4ull * width * height + (1u << 20) - 1) >> 20);
        }
        return;
    }
    sys.sysValues[SV_CXSCREEN] = width;
    sys.sysValues[SV_CYSCREEN] = height;
    sys.desktop->cx = width;
    sys.desktop->cy = height;
    Touch(sys);
    // Every pel is new: everything visible is painted again.
    for (const auto& [w, r] : before) {
        (void)r;
        w->saved.reset();
    }
    Expose(sys, {}, nullptr);
    lock.unlock();
    // The windows are in reach before anyone hears of the new size.
    KeepWindowsInReach(sys, oldHeight);
    RefitProgramWindow(sys, oldWidth, oldHeight);
    Announce(sys, WM_SYSVALUECHANGED, MPFROMLONG(SV_CXSCREEN), MPFROMLONG(SV_CYSCREEN), false);
    lock.lock();
}

} // namespace pm::win

using namespace pm;
using namespace pm::win;

LONG WinQuerySysValue(HWND hwndDesktop, LONG iSysValue) {
    (void)hwndDesktop;
    System* sys = Current();
    if (!sys || iSysValue <= 0 || iSysValue >= SV_CSYSVALUES) {
        return 0;
    }
    auto lock = LockSystem(*sys);
    return sys->sysValues[static_cast<std::size_t>(iSysValue)];
}

BOOL WinSetSysValue(HWND hwndDesktop, LONG iSysValue, LONG lValue) {
    (void)hwndDesktop;
    System* sys = Current();
    if (sys && iSysValue == SV_HOSTWALLPAPER) {
        return SetHostWallpaper(*sys, lValue != 0);
    }
    if (!sys || iSysValue <= 0 || iSysValue >= SV_CSYSVALUES || iSysValue == SV_CXSCREEN ||
        iSysValue == SV_CYSCREEN || iSysValue == SV_HOSTMODE) {
        return FALSE;
    }
    {
        auto lock = LockSystem(*sys);
        sys->sysValues[static_cast<std::size_t>(iSysValue)] = lValue;
    }
    Announce(*sys, WM_SYSVALUECHANGED, MPFROMLONG(static_cast<ULONG>(iSysValue)),
             MPFROMLONG(static_cast<ULONG>(iSysValue)), false);
    return TRUE;
}

LONG WinQuerySysColor(HWND hwndDesktop, LONG clr, LONG lReserved) {
    (void)hwndDesktop;
    (void)lReserved;
    const LONG rgb = pm::gpi::QuerySystemColor(clr);
    return rgb < 0 ? 0 : rgb;
}

BOOL WinSetSysColors(HWND hwndDesktop, ULONG flOptions, ULONG flFormat, LONG clrFirst,
                     ULONG cColors, PLONG alColors) {
    (void)hwndDesktop;
    System* sys = Current();
    if (!sys || flFormat != static_cast<ULONG>(LCOLF_CONSECRGB) || (cColors && !alColors)) {
        return FALSE;
    }
    (void)flOptions; // every colour we keep is pure
    bool othersChanged = false;
    for (ULONG i = 0; i < cColors; ++i) {
        const LONG index = clrFirst + static_cast<LONG>(i);
        if (!pm::gpi::SetSystemColor(index, static_cast<ULONG>(alColors[i]) & 0x00FFFFFF)) {
            return FALSE;
        }
        othersChanged |= index != SYSCLR_BACKGROUND;
    }
    // Whatever shows a system colour paints again in the new one. Only the
    // desktop shows SYSCLR_BACKGROUND, so a change of it alone leaves the
    // windows' pictures alone (a program drawn over the desktop keeps its
    // trails).
    WinInvalidateRect(HWND_DESKTOP, nullptr, othersChanged ? TRUE : FALSE);
    Announce(*sys, WM_SYSCOLORCHANGE, MPFROMLONG(flOptions), nullptr, true);
    return TRUE;
}
