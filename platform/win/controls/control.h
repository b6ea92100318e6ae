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
//
// A control class here: its procedure declared below and registered in
// EnsureStandardClasses (classes.cpp); its state made at WM_CREATE with
// SetControlState and reached with ControlState; its WM_QUERYDLGCODE answer
// (DLGC_*) for the dialog manager; the keys it does not use passed to
// WinDefWindowProc, which hands them to the owner, so that a dialog sees
// Tab, the arrows it leaves, Enter and Escape; notifications to its owner
// (WM_CONTROL, WM_COMMAND); its fields for the window list that scripts
// dump with SetInspectFields (inspect.h), next to the button's.
#pragma once

#include "platform/win/controls.h"
#include "platform/win/inspect.h"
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

// The fields the window list adds for a class's windows (lock held).
void InspectButton(const Window& w, JsonLine& line);
void InspectListBox(const Window& w, JsonLine& line);
void InspectScrollBar(const Window& w, JsonLine& line);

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
