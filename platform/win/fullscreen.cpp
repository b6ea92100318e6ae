#include "platform/win/fullscreen.h"

#include <algorithm>

#include "platform/win/hostlook.h"
#include "platform/win/programwindow.h"

namespace pm::win {

namespace {

Window* ProgramBar(System& sys) {
    Window* f = FindWindow(sys, sys.programFrame);
    if (!f || f->destroyed) {
        return nullptr;
    }
    for (Window* c : f->children) {
        if (c->id == FID_MENU && !c->destroyed) {
            return c;
        }
    }
    return nullptr;
}

// The pointer on the screen's top row, where the bar comes in from.
bool AtTop(const System& sys) {
    return sys.pointer.y >= sys.screen.Height() - 1;
}

// The pointer over the bar that was called in, along the screen's top.
bool OverBar(const System& sys, const Window& bar) {
    return sys.pointer.y >= sys.screen.Height() - bar.cy;
}

// Starts the bar's timer unless it runs, or stops it.
void TimeBar(Window& bar, bool on, ULONG period) {
    if (!bar.queue) {
        return;
    }
    auto& timers = bar.queue->timers;
    auto it = std::find_if(timers.begin(), timers.end(), [&](const Timer& t) {
        return t.hwnd == bar.hwnd && t.id == TID_MENUBARCALL;
    });
    if (!on) {
        if (it != timers.end()) {
            timers.erase(it);
        }
        return;
    }
    if (it == timers.end()) {
        timers.push_back(
            Timer{bar.hwnd, TID_MENUBARCALL, period,
                  std::chrono::steady_clock::now() + std::chrono::milliseconds(period)});
        WakeQueue(bar.queue);
    }
}

void StopBarTimer(System& sys) {
    if (Window* bar = ProgramBar(sys)) {
        TimeBar(*bar, false, 0);
    }
}

// Runs change on the full-screen state, then moves the program's frame from
// the cover it had to the one it has now. A frame that was not on its cover
// (not shown yet, or placed larger by its program) is left where it is: it
// gets its cover when it shows, or keeps the placement its program chose.
template <class F>
void Replace(System& sys, F change) {
    SWP s{};
    {
        auto lock = LockSystem(sys);
        Window* w = FindWindow(sys, sys.programFrame);
        SWP before{};
        const bool covered = w && !w->destroyed && (w->style & WS_VISIBLE) &&
                             ProgramCover(sys, *w, before) && w->x == before.x &&
                             w->y == before.y && w->cx == before.cx && w->cy == before.cy;
        change();
        SWP after{};
        if (!covered || !ProgramCover(sys, *w, after) ||
            (after.x == before.x && after.y == before.y && after.cx == before.cx &&
             after.cy == before.cy)) {
            return;
        }
        s = after;
        s.fs = SWP_MOVE | SWP_SIZE;
    }
    WinSetMultWindowPos(0, &s, 1);
}

// Runs `change` on the program frame's menu bar, when `bar` is that bar,
// and then places the frame again as Replace does.
template <typename F>
void OnProgramBar(HWND bar, F change) {
    System* sys = Current();
    if (!sys) {
        return;
    }
    Replace(*sys, [&] {
        Window* b = ProgramBar(*sys);
        if (b && b->hwnd == bar) {
            change(sys, b);
        }
    });
}

} // namespace

void SetHostFullScreen(System& sys, bool on) {
    Replace(sys, [&] {
        sys.fullScreen = on;
        sys.menuCalledIn = on && sys.menuHeld;
        StopBarTimer(sys);
    });
}

void NotePointerForMenuBar(System& sys) {
    if (!sys.programWindow || !sys.fullScreen || sys.menuHeld) {
        return;
    }
    Window* bar = ProgramBar(sys);
    if (!bar) {
        return;
    }
    if (sys.menuCalledIn) {
        // Off the bar it goes out at the next tick (the timer's shortest).
        TimeBar(*bar, !OverBar(sys, *bar), TIMER_TICK_MS);
    } else {
        TimeBar(*bar, AtTop(sys), static_cast<ULONG>(kMenuBarRest.count()));
    }
}

void HoldMenuBarIn(HWND bar, bool held) {
    OnProgramBar(bar, [&](System* sys, Window* b) {
        TimeBar(*b, false, 0);
        sys->menuHeld = held;
        if (sys->fullScreen) {
            // Menu mode ended with the pointer on the bar: it stays until
            // the pointer leaves.
            sys->menuCalledIn = held || (sys->menuCalledIn && OverBar(*sys, *b));
        }
    });
}

void MenuBarTimer(HWND bar) {
    OnProgramBar(bar, [&](System* sys, Window* b) {
        TimeBar(*b, false, 0);
        if (sys->fullScreen && !sys->menuHeld) {
            sys->menuCalledIn = sys->menuCalledIn ? OverBar(*sys, *b) : AtTop(*sys);
        }
    });
}

bool FullScreenKey(System& sys, const InputEvent& e) {
    if (e.kind != InputEvent::Kind::Key || e.vkey != VK_ESC || !sys.programWindow ||
        !sys.fullScreen || sys.keyboardGrab || !sys.active || sys.active != sys.programFrame ||
        sys.keyDown[VK_SHIFT] || sys.keyDown[VK_CTRL] || sys.keyDown[VK_ALT]) {
        return false;
    }
    if (e.down) {
        PublishAsk(HostAsk::LeaveFullScreen);
    }
    return true;
}

} // namespace pm::win
