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

// Runs menu mode on a bar (item `open` lit, its pull-down open when
// openSubmenu) until an item is chosen or the menu is dismissed, then posts
// the chosen item's command. A double click on closeButton chooses the item
// closeId (the system menu's Close).
void RunMenuMode(HWND bar, int open, bool openSubmenu, bool byPointer, bool popup,
                 HWND closeButton = 0, USHORT closeId = 0);

// A menu bar window holding list, sized to its items.
HWND CreateBar(HWND parent, HWND owner, ULONG id, std::shared_ptr<MenuList> list);

} // namespace pm::win
