// Inside the menu control: shared by the menu windows, the frame (which
// starts menu mode from the keyboard) and the accelerator translation.
#pragma once

#include "platform/win/controls.h"
#include "platform/win/internal.h"

namespace pm::win {

MRESULT MenuProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// A key that reached the frame: F10 or a lone Alt enters menu mode on the
// menu bar, Alt with a mnemonic letter opens that item. True when used.
bool MenuKey(HWND hwndFrame, MPARAM mp1, MPARAM mp2);

} // namespace pm::win
