// The settings block in the user profile, and the command line.
#pragma once

#include "core/types.h"

inline constexpr const char* PSZ_SETTINGSKEY = "PMZELK!";

void LoadSettings(void);
void ParseCommandLine(int argc, char* argv[]);
void SaveSettings(void);
