// The per-user registry of top-level frames, shared between processes, so
// that a program sees the windows of the user's other programs (the
// single-instance check of a second copy finds the first, in any host).
//
// One file per frame in the registry folder: PM_RUNTIME_DIR when set, else
// $XDG_RUNTIME_DIR/pm-windows, else /tmp/pm-windows-UID. A file is named
// "w-PID-STAMP-N" and holds the frame's title; its owner holds an exclusive
// advisory lock on it for as long as the frame exists, so the file of a
// process that crashed or was killed is unlocked: readers ignore it and
// remove it. A title change writes a new file before the old one goes. The
// folder must be a real folder of ours that nobody else may write to; when
// it is not (or cannot be made), one line on standard error says so and the
// registry stays off: no window is published and none is seen.
//
// The desktop thread's own windows (the shell's) are never published.
#pragma once

#include "platform/desktop/startup_lock.h"
#include "platform/win/win.h"

namespace pm::desktop {

// Starts publishing this system's frames, except those of thread
// desktopTid, and seeing the other processes'.
void StartRegistry(TID desktopTid);
// Withdraws every frame of this process.
void StopRegistry();

} // namespace pm::desktop
