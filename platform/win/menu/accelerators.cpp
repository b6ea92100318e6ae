// Accelerator tables: a key that matches an entry of the focus window's
// frame's table becomes the entry's command for the frame, which passes it to
// its client.
#include <mutex>
#include <vector>

#include "platform/base/mutex.h"
#include "platform/win/controls.h"
#include "platform/win/frame.h"
#include "platform/win/resources.h"

namespace pm::win {

namespace {

// Loading appends a resource's table to a shared list and returns its one-based position, so 0 is
// left to mean failure. Translation climbs from the message's window to its top-level window,
// takes the handle from that window's FrameData and rewrites the message in place at the first
// matching entry. Entries are never removed, so a handle keeps its meaning.
Mutex<LockRank::Accelerators> g_accelMutex;
std::vector<const ACCELTABLE*> g_accels; // HACCEL n is entry n - 1

} // namespace

HACCEL LoadFrameAccelerators(ULONG idResources) {
    const auto* t = static_cast<const ACCELTABLE*>(FindResource(RT_ACCELTABLE, idResources));
    if (!t) {
        return 0;
    }
    std::lock_guard guard(g_accelMutex);
    g_accels.push_back(t);
    return static_cast<HACCEL>(g_accels.size());
}

bool TranslateAccelerator(QMSG& msg) {
    const USHORT fs = SHORT1FROMMP(msg.mp1);
    if (msg.msg != WM_CHAR || (fs & KC_KEYUP)) {
        return false;
    }
    const HWND frame = WithWindow(msg.hwnd, HWND(0), [](System& sys, Window& w) {
        const Window* top = TopLevelOf(sys, &w);
        return top ? top->hwnd : HWND(0);
    });
    // Takes the window-system lock itself, so it has to follow the WithWindow call, not sit inside
    // it.
    auto fd = ControlState<FrameData>(frame);
    if (!fd || !fd->haccel) {
        return false;
    }
    const ACCELTABLE* t;
    {
        std::lock_guard guard(g_accelMutex);
        // With two tables loaded, handle 2 reads slot 1 and handle 3 is refused.
        if (fd->haccel > g_accels.size()) {
            return false;
        }
        t = g_accels[fd->haccel - 1];
    }
    const USHORT ch = SHORT1FROMMP(msg.mp2);
    const USHORT vk = SHORT2FROMMP(msg.mp2);
    for (USHORT i = 0; i < t->cAccel; ++i) {
        const ACCEL& a = t->aaccel[i];
        const bool keyMatches =
            (a.fs & AF_VIRTUALKEY) ? (vk && a.key == vk) : ((fs & KC_CHAR) && a.key == ch);
        // Ctrl and Alt must agree exactly, but Shift counts only for virtual-key entries.
        if (!keyMatches || !!(a.fs & AF_CONTROL) != !!(fs & KC_CTRL) ||
            !!(a.fs & AF_ALT) != !!(fs & KC_ALT) ||
            ((a.fs & AF_VIRTUALKEY) && !!(a.fs & AF_SHIFT) != !!(fs & KC_SHIFT))) {
            continue;
        }
        const ULONG m = (a.fs & AF_SYSCOMMAND) ? WM_SYSCOMMAND
                        : (a.fs & AF_HELP)     ? WM_HELP
                                               : WM_COMMAND;
        // The new message is built in full before the assignment, so the old time and pointer
        // position carry over.
        msg = QMSG{frame,    m,      MPFROMSHORT(a.cmd), MPFROM2SHORT(CMDSRC_ACCELERATOR, FALSE),
                   msg.time, msg.ptl};
        return true;
    }
    return false;
}

} // namespace pm::win
