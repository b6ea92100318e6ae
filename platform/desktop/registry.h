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
// folder must be the user's own: a real folder (not a link) of theirs, of
// mode 0700, on a filesystem that can be written, its path at most 4000
// bytes; one that is not there is made 0700. When it is unfit, one line on
// standard error names it and what is wrong, and the registry stays off: no
// window is published, none is seen, and the start-up lock cannot be had.
//
// The desktop thread's own windows (the shell's) are never published.
//
// Once it has published a frame, a process also listens there for another
// start's request to bring its host window to the front (raiserequest.h);
// WinSetActiveWindow on another process's frame sends that request.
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
