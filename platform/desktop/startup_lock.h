#pragma once

#include "platform/win/win.h"

// The start-up lock: one per user, over the registry. A program takes it
// before it looks for a running copy of itself and releases it once its own
// frame exists (and so is published), so two copies started at the same
// moment never both miss each other. Waits at most 10 s for another
// process's start-up; FALSE when it was not had by then, or when the
// registry is off, with one line on standard error saying why: the caller
// must then not start, since it cannot tell whether another copy runs. A
// signal asking the process to end ends the wait at once: FALSE, no line.
// Taking it again while holding it does nothing (TRUE).
// Released by WinReleaseStartupLock, and by the end of the process.
BOOL WinRequestStartupLock(HAB hab);
BOOL WinReleaseStartupLock(HAB hab);
