// The command ids: the item ids of the menus and the accelerator table
// (menus.cpp), which every command reaches the client window with.
#pragma once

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
