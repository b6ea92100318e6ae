// The settings block in the user profile, and the command line.
#pragma once

#include "core/types.h"

inline constexpr const char* PSZ_SETTINGSKEY = "PMZELK!";
// The pace, beside the block: the bytes of "unlimited" or "display", with no
// terminating zero.
inline constexpr const char* PSZ_PACEKEY = "PACE";

void LoadSettings(void);
void ParseCommandLine(int argc, char* argv[]);
// The block and the pace, in one update of the profile; message 712 when it
// fails.
void SaveSettings(void);
