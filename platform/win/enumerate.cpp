// Enumerating a window's children, from the top of the z-order down, as they
// were when the enumeration began; windows destroyed since are skipped. The
// desktop's children are followed by other processes' top-level frames
// (toplevel.h).
#include "platform/win/internal.h"
#include "platform/win/toplevel.h"

using namespace pm;
using namespace pm::win;

HENUM WinBeginEnumWindows(HWND hwnd) {
    // -1: no such window.
    const int desktop =
        WithWindow(hwnd, -1, [](System& sys, Window& w) { return &w == sys.desktop ? 1 : 0; });
    if (desktop < 0) {
        return 0;
    }
    // Outside the lock: the other processes' windows are read from files.
    const std::vector<HWND> foreign = desktop ? ForeignTopLevels() : std::vector<HWND>{};
    return WithWindow(hwnd, HENUM(0), [&](System& sys, Window& w) {
        std::vector<HWND> snapshot;
        for (Window* c : w.children) {
            snapshot.push_back(c->hwnd);
        }
        snapshot.insert(snapshot.end(), foreign.begin(), foreign.end());
        const HENUM h = sys.nextEnum++;
        sys.enums[h] = {std::move(snapshot), 0};
        return h;
    });
}

HWND WinGetNextWindow(HENUM henum) {
    System* sys = Current();
    if (!sys) {
        return 0;
    }
    for (;;) {
        HWND h;
        {
            auto lock = LockSystem(*sys);
            auto it = sys->enums.find(henum);
            if (it == sys->enums.end()) {
                return 0;
            }
            auto& [list, next] = it->second;
            if (next >= list.size()) {
                return 0;
            }
            h = list[next++];
            if (Window* w = FindWindow(*sys, h)) {
                ++w->locks;
                return w->hwnd;
            }
        }
        if (FindForeign(h)) {
            return h;
        }
    }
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
    if (FindForeign(hwnd)) {
        return TRUE; // nothing of it lives here to keep
    }
    return WithWindow(hwnd, FALSE, [&](System&, Window& w) {
        if (fLock) {
            ++w.locks;
        } else if (w.locks > 0) {
            --w.locks;
        }
        return TRUE;
    });
}
