// The string table: the title, the error messages (700 to 719) and the lines
// of the Help dialog (586 to 613). Double spaces and trailing blanks belong
// to the texts.
#include "resources/resources.h"

namespace {

// Strings are found by id, not by their place in the table, so the 700s may stand before the 500s
// and 702 may be absent. Callers use the bare numbers: SetBackgroundMode shows 714 when the
// shell's windows are unknown, and ApplyDesktopColor shows 703 when it gets no presentation space.
// The help sentences are broken by hand, since a list box does not wrap; the text begun in 587
// runs on to 590, so a longer wording may mean moving words between several ids.
const RESOURCE aStrings[] = {
    {RT_STRING, 700, "Please see 'Help' menu item for information on command line switches"},
    {RT_STRING, 701, "Only one instance of PM Zelk! can run at a time"},
    {RT_STRING, 703, "Out of Memory"},
    {RT_STRING, 704, "General Failure - Bailing..."},
    {RT_STRING, 705, "Unable to Enter Mem Pig Mode"},
    {RT_STRING, 706, "Unable to Add Switch Entry"},
    {RT_STRING, 707, "Can't Reallocate Ring2 Stack - Quit Zelk! Now"},
    {RT_STRING, 708, "Unable to Exit MemPig Mode, Quit Zelk! Now"},
    {RT_STRING, 709, "Unable to reset viewport, Quit Zelk! Now"},
    {RT_STRING, 710, "Background menu failure"},
    {RT_STRING, 711, "Unable to Enter Background Mode"},
    {RT_STRING, 712, "Unable to Save Current Settings"},
    {RT_STRING, 713, "PM Zelk!"},
    {RT_STRING, 714, "Unable to find shell windows"},
    {RT_STRING, 715, "Can't create paint thead - Bailing..."},
    {RT_STRING, 716, "No Valid Shapes on Command Line, Using Default"},
    {RT_STRING, 717, "Invalid Size, see Help dialog"},
    {RT_STRING, 718, "Invalid Sped, see Help dialog"},
    {RT_STRING, 719, "Invalid Restart Time, see Help dialog"},
    {RT_STRING, 586, "Memory Pig Mode:"},
    {RT_STRING, 587, "Makes repaints nicer at the expense of"},
    {RT_STRING, 588, "memory and some speed.  See 'Options...'"},
    {RT_STRING, 589, "for just how much memory this takes up "},
    {RT_STRING, 590, "on your system."},
    {RT_STRING, 591, " "},
    {RT_STRING, 592, "Background Mode:"},
    {RT_STRING, 593, "Double click in client area to toggle"},
    {RT_STRING, 594, "into background mode.  Shift + double"},
    {RT_STRING, 595, "click on background to exit background"},
    {RT_STRING, 596, "mode.  Or use the pop-up menu..."},
    {RT_STRING, 597, " "},
    {RT_STRING, 598, "Right button + Shift anywhere on background"},
    {RT_STRING, 599, "brings up menu of available functions.  Right"},
    {RT_STRING, 600, "button while left is down does the same."},
    {RT_STRING, 601, " "},
    {RT_STRING, 602, "Command Line Stuff:"},
    {RT_STRING, 603, "/s:[ersho] - Set Initial Active Shapes"},
    {RT_STRING, 604, "/z:[smlh] - Set Initial Size"},
    {RT_STRING, 605, "/v:[smft] - Set Initial Speed"},
    {RT_STRING, 606, "/t:#(sec) - Set AutoRestart Delay"},
    {RT_STRING, 607, "/b - Start Zelk in Background Mode"},
    {RT_STRING, 608, "/h - Help.  See this dialog "},
    {RT_STRING, 609, "/c - Variable color on"},
    {RT_STRING, 610, "/p - Plaid on"},
    {RT_STRING, 611, "/f - Friction on"},
    {RT_STRING, 612, "/a - AutoRestart on"},
    {RT_STRING, 613, "/m - MemPig mode on"},
};

} // namespace

// The strings go first, and if they are refused the && skips the second call, so nothing else is
// registered. If only the second call fails, the result is FALSE but the strings are not withdrawn
// here.
BOOL RegisterResources(void) {
    // Type and id together identify a resource: the menu bar, the accelerators and the icon all
    // use 10, because a standard frame window finds its resources under one id. This array ends
    // with the function, while the tables its rows point to last for the whole run.
    const RESOURCE aOthers[] = {
        {RT_MENU, ID_RESOURCES, &menuMain},        {RT_MENU, ID_POPUPMENU, &menuPopup},
        {RT_ACCELTABLE, ID_RESOURCES, &accelMain}, {RT_POINTER, ID_RESOURCES, &iconZelk},
        {RT_DIALOG, ID_DLGABOUT, &dlgAbout},       {RT_DIALOG, ID_DLGOPTIONS, &dlgOptions},
        {RT_DIALOG, ID_DLGHELP, &dlgHelp},         {RT_DIALOG, ID_DLGSHAPES, &dlgShapes},
    };
    return WinRegisterResources(aStrings, sizeof aStrings / sizeof aStrings[0]) &&
           WinRegisterResources(aOthers, sizeof aOthers / sizeof aOthers[0]);
}
