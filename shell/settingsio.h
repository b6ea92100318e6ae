// The settings block in the user profile, and the command line.
#pragma once

#include "core/types.h"
#include "platform/pm.h"

inline constexpr const char* PSZ_SETTINGSKEY = "PMZELK!";
// The pace, beside the block: the bytes of "unlimited" or "display", with no
// terminating zero.
inline constexpr const char* PSZ_PACEKEY = "PACE";

void LoadSettings(void);
// The block and the pace, in one update of the profile; message 712 when it
// fails.
void SaveSettings(void);

// Enters Background Mode during start-up (the profile or /b asked for it).
// A failure is reported with message 711 and leaves the program in a normal
// window with SETTINGS.fBackground 0; FALSE then.
BOOL EnterBackgroundAtStart(void);

// The command line (cmdline.cpp): argv[1] .. argv[argc - 1] amend the
// settings for this run; never ends the program.
void ParseCommandLine(int argc, char* argv[]);
// The value of a text of 1 to 5 decimal digits when it fits a SHORT; 0 for
// any other text (a sign, a blank, another character, more digits), which
// no caller takes for a value.
SHORT ParseDecimal(PCSZ pszText);
