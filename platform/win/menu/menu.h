// The menu folder holds the menu control (WC_MENU): its items and layout
// (menu_items.*), its windows, bars and pull-downs (menu.cpp), menu mode,
// run in the dialog folder's modal loop (menu_mode.cpp), and the
// accelerator tables with their translation (accelerators.cpp). This header
// is what the frame and the accelerator translation use of it.
#pragma once

#include "platform/win/controls.h"
#include "platform/win/inspect.h"
#include "platform/win/internal.h"

namespace pm::win {

MRESULT MenuProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// The fields a menu window adds to the window list (inspect.h): its items'
// texts (a separator's empty), those of the disabled ones, and the index of
// the lit item among them (-1 for none).
void InspectMenu(const Window& w, JsonLine& line);

// A key that reached the frame: F10 or a lone Alt enters menu mode on the
// menu bar, Alt with a mnemonic letter opens that item. True when used.
bool MenuKey(HWND hwndFrame, MPARAM mp1, MPARAM mp2);

// The height a frame's menu bar needs at the width cx: its items wrap onto
// further rows of SV_CYMENU pels when one row is too narrow for them.
LONG MenuBarHeight(HWND menu, LONG cx);

// Runs the frame's system menu (under its system menu button, or above the
// frame's icon when it is minimised) and returns as RunMenuMode does
// (menu_items.h). Nothing happens for a frame without FCF_SYSMENU.
int RunSystemMenu(HWND hwndFrame, bool byPointer);

// Whether Left and Right lead from this bar to its frame's system menu.
bool CrossesOver(HWND bar);

} // namespace pm::win
