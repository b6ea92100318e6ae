// The settings block in the user profile, and the command line.
#pragma once

#include "core/types.h"
#include "platform/pm.h"

inline constexpr const char* PSZ_SETTINGSKEY = "PMZELK!";

void LoadSettings(void);
void SaveSettings(void);

// Enters Background Mode during start-up (the profile or /b asked for it).
// A failure is reported with message 711 and leaves the program in a normal
// window with SETTINGS.fBackground 0; FALSE then.
BOOL EnterBackgroundAtStart(void);

// The command line (cmdline.cpp): argv[1] .. argv[argc - 1] amend the
// settings for this run; never ends the program.
void ParseCommandLine(int argc, char* argv[]);
// Decimal text as a 16-bit value, wrapping; no character is refused.
SHORT ParseDecimal(PCSZ pszText);
