// The controls folder holds the standard control classes, one file per
// class: the frame's title bar (titlebar.cpp), its system menu button
// (sysmenu.cpp) and its minimise and maximise buttons (minmax.cpp), the
// static control (static.cpp), the button control with its push buttons and
// check boxes (button.cpp), the entry field (entryfield.cpp), the list box
// (listbox.cpp) and the scroll bar (scrollbar.cpp); look.* holds what the
// last three share. Their styles and messages are the API in
// platform/win/controls.h; a control's own state is reached through
// ControlState (platform/win/internal.h), its small words through its window
// words.
#pragma once

#include "platform/win/controls.h"
#include "platform/win/internal.h"

namespace pm::win {

MRESULT TitleBarProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
MRESULT SysMenuProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
MRESULT MinMaxProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
MRESULT StaticProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
MRESULT ButtonProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
MRESULT EntryFieldProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
MRESULT ScrollBarProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
MRESULT ListBoxProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// The frame a frame control belongs to.
inline HWND FrameOf(HWND control) {
    return WinQueryWindow(control, QW_PARENT);
}

inline bool IsActiveFrame(HWND frame) {
    return WinQueryActiveWindow(HWND_DESKTOP) == frame;
}

inline void FillBox(HPS hps, LONG x0, LONG y0, LONG x1, LONG y1, LONG color) {
    RECTL r{x0, y0, x1, y1};
    WinFillRect(hps, &r, color);
}

} // namespace pm::win
