// Enumerating a window's children, from the top of the z-order down, as they
// were when the enumeration began; windows destroyed since are skipped.
#include "platform/win/internal.h"

using namespace pm;
using namespace pm::win;

HENUM WinBeginEnumWindows(HWND hwnd) {
    System* sys = Current();
    if (!sys) {
        return 0;
    }
    auto lock = LockSystem(*sys);
    Window* w = FindWindow(*sys, hwnd);
    if (!w) {
        return 0;
    }
    std::vector<HWND> snapshot;
    for (Window* c : w->children) {
        snapshot.push_back(c->hwnd);
    }
    const HENUM h = sys->nextEnum++;
    sys->enums[h] = {std::move(snapshot), 0};
    return h;
}

HWND WinGetNextWindow(HENUM henum) {
    System* sys = Current();
    if (!sys) {
        return 0;
    }
    auto lock = LockSystem(*sys);
    auto it = sys->enums.find(henum);
    if (it == sys->enums.end()) {
        return 0;
    }
    auto& [list, next] = it->second;
    while (next < list.size()) {
        Window* w = FindWindow(*sys, list[next++]);
        if (w) {
            ++w->locks;
            return w->hwnd;
        }
    }
    return 0;
}

BOOL WinEndEnumWindows(HENUM henum) {
    System* sys = Current();
    if (!sys) {
        return FALSE;
    }
    auto lock = LockSystem(*sys);
    return sys->enums.erase(henum) ? TRUE : FALSE;
}

BOOL WinLockWindow(HWND hwnd, BOOL fLock) {
    return WithWindow(hwnd, FALSE, [&](System&, Window& w) {
        if (fLock) {
            ++w.locks;
        } else if (w.locks > 0) {
            --w.locks;
        }
        return TRUE;
    });
}
