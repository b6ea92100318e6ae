// The command dispatcher and the menu check marks.
#pragma once

#include "core/types.h"
#include "platform/pm.h"
#include "resources/commands.h"

inline constexpr ULONG ID_RESTARTTIMER = 666;

// Carries out a command; FALSE (and nothing done) for an id that is none.
BOOL DoCommand(HWND hwnd, USHORT idCommand);
// Puts the attribute bits usAttr of item id in the frame's menu bar into the
// state fSet.
void SetMenuCheck(HWND hwnd, USHORT id, USHORT usAttr, BOOL fSet);
// The check marks of the settings, and of item 35 from fUnlimitedFrames.
void InitMenuChecks(void);
void AutoRestartTick(HWND hwnd, USHORT idTimer);
