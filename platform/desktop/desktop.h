// The desktop: the window behind every other, painted in SYSCLR_BACKGROUND,
// and the shell's own windows (its main window and its task list), all run
// by one thread of their own.
#pragma once

#include "platform/win/win.h"

namespace pm::desktop {

// Starts the desktop thread on the current system and waits until the
// desktop and the shell's windows exist. False when it could not.
bool Start();
// Ends the desktop thread (its windows go with it).
void Stop();

// The shell windows' titles for a version word: minor version above 10 gives
// "Desktop Manager" and "Task List", otherwise "Start Programs" and "Task
// Manager".
const char* ShellMainTitle(USHORT version);
const char* ShellTasksTitle(USHORT version);

// The shell's windows, 0 before Start.
HWND ShellMainWindow();
HWND ShellTasksWindow();

} // namespace pm::desktop
