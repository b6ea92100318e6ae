// Resources: the program hands the platform its strings, menus, accelerator
// tables, dialog templates and icons, each under a type and an id, before it
// uses them. The platform keeps pointers: the data must live as long as the
// program (static tables).
#pragma once

#include <vector>

#include "platform/base/pmdef.h"

inline constexpr ULONG RT_POINTER = 1;    // an icon: ICONDATA
inline constexpr ULONG RT_MENU = 4;       // MENUTEMPLATE
inline constexpr ULONG RT_DIALOG = 5;     // DLGTEMPLATE
inline constexpr ULONG RT_STRING = 6;     // a terminated string
inline constexpr ULONG RT_ACCELTABLE = 8; // ACCELTABLE

struct RESOURCE {
    ULONG type;
    ULONG id;
    const void* pData;
};

// An icon as rows of key characters: alColors[i] is the colour index of the
// character pszKeys[i]; any other character is transparent.
struct ICONDATA {
    USHORT cx;
    USHORT cy;
    const char* const* apszRows; // cy rows, top row first, cx characters each
    const char* pszKeys;
    const LONG* alColors;
};

// A menu: its items in order, each submenu's items right after it one level
// deeper (level 0 is the bar itself). A '~' in a text marks the mnemonic; a
// tab separates the item's text from its accelerator text.
struct MENUITEMTEMPLATE {
    SHORT iLevel;
    USHORT afStyle;     // MIS_*
    USHORT afAttribute; // MIA_*
    USHORT id;
    PCSZ pszText;
};
struct MENUTEMPLATE {
    ULONG cItems;
    const MENUITEMTEMPLATE* aItems;
};

// An accelerator: fs (AF_*), the key (a character with AF_CHAR, a VK_* with
// AF_VIRTUALKEY) and the command it sends.
struct ACCEL {
    USHORT fs;
    USHORT key;
    USHORT cmd;
};
struct ACCELTABLE {
    USHORT cAccel;
    USHORT codepage;
    const ACCEL* aaccel;
};

// Registers (or replaces) resources of the program's own module (hmod 0).
BOOL WinRegisterResources(const RESOURCE* aRes, ULONG cRes);

namespace pm::win {
// The data registered under type and id, or null.
const void* FindResource(ULONG type, ULONG id);
// Every resource registered under type, in the order of their ids.
std::vector<const void*> ResourcesOf(ULONG type);
} // namespace pm::win
