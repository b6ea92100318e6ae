// Reading the switch list, for the shell's task list.
#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "platform/win/win.h"

namespace pm::win {

std::vector<std::pair<HSWITCH, SWCNTRL>> SwitchEntries();
// Called (on the changing thread) after every change of the list.
void SetSwitchListListener(std::function<void()> listener);
void ClearSwitchList(); // a new system starts with an empty list

// The task list's frame: Ctrl+Esc, wherever the focus is, posts its client
// WM_SYSCOMMAND SC_TASKMANAGER instead of reaching a window. 0: none.
void SetTaskListWindow(HWND hwndFrame);
HWND TaskListWindow();
} // namespace pm::win
