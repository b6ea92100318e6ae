// The program's resources: menus, the accelerator table, the string table
// and the icon, by id. The platform keeps pointers to these tables, which
// live for the whole run.
#pragma once

#include "platform/pm.h"

inline constexpr ULONG ID_RESOURCES = 10; // frame: menu, accelerators, icon
inline constexpr ULONG ID_POPUPMENU = 60;

extern const MENUTEMPLATE menuMain;
extern const MENUTEMPLATE menuPopup;
extern const ACCELTABLE accelMain;
extern const ICONDATA iconZelk;

// Hands every resource to the platform; called first thing at start-up, in
// place of the resources a program file would carry.
BOOL RegisterResources(void);
