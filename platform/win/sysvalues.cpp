// System values and system colours. A change is announced after it is made:
// WM_SYSVALUECHANGED and WM_SYSCOLORCHANGE are posted to every top-level
// window and to each top-level frame's client. A new screen size first moves
// the top-level windows so they stay in reach (reach.cpp).
#include "platform/gpi/colors.h"
#include "platform/win/frame.h"
#include "platform/win/internal.h"

namespace pm::win {

namespace {

void Announce(System& sys, ULONG msg, MPARAM mp1, MPARAM mp2) {
    std::vector<HWND> targets;
    {
        auto lock = LockSystem(sys);
        for (Window* c : sys.desktop->children) {
            targets.push_back(c->hwnd);
            for (Window* cc : c->children) {
                if (cc->id == FID_CLIENT) {
                    targets.push_back(cc->hwnd);
                }
            }
        }
    }
    for (HWND h : targets) {
        WinPostMsg(h, msg, mp1, mp2);
    }
}

} // namespace

void ResizeScreen(System& sys, Lock& lock, int width, int height) {
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384 ||
        (width == sys.screen.Width() && height == sys.screen.Height())) {
        return;
    }
    const int oldHeight = sys.screen.Height();
    const RegionSnapshot before = SnapshotVisible(sys);
    sys.screen.Resize(width, height);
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
    Announce(sys, WM_SYSVALUECHANGED, MPFROMLONG(SV_CXSCREEN), MPFROMLONG(SV_CYSCREEN));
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
    if (!sys || iSysValue <= 0 || iSysValue >= SV_CSYSVALUES || iSysValue == SV_CXSCREEN ||
        iSysValue == SV_CYSCREEN) {
        return FALSE;
    }
    {
        auto lock = LockSystem(*sys);
        sys->sysValues[static_cast<std::size_t>(iSysValue)] = lValue;
    }
    Announce(*sys, WM_SYSVALUECHANGED, MPFROMLONG(static_cast<ULONG>(iSysValue)),
             MPFROMLONG(static_cast<ULONG>(iSysValue)));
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
    bool desktopChanged = false;
    for (ULONG i = 0; i < cColors; ++i) {
        const LONG index = clrFirst + static_cast<LONG>(i);
        if (!pm::gpi::SetSystemColor(index, static_cast<ULONG>(alColors[i]) & 0x00FFFFFF)) {
            return FALSE;
        }
        desktopChanged |= index == SYSCLR_BACKGROUND;
    }
    // Whatever shows a system colour paints again in the new one.
    WinInvalidateRect(HWND_DESKTOP, nullptr, TRUE);
    (void)desktopChanged;
    Announce(*sys, WM_SYSCOLORCHANGE, MPFROMLONG(flOptions), nullptr);
    return TRUE;
}
