// The shell's task list: the switch list's entries, one a row, with the
// buttons "~Switch to", "~Close" and "~Hide". A click selects a row, a
// double click or Enter switches to its program (the frame restored when
// minimised, brought to the top and made active) and hides the list;
// Close sends the program's frame WM_CLOSE, as its own Close would; Esc
// and the list's own Close hide it. Ctrl+Esc anywhere brings it up (the
// window manager posts WM_SYSCOMMAND SC_TASKMANAGER to its client).
//
// The shell's main window is a small launcher whose one button,
// "~Task List", does the same.
#pragma once

#include "platform/win/win.h"

namespace pm::desktop {

inline constexpr const char* TASKLIST_CLASS = "#tasklist";
inline constexpr const char* LAUNCHER_CLASS = "#launcher";

// Registers both classes on the desktop thread.
void RegisterShellClasses(HAB hab);
// Brings up the task list whose frame is given (desktop thread).
void ShowTaskList(HWND hwndTasksFrame);

} // namespace pm::desktop
