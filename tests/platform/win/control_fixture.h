// A control on its own: a top-level window of the recording class that owns
// it, a headless host whose operations type and click as a user would (and
// whose clipboard copy and paste use), and the control's notifications as the
// owner saw them.
#pragma once

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "platform/host/headless.h"
#include "platform/win/controls.h"
#include "win_fixture.h"

namespace wintest {

class ControlFixture : public WinFixture {
  protected:
    void SetUp() override;
    void TearDown() override;

    // A visible control of `cls` at (x, y) in the owner, owned by it, id 7.
    HWND MakeControl(PCSZ cls, ULONG style, LONG x, LONG y, LONG cx, LONG cy, PCSZ text = nullptr);
    // Keys in the script's names ("shift+left", "ctrl+v"), one after the
    // other, then waits until everything is handled.
    void Keys(std::initializer_list<const char*> names);
    void Type(const std::string& text);
    // Screen coordinates of a point in a window.
    POINTL OnScreen(HWND hwnd, LONG x, LONG y);
    void ClickAt(HWND hwnd, LONG x, LONG y);
    void Wheel(HWND hwnd, LONG x, LONG y, int notches);

    std::string Text(HWND hwnd);
    // The notification codes (SHORT2FROMMP(mp1)) of WM_CONTROL, or the
    // SHORT2FROMMP(mp2) command codes of WM_HSCROLL and WM_VSCROLL, that the
    // owner received, in order; then forgets them.
    std::vector<USHORT> Notes(ULONG msg = WM_CONTROL);

    std::unique_ptr<pm::host::Headless> host;
    HWND owner = 0;
};

} // namespace wintest
