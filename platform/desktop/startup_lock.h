#pragma once

#include "platform/win/win.h"

// The start-up lock: one per user, over the registry. A program takes it
// before it looks for a running copy of itself and releases it once its own
// frame exists (and so is published), so two copies started at the same
// moment never both miss each other. Waits at most 10 s for another
// process's start-up, then goes on without it (FALSE); FALSE also when the
// registry is off. Taking it again while holding it does nothing (TRUE).
// Released by WinReleaseStartupLock, and by the end of the process.
BOOL WinRequestStartupLock(HAB hab);
BOOL WinReleaseStartupLock(HAB hab);
