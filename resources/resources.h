// The program's resources: menus, the accelerator table, the dialog
// templates, the string table and the icon, by id. The platform keeps pointers to these tables,
// which live for the whole run.
#pragma once

#include "platform/pm.h"

inline constexpr ULONG ID_RESOURCES = 10; // frame: menu, accelerators, icon
inline constexpr ULONG ID_POPUPMENU = 60;
inline constexpr ULONG ID_DLGABOUT = 100;
inline constexpr ULONG ID_DLGOPTIONS = 200;
inline constexpr ULONG ID_DLGHELP = 503;
inline constexpr ULONG ID_DLGSHAPES = 600;

extern const MENUTEMPLATE menuMain;
extern const MENUTEMPLATE menuPopup;
extern const ACCELTABLE accelMain;
extern const ICONDATA iconZelk;
extern const DLGTEMPLATE dlgAbout;
extern const DLGTEMPLATE dlgOptions;
extern const DLGTEMPLATE dlgHelp;
extern const DLGTEMPLATE dlgShapes;

// Hands every resource to the platform; called first thing at start-up, in
// place of the resources a program file would carry.
BOOL RegisterResources(void);
