// The menu folder holds the menu control (WC_MENU): its items and layout
// (menu_items.*), its windows, bars and pull-downs (menu.cpp), menu mode,
// run in the dialog folder's modal loop (menu_mode.cpp), and the
// accelerator tables with their translation (accelerators.cpp). This header
// is what the frame and the accelerator translation use of it.
#pragma once

#include "platform/win/controls.h"
#include "platform/win/internal.h"

namespace pm::win {

MRESULT MenuProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// A key that reached the frame: F10 or a lone Alt enters menu mode on the
// menu bar, Alt with a mnemonic letter opens that item. True when used.
bool MenuKey(HWND hwndFrame, MPARAM mp1, MPARAM mp2);

} // namespace pm::win
