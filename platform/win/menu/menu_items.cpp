// The menu's items and how they are laid out.
#include "platform/win/menu/menu_items.h"

#include <algorithm>
#include <cctype>

#include "platform/gpi/surface.h"

namespace pm::win {

// Reads a flat template whose nesting is given by iLevel. The index i is shared by the whole
// recursion: each call consumes entries of its own level and stops, without consuming it, at the
// first entry of a lower level, which the caller then handles. With levels 0, 1, 1, 0 and the
// first entry a submenu, the inner call takes the two 1s and the outer loop goes on at the last 0.
std::shared_ptr<MenuList> FromTemplate(const MENUTEMPLATE* t, ULONG& i, SHORT level) {
    auto list = std::make_shared<MenuList>();
    while (i < t->cItems && t->aItems[i].iLevel >= level) {
        const MENUITEMTEMPLATE& src = t->aItems[i];
        if (src.iLevel > level) { // a submenu without its item: skip it
            ++i;
            continue;
        }
        MenuItem item;
        item.style = src.afStyle;
        item.attr = src.afAttribute;
        item.id = src.id;
        item.text = src.pszText ? src.pszText : "";
        ++i;
        // i already points past this item, at its first child. A submenu without children gets an
        // empty list, not a null one.
        if (src.afStyle & MIS_SUBMENU) {
            item.sub = FromTemplate(t, i, static_cast<SHORT>(level + 1));
        }
        list->items.push_back(std::move(item));
    }
    return list;
}

// Depth-first, so the first match in template order wins. The pointer refers into the list's
// vector and is valid only until those items are added to or removed.
MenuItem* FindItem(MenuList& list, USHORT id, bool deep) {
    for (MenuItem& item : list.items) {
        if (item.id == id && !(item.style & MIS_SEPARATOR)) {
            return &item;
        }
        if (deep && item.sub) {
            if (MenuItem* found = FindItem(*item.sub, id, true)) {
                return found;
            }
        }
    }
    return nullptr;
}

std::string Label(const std::string& text) {
    return text.substr(0, text.find('\t'));
}
std::string AccelText(const std::string& text) {
    const auto tab = text.find('\t');
    return tab == std::string::npos ? std::string() : text.substr(tab + 1);
}

char Mnemonic(const std::string& text) {
    // Writing the bound as i + 1 keeps an empty text from wrapping around and a trailing '~' from
    // being taken as a mnemonic.
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] == '~' && text[i + 1] != '~') {
            return static_cast<char>(std::tolower(static_cast<unsigned char>(text[i + 1])));
        }
    }
    return 0;
}

LONG TextWidth(const std::string& s) {
    return gpi::QueryTextWidth(s, gpi::TEXT_MNEMONIC);
}

bool Selectable(const MenuItem& item) {
    return !(item.style & MIS_SEPARATOR) && !(item.attr & MIA_DISABLED);
}

// Returns one rectangle per item in list order, so an index here is also an index into the items.
std::vector<RECTL> Layout(const MenuWin& m, LONG cx, LONG cy) {
    std::vector<RECTL> r;
    const LONG cyItem = WinQuerySysValue(HWND_DESKTOP, SV_CYMENU);
    if (m.bar) {
        LONG x = 0;
        for (const MenuItem& item : m.list->items) {
            const std::string label = Label(item.text);
            const LONG w = label.empty() ? 0 : TextWidth(label) + 2 * CX_MARGIN;
            r.push_back(RECTL{x, 0, x + w, cy});
            x += w;
        }
        // Items from a button separator on stand at the right end.
        for (std::size_t i = 0; i < m.list->items.size(); ++i) {
            if (m.list->items[i].style & MIS_BUTTONSEPARATOR) {
                // Taken before the loop moves the last rectangle: with cx 300 and items ending at
                // 220, the shift is 80. A bar that is too narrow gives no positive shift and stays
                // left-aligned.
                const LONG shift = cx - r.back().xRight;
                for (std::size_t j = i; j < r.size() && shift > 0; ++j) {
                    r[j].xLeft += shift;
                    r[j].xRight += shift;
                }
                break;
            }
        }
    } else {
        // y grows upwards, so the first item starts at the top, 2 below the edge.
        LONG y = cy - 2;
        for (const MenuItem& item : m.list->items) {
            const LONG h = (item.style & MIS_SEPARATOR) ? CY_SEPARATOR : cyItem;
            r.push_back(RECTL{2, y - h, cx - 2, y});
            y -= h;
        }
    }
    return r;
}

SIZEL NaturalSize(const MenuWin& m) {
    const LONG cyItem = WinQuerySysValue(HWND_DESKTOP, SV_CYMENU);
    if (m.bar) {
        LONG w = 0;
        for (const MenuItem& item : m.list->items) {
            const std::string label = Label(item.text);
            w += label.empty() ? 0 : TextWidth(label) + 2 * CX_MARGIN;
        }
        return SIZEL{w, cyItem};
    }
    // The 4 is the 2 that Layout leaves free at top and bottom.
    LONG wText = 0, wAccel = 0, h = 4;
    for (const MenuItem& item : m.list->items) {
        wText = std::max(wText, TextWidth(Label(item.text)));
        wAccel = std::max(wAccel, TextWidth(AccelText(item.text)));
        h += (item.style & MIS_SEPARATOR) ? CY_SEPARATOR : cyItem;
    }
    // The accelerator column takes room only if some item has one: text 60 and accelerator 30 give
    // 4 + 18 + 60 + 50 + 10 = 142, otherwise 92.
    return SIZEL{4 + CX_CHECK + wText + (wAccel ? 2 * CX_MARGIN + wAccel : 0) + CX_MARGIN, h};
}

int ItemAt(HWND hwnd, POINTL screen, bool& inside) {
    auto m = ControlState<MenuWin>(hwnd);
    SWP s;
    inside = false;
    if (!m || !WinQueryWindowPos(hwnd, &s) || !WinIsWindowVisible(hwnd)) {
        return -1;
    }
    POINTL p = screen;
    WinMapWindowPoints(HWND_DESKTOP, hwnd, &p, 1);
    if (p.x < 0 || p.y < 0 || p.x >= s.cx || p.y >= s.cy) {
        return -1;
    }
    inside = true;
    const auto rects = Layout(*m, s.cx, s.cy);
    for (std::size_t i = 0; i < rects.size(); ++i) {
        const RECTL& r = rects[i];
        // Half-open bounds give a shared edge to one item only, and an item of zero width is never
        // hit.
        if (p.x >= r.xLeft && p.x < r.xRight && p.y >= r.yBottom && p.y < r.yTop) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

} // namespace pm::win
