// Running a dialog on the test's thread while a second thread waits until it
// is up, then types, clicks and looks; the input helpers both use.
#pragma once

#include <functional>

#include "platform/win/controls.h"
#include "platform/win/dialog/dlg.h"
#include "platform/win/resources.h"
#include "win_fixture.h"

namespace wintest {

void KeyDown(USHORT vkey, USHORT ch = 0, USHORT shift = 0);
void KeyUp(USHORT vkey, USHORT ch = 0, USHORT shift = 0);
void PressKey(USHORT vkey, USHORT ch = 0, USHORT shift = 0);
void ClickOn(HWND hwnd, int button = 1); // at the window's centre
// The pointer moved to p, the first button at p, and both as a click.
void MoveTo(POINTL p);
void Button1(bool down, POINTL p);
void ClickAt(POINTL p);
// The centre of a window, in screen coordinates.
POINTL Centre(HWND hwnd);
// Every queue idle, or the dialog hidden (its loop is over).
void Settle(HWND dlg = 0);

struct DialogRun {
    ULONG result = 0;
    bool sawDialog = false;
    bool rescued = false; // the dialog did not end and was ended by force
};

// Registers t as dialog template id, runs WinDlgBox(HWND_DESKTOP, owner,
// proc, 0, id, params) on this thread and, once a dialog frame of that id
// is visible and active, `act` on another thread with it.
DialogRun RunDialog(HMQ hmq, const DLGTEMPLATE& t, ULONG id, HWND owner, PFNWP proc,
                    const std::function<void(HWND dlg)>& act, PVOID params = nullptr);

} // namespace wintest
