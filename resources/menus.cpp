// Menu 10, the menu bar; menu 60, the Background Mode pop-up; accelerator
// table 10. Command ids are the item ids.
#include "resources/resources.h"

namespace {

constexpr USHORT MIS_SUBTEXT = MIS_TEXT | MIS_SUBMENU;

// The first field is the depth: 0 is an item of the bar, and the 1s after it form its submenu, so
// order decides where an item belongs. Items 31 to 35 fall under "Speed" because they stand
// between 30 and 44. The text after the tab only shows the shortcut; the key itself works through
// aAccels, so the two must be changed together.
const MENUITEMTEMPLATE aMainItems[] = {
    {0, MIS_SUBTEXT, 0, 10, "~Commands"},
    {1, MIS_TEXT, 0, 14, "~Pause\t^H"},
    {1, MIS_TEXT, 0, 12, "~New Pattern\t^R"},
    {1, MIS_TEXT, 0, 11, "~Clear Window\t^C"},
    {1, MIS_TEXT, 0, 15, "~Background\t^B"},
    {1, MIS_TEXT, 0, 67, "~Save Current Settings\t^W"},
    {1, MIS_SEPARATOR, 0, 0, nullptr},
    {1, MIS_TEXT, 0, 13, "~About Zelk..."},
    {0, MIS_SUBTEXT, 0, 20, "~View"},
    {1, MIS_TEXT, 0, 22, "~Plaid\t^P"},
    {1, MIS_TEXT, 0, 23, "~AutoRestart\t^A"},
    {1, MIS_TEXT, 0, 24, "~Friction\t^F"},
    {1, MIS_TEXT, 0, 25, "~Variable Color \t^V"},
    {1, MIS_SEPARATOR, 0, 0, nullptr},
    {1, MIS_TEXT, 0, 27, "~Options...\t^O"},
    {1, MIS_TEXT, 0, 58, "Active ~Shapes...\t^S"},
    {0, MIS_SUBTEXT, 0, 30, "~Speed"},
    {1, MIS_TEXT, 0, 31, "~Slow"},
    {1, MIS_TEXT, 0, 32, "~Medium"},
    {1, MIS_TEXT, 0, 33, "~Fast"},
    {1, MIS_TEXT, 0, 34, "~Turbo!"},
    {1, MIS_SEPARATOR, 0, 0, nullptr},
    {1, MIS_TEXT, 0, 35, "~Unlimited Frames"},
    {0, MIS_SUBTEXT, 0, 44, "Si~ze"},
    {1, MIS_TEXT, 0, 40, "~Small"},
    {1, MIS_TEXT, 0, 41, "~Regular"},
    {1, MIS_TEXT, 0, 42, "~Large"},
    {1, MIS_TEXT, 0, 43, "~Hunkin'"},
    {0, MIS_HELP | MIS_BUTTONSEPARATOR, 0, 70, "~Help"},
};

// Apart from 66 and 65 the ids are those of the menu bar, so both menus give the same commands.
// Command 15 is "Background" there and "Restore Zelk" here: one id serves both directions.
const MENUITEMTEMPLATE aPopupItems[] = {
    {0, MIS_SUBTEXT, 0, 66, ""},           {1, MIS_TEXT, 0, 14, "~Pause"},
    {1, MIS_TEXT, 0, 12, "~New Pattern"},  {1, MIS_TEXT, 0, 11, "~Clear Window"},
    {1, MIS_SEPARATOR, 0, 0, nullptr},     {1, MIS_TEXT, 0, 67, "~Save Current Settings"},
    {1, MIS_TEXT, 0, 15, "~Restore Zelk"}, {1, MIS_TEXT, 0, 65, "~Quit Zelk"},
};

// A character accelerator is matched with its case, which is why every letter in aAccels appears
// twice, as 'W' and 'w' both giving 67; otherwise Caps Lock would disable the shortcut.
constexpr USHORT AF_CTRLCHAR = AF_CHAR | AF_CONTROL;

const ACCEL aAccels[] = {
    {AF_CTRLCHAR, 'W', 67}, {AF_CTRLCHAR, 'w', 67}, {AF_CTRLCHAR, 'C', 11}, {AF_CTRLCHAR, 'c', 11},
    {AF_CTRLCHAR, 'R', 12}, {AF_CTRLCHAR, 'r', 12}, {AF_CTRLCHAR, 'H', 14}, {AF_CTRLCHAR, 'h', 14},
    {AF_CTRLCHAR, 'B', 15}, {AF_CTRLCHAR, 'b', 15}, {AF_CTRLCHAR, 'S', 58}, {AF_CTRLCHAR, 's', 58},
    {AF_CTRLCHAR, 'P', 22}, {AF_CTRLCHAR, 'p', 22}, {AF_CTRLCHAR, 'A', 23}, {AF_CTRLCHAR, 'a', 23},
    {AF_CTRLCHAR, 'F', 24}, {AF_CTRLCHAR, 'f', 24}, {AF_CTRLCHAR, 'O', 27}, {AF_CTRLCHAR, 'o', 27},
    {AF_CTRLCHAR, 'V', 25}, {AF_CTRLCHAR, 'v', 25},
};

} // namespace

// The counts come from the arrays, so a new row needs no other change here.
const MENUTEMPLATE menuMain = {sizeof aMainItems / sizeof aMainItems[0], aMainItems};
const MENUTEMPLATE menuPopup = {sizeof aPopupItems / sizeof aPopupItems[0], aPopupItems};
const ACCELTABLE accelMain = {sizeof aAccels / sizeof aAccels[0], 850, aAccels};
