// The command dispatcher and the menu check marks.
#pragma once

#include "core/types.h"
#include "platform/pm.h"

inline constexpr USHORT IDM_CLEARWINDOW = 11;
inline constexpr USHORT IDM_NEWPATTERN = 12;
inline constexpr USHORT IDM_ABOUT = 13;
inline constexpr USHORT IDM_PAUSE = 14;
inline constexpr USHORT IDM_BACKGROUND = 15;
inline constexpr USHORT IDM_PLAID = 22;
inline constexpr USHORT IDM_AUTORESTART = 23;
inline constexpr USHORT IDM_FRICTION = 24;
inline constexpr USHORT IDM_VARIABLECOLOR = 25;
inline constexpr USHORT IDM_OPTIONS = 27;
inline constexpr USHORT IDM_UNLIMITEDFRAMES = 35; // the pace off: frames without delay
inline constexpr USHORT IDM_SHAPES = 58;
inline constexpr USHORT IDM_QUIT = 65;
inline constexpr USHORT IDM_SAVE = 67;
inline constexpr USHORT IDM_HELP = 70;
inline constexpr ULONG ID_RESTARTTIMER = 666;

// Carries out a command; FALSE (and nothing done) for an id that is none.
BOOL DoCommand(HWND hwnd, USHORT idCommand);
// Puts the attribute bits usAttr of item id in the frame's menu bar into the
// state fSet.
void SetMenuCheck(HWND hwnd, USHORT id, USHORT usAttr, BOOL fSet);
// The check marks of the settings, and of item 35 from fUnlimitedFrames.
void InitMenuChecks(void);
void AutoRestartTick(HWND hwnd, USHORT idTimer);
