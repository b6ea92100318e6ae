// How the platform shows the program (the system value SV_HOSTMODE), read
// once at start-up, and what each mode changes:
// - HOSTMODE_WINDOW: nothing.
// - HOSTMODE_WALLPAPER: the program is the real desktop's background, so it
//   runs in Background Mode whatever the settings say and can never leave
//   it (command 15 does nothing: Ctrl+B, a Shift+double click, and the
//   pop-up's "~Restore Zelk", which is disabled); Save Current Settings
//   writes fBackground as the profile had it, so a later normal start is
//   not forced into the mode by the wallpaper.
// - HOSTMODE_MODULE: a screen saver's module, in Background Mode likewise;
//   it neither looks for another copy nor takes the start-up lock (the
//   platform publishes none of its windows), and never writes the profile.
#pragma once

#include "core/types.h"
#include "platform/pm.h"

extern USHORT usHostMode;         // HOSTMODE_WINDOW, _WALLPAPER or _MODULE
extern USHORT fProfileBackground; // SETTINGS.fBackground as loaded from the profile

void QueryHostMode(void);
// TRUE when Background Mode is the only mode of this run.
BOOL BackgroundOnly(void);
// Enters Background Mode at the end of start-up's settings steps when the
// host wants it and neither the profile nor the command line has entered
// it; a failure is reported with 711 and leaves a normal window.
void EnterHostBackground(void);
