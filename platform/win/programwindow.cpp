#include "platform/win/programwindow.h"

#include "platform/win/dialog/dialog.h"
#include "platform/win/frame.h"
#include "platform/win/hostlook.h"

namespace pm::win {

namespace {

LONG Value(const System& sys, LONG sv) {
    return sv > 0 ? sys.sysValues[static_cast<std::size_t>(sv)] : 0;
}

struct Edges {
    LONG bx = 0, by = 0, top = 0; // border widths, and what lies above the client's cover
};

// What of the frame w lies outside the screen when its cover fills it: the
// border, the title bar, and full screen the menu bar too until called in.
bool EdgesOf(const System& sys, const Window& w, bool program, Edges& e) {
    auto fd = ControlStateLocked<FrameData>(w);
    if (!fd) {
        return false;
    }
    e.bx = Value(sys, FrameBorderValue(w.style, fd->fcf, false));
    e.by = Value(sys, FrameBorderValue(w.style, fd->fcf, true));
    e.top = (fd->fcf & FCF_TITLEBAR) ? Value(sys, SV_CYTITLEBAR) : 0;
    if (program && sys.fullScreen && !sys.menuCalledIn) {
        for (const Window* c : w.children) {
            if (c->id == FID_MENU && !c->destroyed) {
                e.top += c->cy > 0 ? c->cy : Value(sys, SV_CYMENU);
            }
        }
    }
    return true;
}

// The placement that puts the frame's cover on the whole screen.
SWP CoverOf(LONG sx, LONG sy, const Edges& e, HWND hwnd) {
    return SWP{0, -e.bx, -e.by, sx + 2 * e.bx, sy + 2 * e.by + e.top, 0, hwnd};
}

bool Shown(const Window* w) {
    return w && !w->destroyed && (w->style & WS_VISIBLE);
}

// A message box or another window of the program shown before its frame:
// the newest top-level frame of the program's, not the desktop's.
Window* NewestBox(System& sys) {
    Window* box = nullptr;
    for (Window* c : sys.desktop->children) {
        if (Shown(c) && c->queue != sys.desktop->queue && c->hwnd != sys.programFrame && c->cls &&
            c->cls->name == WC_FRAME && (!box || c->hwnd > box->hwnd)) {
            box = c;
        }
    }
    return box;
}

} // namespace

void SetProgramWindow(bool on) {
    if (System* sys = Current()) {
        auto lock = LockSystem(*sys);
        sys->programWindow = on;
    }
}

bool InProgramWindow() {
    System* sys = Current();
    if (!sys) {
        return false;
    }
    auto lock = LockSystem(*sys);
    return sys->programWindow;
}

void NoteProgramFrame(System& sys, const Window& frame) {
    if (sys.programFrame && FindWindow(sys, sys.programFrame)) {
        return;
    }
    auto fd = ControlStateLocked<FrameData>(frame);
    if (fd && (fd->fcf & (FCF_ICON | FCF_MENU | FCF_SIZEBORDER | FCF_MINMAX)) &&
        frame.parent == sys.desktop && !frame.owner && frame.queue != sys.desktop->queue) {
        sys.programFrame = frame.hwnd;
    }
}

void PublishProgramMinimum(HWND frame) {
    System* sys = Current();
    if (!sys) {
        return;
    }
    {
        auto lock = LockSystem(*sys);
        if (!sys->programWindow || !frame || sys->programFrame != frame) {
            return;
        }
    }
    // Measured without the lock: dialog units come from the system font.
    const SIZEL dlg = LargestDialog();
    if (dlg.cx > 0 && dlg.cy > 0) {
        PublishMinimum(dlg.cx, dlg.cy + WinQuerySysValue(HWND_DESKTOP, SV_CYMENU));
    }
}

void PassMinMaxToHost(SWP& req) {
    System* sys = Current();
    if (!sys) {
        return;
    }
    auto lock = LockSystem(*sys);
    const ULONG mm = req.fs & (SWP_MINIMIZE | SWP_MAXIMIZE | SWP_RESTORE);
    if (!sys->programWindow || !mm || req.hwnd != sys->programFrame) {
        return;
    }
    req.fs &= ~mm;
    PublishAsk((mm & SWP_MINIMIZE)   ? HostAsk::Minimize
               : (mm & SWP_MAXIMIZE) ? HostAsk::Maximize
                                     : HostAsk::Restore);
}

void CoverScreen(System& sys, const Window& w, SWP& req) {
    if (!sys.programWindow || w.parent != sys.desktop) {
        return;
    }
    const bool showing = (req.fs & SWP_SHOW) || ((w.style & WS_VISIBLE) && !(req.fs & SWP_HIDE));
    const bool program = w.hwnd == sys.programFrame;
    // A box is pinned once shown; one about to show before the frame will be.
    const bool box =
        !program && (w.hwnd == sys.pinnedBox ||
                     ((req.fs & SWP_SHOW) && !Shown(FindWindow(sys, sys.programFrame)) &&
                      w.queue != sys.desktop->queue && w.cls && w.cls->name == WC_FRAME));
    Edges e;
    if (!showing || (!program && !box) || !EdgesOf(sys, w, program, e)) {
        return;
    }
    const LONG sx = sys.screen.Width();
    const LONG sy = sys.screen.Height();
    const LONG x = (req.fs & SWP_MOVE) ? req.x : w.x;
    const LONG y = (req.fs & SWP_MOVE) ? req.y : w.y;
    const LONG cx = (req.fs & SWP_SIZE) ? req.cx : w.cx;
    const LONG cy = (req.fs & SWP_SIZE) ? req.cy : w.cy;
    if (!program) {
        // The box keeps its size; once the screen is its size it fills it.
        if (cx - 2 * e.bx == sx && cy - 2 * e.by - e.top == sy) {
            req.fs |= SWP_MOVE;
            req.x = -e.bx;
            req.y = -e.by;
        }
        return;
    }
    const SWP want = CoverOf(sx, sy, e, w.hwnd);
    if (x <= want.x && y <= want.y && x + cx >= want.x + want.cx && y + cy >= want.y + want.cy) {
        return; // it covers the screen already (Background Mode's placement does)
    }
    req.fs |= SWP_MOVE | SWP_SIZE;
    req.x = want.x;
    req.y = want.y;
    req.cx = want.cx;
    req.cy = want.cy;
}

bool ProgramCover(const System& sys, const Window& w, SWP& cover) {
    Edges e;
    if (!sys.programWindow || w.hwnd != sys.programFrame || !EdgesOf(sys, w, true, e)) {
        return false;
    }
    cover = CoverOf(sys.screen.Width(), sys.screen.Height(), e, w.hwnd);
    return true;
}

void NoteStage(System& sys) {
    if (!sys.programWindow) {
        return;
    }
    if (Shown(FindWindow(sys, sys.programFrame))) {
        sys.pinnedBox = 0;
        PublishStage(HostStage::Program, 0, 0);
        return;
    }
    Window* box = NewestBox(sys);
    Edges e;
    if (!box || !EdgesOf(sys, *box, false, e)) {
        return; // what shows stays until something else does
    }
    sys.pinnedBox = box->hwnd;
    PublishStage(HostStage::Box, std::max<LONG>(box->cx - 2 * e.bx, 1),
                 std::max<LONG>(box->cy - 2 * e.by - e.top, 1));
}

void RefitProgramWindow(System& sys, int oldWidth, int oldHeight) {
    SWP s{};
    {
        auto lock = LockSystem(sys);
        if (!sys.programWindow) {
            return;
        }
        Window* w = FindWindow(sys, sys.programFrame);
        if (Shown(w)) {
            // Its edges stay where they were: the cover it had, or the
            // larger one its program chose.
            s = SWP{SWP_MOVE | SWP_SIZE,
                    w->x,
                    w->y,
                    w->cx + sys.screen.Width() - oldWidth,
                    w->cy + sys.screen.Height() - oldHeight,
                    0,
                    w->hwnd};
        } else if (Window* box = FindWindow(sys, sys.pinnedBox); Shown(box)) {
            s = SWP{SWP_MOVE, box->x, box->y, box->cx, box->cy, 0, box->hwnd};
        } else {
            return;
        }
    }
    WinSetMultWindowPos(0, &s, 1);
}

} // namespace pm::win
