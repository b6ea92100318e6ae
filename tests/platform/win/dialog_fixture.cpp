/*
 * Posts made-up keyboard and pointer events, and runs a modal dialog while a second thread plays
 * the user. The input helpers only queue their events, so a caller has to pump or call Settle
 * before it looks at the result. RunDialog blocks its own thread in WinDlgBox; its helper thread
 * waits for the dialog, lets it settle, acts on it and then watches that it ends.
 */
#include "dialog_fixture.h"

#include <atomic>
#include <thread>

namespace wintest {

using namespace std::chrono_literals;
using pm::win::InputEvent;

namespace {

void KeyEvent(USHORT vkey, USHORT ch, bool down, USHORT shift) {
    InputEvent e;
    e.kind = InputEvent::Kind::Key;
    e.vkey = vkey;
    e.ch = ch;
    e.down = down;
    e.shift = shift;
    pm::win::PostInput(e);
}

// The active top-level window when it is a visible frame of that id.
HWND ActiveDialog(ULONG id) {
    const HWND a = WinQueryActiveWindow(HWND_DESKTOP);
    return a && WinIsWindowVisible(a) && WinQueryWindowUShort(a, QWS_ID) == id ? a : 0;
}

} // namespace

void KeyDown(USHORT vkey, USHORT ch, USHORT shift) {
    KeyEvent(vkey, ch, true, shift);
}

void KeyUp(USHORT vkey, USHORT ch, USHORT shift) {
    KeyEvent(vkey, ch, false, shift);
}

void PressKey(USHORT vkey, USHORT ch, USHORT shift) {
    KeyDown(vkey, ch, shift);
    KeyUp(vkey, ch, shift);
}

void ClickOn(HWND hwnd, int button) {
    const POINTL p = Centre(hwnd);
    MoveTo(p);
    InputEvent e;
    e.kind = InputEvent::Kind::Button;
    e.button = button;
    e.x = p.x;
    e.y = p.y;
    e.down = true;
    pm::win::PostInput(e);
    e.down = false;
    pm::win::PostInput(e);
}

void MoveTo(POINTL p) {
    InputEvent e;
    e.kind = InputEvent::Kind::Move;
    e.x = p.x;
    e.y = p.y;
    pm::win::PostInput(e);
}

void Button1(bool down, POINTL p) {
    InputEvent e;
    e.kind = InputEvent::Kind::Button;
    e.button = 1;
    e.down = down;
    e.x = p.x;
    e.y = p.y;
    pm::win::PostInput(e);
}

void ClickAt(POINTL p) {
    MoveTo(p);
    Button1(true, p);
    Button1(false, p);
}

// For a button of 80 by 24 at (20, 20) in an owner at the origin, the middle (40, 12) maps to (60,
// 32).
POINTL Centre(HWND hwnd) {
    SWP s;
    WinQueryWindowPos(hwnd, &s);
    POINTL p{s.cx / 2, s.cy / 2};
    WinMapWindowPoints(hwnd, HWND_DESKTOP, &p, 1);
    return p;
}

// Gives up silently after 100 waits of 50 ms, about five seconds.
void Settle(HWND dlg) {
    for (int i = 0; i < 100; ++i) {
        if (pm::win::WaitIdle(50ms) || (dlg && !WinIsWindowVisible(dlg))) {
            return;
        }
    }
}

DialogRun RunDialog(HMQ hmq, const DLGTEMPLATE& t, ULONG id, HWND owner, PFNWP proc,
                    const std::function<void(HWND dlg)>& act, PVOID params) {
    const RESOURCE res{RT_DIALOG, id, &t};
    WinRegisterResources(&res, 1);
    DialogRun run;
    std::atomic<bool> returned{false};
    std::thread helper([&] {
        HWND dlg = 0;
        // Looks for about ten seconds, and stops early if WinDlgBox has already returned.
        for (int i = 0; i < 2000 && !dlg && !returned; ++i) {
            dlg = ActiveDialog(id);
            if (!dlg) {
                std::this_thread::sleep_for(5ms);
            }
        }
        run.sawDialog = dlg != 0;
        if (dlg) {
            Settle();
            act(dlg);
        }
        // Gives the dialog about ten more seconds to end after the action.
        for (int i = 0; i < 1000 && !returned; ++i) {
            std::this_thread::sleep_for(10ms);
        }
        if (!returned) {
            run.rescued = true; // so that a failure cannot hang the suite
            WinPostQueueMsg(hmq, WM_QUIT, nullptr, nullptr);
        }
    });
    run.result = WinDlgBox(HWND_DESKTOP, owner, proc, 0, id, params);
    // Must be set before the join, or the helper would wait out its time and post a WM_QUIT that
    // no dialog is there to take.
    returned = true;
    helper.join();
    return run;
}

} // namespace wintest
