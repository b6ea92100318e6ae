// Inside the menu control: the items, the menu windows' state, their layout,
// and the entry to menu mode, shared by the control's files (menu.cpp, the
// control; menu_mode.cpp, the modal loop).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/win/controls.h"
#include "platform/win/internal.h"
#include "platform/win/resources.h"

namespace pm::win {

struct MenuList;

struct MenuItem {
    USHORT style = 0;
    USHORT attr = 0;
    USHORT id = 0;
    std::string text;
    std::shared_ptr<MenuList> sub;
};

struct MenuList {
    std::vector<MenuItem> items;
};

// A menu window's state. Its owner thread reads it freely; the fields the
// window list shows (the items' texts and attributes, hilite) change only
// with the window-system lock held, since the list is read from any thread.
struct MenuWin {
    std::shared_ptr<MenuList> list;
    bool bar = true;
    int hilite = -1;
    HWND pulldown = 0; // the open pull-down of a bar
    HWND root = 0;     // for a pull-down: its bar
    bool inMenuMode = false;
    bool endRequested = false;
};

constexpr LONG CX_CHECK = 18;
constexpr LONG CX_MARGIN = 10;
constexpr LONG CY_SEPARATOR = 8;

std::shared_ptr<MenuList> FromTemplate(const MENUTEMPLATE* t, ULONG& i, SHORT level);
// The item with that id, searching submenus when asked.
MenuItem* FindItem(MenuList& list, USHORT id, bool deep);
std::string Label(const std::string& text);     // the text before the tab
std::string AccelText(const std::string& text); // the text after it
char Mnemonic(const std::string& text);         // the letter after '~', lower case
LONG TextWidth(const std::string& s);
bool Selectable(const MenuItem& item);
// The rectangles of the items in the menu window's coordinates.
std::vector<RECTL> Layout(const MenuWin& m, LONG cx, LONG cy);
SIZEL NaturalSize(const MenuWin& m);
// The item of menu window hwnd under a screen point (-1: none); inside tells
// whether the point is on the window at all.
int ItemAt(HWND hwnd, POINTL screen, bool& inside);

// How menu mode starts on a bar.
struct MenuRun {
    int open = 0;             // the item lit first
    bool openSubmenu = false; // its pull-down open from the start
    bool byPointer = false;   // started by a press that is still held
    bool popup = false;       // only the pull-down shows: Escape leaves at once
    HWND doubleButton = 0;    // a double click on this window chooses doubleId
    USHORT doubleId = 0;      // (the system menu's Close, a minimised frame's Restore)
    // Left from the first item or Right from the last leaves menu mode
    // towards the frame's other menu (the menu bar and the system menu reach
    // each other this way) instead of wrapping round.
    bool crossesOver = false;
};

// Runs menu mode on a bar until an item is chosen or the menu is dismissed,
// then posts the chosen item's command. Returns -1 or 1 when Left or Right
// left it past an end (MenuRun::crossesOver), else 0.
int RunMenuMode(HWND bar, const MenuRun& run);

// The frame's menu bar and system menu by the keyboard: runs the menu
// `crossed` left (a RunMenuMode answer) and keeps crossing between the two
// while Left and Right lead past an end. fromSystemMenu: that menu was the
// system menu. Lock NOT held.
void CrossFrameMenus(HWND hwndFrame, int crossed, bool fromSystemMenu);

// The layout of a bar's rows at a width: the height it needs (a multiple of
// SV_CYMENU, at least one row).
LONG BarHeight(const MenuWin& m, LONG cx);

// A menu bar window holding list, sized to its items.
HWND CreateBar(HWND parent, HWND owner, ULONG id, std::shared_ptr<MenuList> list);

} // namespace pm::win
