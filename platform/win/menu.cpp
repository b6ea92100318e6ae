// The menu control: a menu bar (one row of items along the top of a frame, or
// a bar of its own elsewhere) and the pull-down menus that hang from its
// items.
//
// Menu mode runs inside the call that starts it (a press on the bar,
// MM_STARTMENUMODE, F10): the bar captures the pointer, a hook takes the
// thread's pointer and key input, and a message loop of its own runs until an
// item is chosen or the menu is dismissed. The chosen item's command is
// posted to the bar's owner afterwards: WM_COMMAND (source CMDSRC_MENU),
// WM_HELP for MIS_HELP items, WM_SYSCOMMAND for MIS_SYSCOMMAND items.
//
// Looks, ours: items are SV_CYMENU pels high; a pull-down has a check mark
// column on the left and the accelerator text (after a tab) right-aligned;
// an item whose text is empty takes no room on a bar, so a bar of such items
// is invisible and only its pull-down shows (pop-up menus use this).
#include "platform/win/menu.h"

#include <algorithm>
#include <cstring>

#include "platform/gpi/surface.h"
#include "platform/win/frame.h"
#include "platform/win/resources.h"

namespace pm::win {

namespace {

// Declared ahead because the types are recursive: an item points to a list, and a list holds
// items.
struct MenuList;

struct MenuItem {
    USHORT style = 0;
    USHORT attr = 0;
    USHORT id = 0;
    std::string text;
    // Shared, not copied, by the pull-down window that shows it, so a change to an item is seen by
    // the bar and by an open pull-down alike.
    std::shared_ptr<MenuList> sub;
};

struct MenuList {
    std::vector<MenuItem> items;
};

// The state of one menu window, whether bar or pull-down; `bar` tells which. Windows get a copy of
// the struct, but the copies share the same MenuList.
struct MenuWin {
    std::shared_ptr<MenuList> list;
    bool bar = true;
    // Index into list->items, or -1 when nothing is highlighted.
    int hilite = -1;
    HWND pulldown = 0; // the open pull-down of a bar
    HWND root = 0;     // for a pull-down: its bar
    bool inMenuMode = false;
    // Set by MM_ENDMENUMODE and tested by the loop in RunMenuMode, which clears it at each start.
    bool endRequested = false;
};

constexpr LONG CX_CHECK = 18;
constexpr LONG CX_MARGIN = 10;
constexpr LONG CY_SEPARATOR = 8;

// The class name is checked before the cast, because `extra` carries no type of its own. The lock
// covers only the lookup; the returned pointer keeps the state alive even if the window is
// destroyed while a caller still uses it.
std::shared_ptr<MenuWin> StateOf(HWND hwnd) {
    System* sys = Current();
    if (!sys) {
        return nullptr;
    }
    auto lock = LockSystem(*sys);
    Window* w = FindWindow(*sys, hwnd);
    if (!w || !w->cls || w->cls->name != WC_MENU) {
        return nullptr;
    }
    return std::static_pointer_cast<MenuWin>(w->extra);
}

// The template is a flat array in which a submenu's items follow their parent one level deeper.
// `i` is shared by all recursion levels, so the caller resumes where the submenu stopped. With
// levels 0, 1, 1, 0 and the first entry a submenu, the inner call takes entries 1 and 2, stops at
// entry 3, and the outer call adds that to its own list.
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
        // Must come before the recursion, which expects `i` to stand on the first entry of the
        // submenu.
        ++i;
        if (src.afStyle & MIS_SUBMENU) {
            item.sub = FromTemplate(t, i, static_cast<SHORT>(level + 1));
        }
        list->items.push_back(std::move(item));
    }
    return list;
}

// The item with that id, searching submenus when asked.
MenuItem* FindItem(MenuList& list, USHORT id, bool deep) {
    // Depth first, and the first match wins: an item's submenu is searched before its next
    // sibling. Separators never match, whatever their id. The result points into the list's
    // vector, so it holds only as long as that vector is not resized.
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

// Without a tab, find returns npos and substr yields the whole text.
std::string Label(const std::string& text) {
    return text.substr(0, text.find('\t'));
}
std::string AccelText(const std::string& text) {
    const auto tab = text.find('\t');
    return tab == std::string::npos ? std::string() : text.substr(tab + 1);
}

char Mnemonic(const std::string& text) {
    // The bound i + 1 < size keeps the look at the next character inside the text and lets a
    // trailing tilde count for nothing. "Mi~nimize" gives 'n'; the result is lower case, so
    // callers lower the typed character as well.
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

// Drawing does not depend on this; it decides what can be stepped to, highlighted by the pointer
// in a pull-down, or chosen.
bool Selectable(const MenuItem& item) {
    return !(item.style & MIS_SEPARATOR) && !(item.attr & MIA_DISABLED);
}

// The rectangles of the items in the menu window's coordinates.
std::vector<RECTL> Layout(const MenuWin& m, LONG cx, LONG cy) {
    // Gets exactly one rectangle per item, in item order, so an index into one is an index into
    // the other. PaintMenu and ItemAt both rely on this, and using the same layout keeps what is
    // drawn and what is hit in step.
    std::vector<RECTL> r;
    const LONG cyItem = WinQuerySysValue(HWND_DESKTOP, SV_CYMENU);
    if (m.bar) {
        LONG x = 0;
        for (const MenuItem& item : m.list->items) {
            const std::string label = Label(item.text);
            // A label 40 pels wide gives an item of 60. An empty one gives width 0, which no point
            // can hit because the right edge is exclusive.
            const LONG w = label.empty() ? 0 : TextWidth(label) + 2 * CX_MARGIN;
            r.push_back(RECTL{x, 0, x + w, cy});
            x += w;
        }
        // Items from a button separator on stand at the right end.
        for (std::size_t i = 0; i < m.list->items.size(); ++i) {
            if (m.list->items[i].style & MIS_BUTTONSEPARATOR) {
                // The free room at the right end. With cx 300 and items ending at 200, everything
                // from the separator on moves by 100. When the items already fill or overrun the
                // bar, the shift is not positive and they stay where they are.
                const LONG shift = cx - r.back().xRight;
                for (std::size_t j = i; j < r.size() && shift > 0; ++j) {
                    r[j].xLeft += shift;
                    r[j].xRight += shift;
                }
                break;
            }
        }
    } else {
        // The y axis points up, so the first item starts at the top, below a border of 2 pels, and
        // y falls with each item. With cy 100 and items 20 high, the first spans 78 to 98 and the
        // second 58 to 78.
        LONG y = cy - 2;
        for (const MenuItem& item : m.list->items) {
            const LONG h = (item.style & MIS_SEPARATOR) ? CY_SEPARATOR : cyItem;
            r.push_back(RECTL{2, y - h, cx - 2, y});
            y -= h;
        }
    }
    return r;
}

// Must agree with Layout: the same item widths on a bar, the same item heights in a pull-down.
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
    // The 4 is the border, 2 pels at the top and 2 at the bottom, as Layout leaves it.
    LONG wText = 0, wAccel = 0, h = 4;
    for (const MenuItem& item : m.list->items) {
        wText = std::max(wText, TextWidth(Label(item.text)));
        wAccel = std::max(wAccel, TextWidth(AccelText(item.text)));
        h += (item.style & MIS_SEPARATOR) ? CY_SEPARATOR : cyItem;
    }
    // Border, check column, widest label, accelerator column with its gap, right margin. With 60
    // for the label and 40 for the accelerator that is 4 + 18 + 60 + 60 + 10 = 152; without any
    // accelerator it is 92.
    return SIZEL{4 + CX_CHECK + wText + (wAccel ? 2 * CX_MARGIN + wAccel : 0) + CX_MARGIN, h};
}

void DrawCheck(HPS hps, LONG x, LONG yMid, LONG color) {
    // A small tick: two strokes, two pels thick.
    for (int t = 0; t < 2; ++t) {
        // With y pointing up, the short stroke goes down 3 pels to the right and the long one
        // rises 7. The second pass repeats both one pel higher.
        POINTL a{x + 2, yMid + t}, b{x + 5, yMid - 3 + t}, c{x + 11, yMid + 4 + t};
        GpiSetColor(hps, color);
        GpiMove(hps, &a);
        GpiLine(hps, &b);
        GpiLine(hps, &c);
    }
}

void PaintMenu(HWND hwnd) {
    auto m = StateOf(hwnd);
    // Begun even when there is no state to draw, because it is the begin and end pair that clears
    // the update region; without it WM_PAINT would keep coming.
    HPS hps = WinBeginPaint(hwnd, 0, nullptr);
    RECTL all;
    WinQueryWindowRect(hwnd, &all);
    if (!m || !m->list) {
        WinEndPaint(hps);
        return;
    }
    FONTMETRICS fm{};
    GpiQueryFontMetrics(hps, sizeof fm, &fm);
    if (m->bar) {
        WinFillRect(hps, &all, SYSCLR_MENU);
        RECTL line{0, 0, all.xRight, 1};
        WinFillRect(hps, &line, SYSCLR_BUTTONDARK);
    } else {
        DrawRaisedBox(hps, all, SYSCLR_MENU);
    }
    const auto rects = Layout(*m, all.xRight, all.yTop);
    for (std::size_t i = 0; i < rects.size(); ++i) {
        const MenuItem& item = m->list->items[i];
        const RECTL& r = rects[i];
        if (item.style & MIS_SEPARATOR) {
            RECTL sep{r.xLeft + 2, (r.yBottom + r.yTop) / 2, r.xRight - 2,
                      (r.yBottom + r.yTop) / 2 + 1};
            WinFillRect(hps, &sep, SYSCLR_BUTTONDARK);
            continue;
        }
        const std::string label = Label(item.text);
        if (m->bar && label.empty()) {
            continue;
        }
        // Layout gives one rectangle per item, so `i` can be compared with the highlight directly.
        const bool lit = static_cast<int>(i) == m->hilite;
        LONG text = (item.attr & MIA_DISABLED) ? SYSCLR_BUTTONDARK : SYSCLR_MENUTEXT;
        if (lit) {
            RECTL h = r;
            if (m->bar) {
                // Spares the dark line along the bottom edge of the bar, drawn above.
                h.yBottom += 1;
            }
            WinFillRect(hps, &h, SYSCLR_MENUHILITEBGND);
            text = SYSCLR_MENUHILITE;
        }
        // Centres the font's height in the item. With an item 20 high, ascender 12 and descender
        // 4, half of the spare 4 pels plus the descender puts the baseline 6 above the bottom.
        const LONG baseline = r.yBottom +
                              (r.yTop - r.yBottom - fm.lMaxAscender - fm.lMaxDescender) / 2 +
                              fm.lMaxDescender;
        if (m->bar) {
            gpi::DrawText(hps, POINTL{r.xLeft + CX_MARGIN, baseline}, label, text,
                          gpi::TEXT_MNEMONIC);
            continue;
        }
        if (item.attr & MIA_CHECKED) {
            DrawCheck(hps, r.xLeft + 2, (r.yBottom + r.yTop) / 2, text);
        }
        gpi::DrawText(hps, POINTL{r.xLeft + CX_CHECK, baseline}, label, text, gpi::TEXT_MNEMONIC);
        const std::string accel = AccelText(item.text);
        if (!accel.empty()) {
            // Right-aligned by measuring: the text ends CX_MARGIN before the item's right edge, so
            // accelerators of different lengths line up at their ends.
            gpi::DrawText(hps, POINTL{r.xRight - CX_MARGIN - TextWidth(accel), baseline}, accel,
                          text, gpi::TEXT_MNEMONIC);
        }
    }
    WinEndPaint(hps);
}

// ---- menu mode ----------------------------------------------------------------

struct Mode {
    HWND bar = 0;
    // Keeps the bar's state, and through it the item lists, alive for the whole of menu mode.
    std::shared_ptr<MenuWin> m;
    bool done = false;
    // Points into a MenuList. The bar's list owns its submenus, so this stays good after the
    // pull-down window that showed the item has been destroyed.
    const MenuItem* chosen = nullptr;
    bool pressedOnOpen = false; // the press that opened the pull-down is still held
    bool popup = false;         // started to show a pull-down only
    HWND closeButton = 0;       // a double click here chooses closeItem (the system menu)
    USHORT closeId = 0;
};

HWND OwnerOf(HWND bar) {
    return WinQueryWindow(bar, QW_OWNER);
}

void Hilite(HWND hwnd, int index) {
    auto m = StateOf(hwnd);
    // Pointer moves arrive in quick succession; repainting only on a real change avoids flicker
    // and needless work.
    if (m && m->hilite != index) {
        m->hilite = index;
        WinInvalidateRect(hwnd, nullptr, FALSE);
    }
}

void ClosePulldown(Mode& md) {
    if (md.m->pulldown) {
        WinDestroyWindow(md.m->pulldown);
        md.m->pulldown = 0;
    }
}

// Opens the pull-down of bar item i (closing another one).
void OpenPulldown(Mode& md, int i, bool hiliteFirst) {
    // At most one pull-down is open at a time. The old one goes first, even if the new item turns
    // out to have nothing to open.
    ClosePulldown(md);
    Hilite(md.bar, i);
    if (i < 0 || i >= static_cast<int>(md.m->list->items.size())) {
        return;
    }
    const MenuItem& item = md.m->list->items[static_cast<std::size_t>(i)];
    // Such an item is left highlighted on the bar without a pull-down.
    if (!item.sub || !Selectable(item)) {
        return;
    }
    SWP bar;
    WinQueryWindowPos(md.bar, &bar);
    POINTL org{0, 0};
    WinMapWindowPoints(md.bar, HWND_DESKTOP, &org, 1);
    const auto rects = Layout(*md.m, bar.cx, bar.cy);
    auto pm = std::make_shared<MenuWin>();
    pm->list = item.sub;
    pm->bar = false;
    pm->root = md.bar;
    const SIZEL size = NaturalSize(*pm);
    LONG x = org.x + rects[static_cast<std::size_t>(i)].xLeft;
    // Hangs below the bar: the window's origin is its bottom edge, so with the bar's bottom at 300
    // and a height of 90 it starts at 210 and its top touches the bar.
    LONG y = org.y - size.cy;
    const LONG sx = WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN);
    // Keeps the pull-down on the screen: on one 640 wide, a pull-down of 152 wanted at 600 moves
    // to 488. The inner max is needed because clamp requires an upper bound not below the lower
    // one; a menu wider than the screen starts at 0.
    x = std::clamp<LONG>(x, 0, std::max<LONG>(sx - size.cx, 0));
    if (y < 0) {
        y = std::max<LONG>(0, org.y + bar.cy); // no room below: above the bar
    }
    // Used when the keyboard opens the menu, so that Enter has an item to act on at once. A
    // pointer user starts without a highlight.
    if (hiliteFirst) {
        for (std::size_t j = 0; j < item.sub->items.size(); ++j) {
            if (Selectable(item.sub->items[j])) {
                pm->hilite = static_cast<int>(j);
                break;
            }
        }
    }
    // MenuProc copies *pm during WM_CREATE, so the local object may go when this function returns.
    // The window is a child of the desktop, not of the bar, so the bar does not clip it; the bar
    // is only its owner.
    HWND h = WinCreateWindow(HWND_DESKTOP, WC_MENU, nullptr, WS_SAVEBITS, x, y, size.cx, size.cy,
                             md.bar, HWND_TOP, item.id, pm.get(), nullptr);
    md.m->pulldown = h;
    WinShowWindow(h, TRUE);
}

// Which window of the menu, and which item, a screen point is on.
int ItemAt(HWND hwnd, POINTL screen, bool& inside) {
    auto m = StateOf(hwnd);
    SWP s;
    // Tells "in the window but on no item", such as a pull-down's border, from "outside": both
    // return -1, but only the first sets `inside`.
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
        // Left and bottom edges belong to the item, right and top do not, so a point on a shared
        // edge hits just one of two neighbours.
        if (p.x >= r.xLeft && p.x < r.xRight && p.y >= r.yBottom && p.y < r.yTop) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void Choose(Mode& md, const MenuItem& item) {
    // Picking a disabled item or a separator does nothing, and the menu stays open.
    if (!Selectable(item)) {
        return;
    }
    // Only records the choice. RunMenuMode posts the command after it has taken the menu down.
    md.chosen = &item;
    md.done = true;
}

void StepPulldown(Mode& md, int dir) {
    auto pm = StateOf(md.m->pulldown);
    if (!pm) {
        return;
    }
    const int n = static_cast<int>(pm->list->items.size());
    int i = pm->hilite;
    for (int k = 0; k < n; ++k) {
        // Adding n keeps the sum from going negative, and the remainder wraps round: with 5 items,
        // a step down from 4 gives (4 + 1 + 5) % 5 = 0. After n tries without a selectable item
        // the highlight stays as it was.
        i = (i + dir + n) % n;
        if (Selectable(pm->list->items[static_cast<std::size_t>(i)])) {
            Hilite(md.m->pulldown, i);
            return;
        }
    }
}

void StepBar(Mode& md, int dir) {
    const int n = static_cast<int>(md.m->list->items.size());
    int i = md.m->hilite;
    for (int k = 0; k < n; ++k) {
        i = (i + dir + n) % n;
        const MenuItem& item = md.m->list->items[static_cast<std::size_t>(i)];
        // Items without a label are passed over, so Left and Right do nothing on the invisible bar
        // of a pop-up menu.
        if (Selectable(item) && !Label(item.text).empty()) {
            // With a pull-down open the neighbour's opens in its place; otherwise only the
            // highlight moves.
            if (md.m->pulldown) {
                OpenPulldown(md, i, true);
            } else {
                Hilite(md.bar, i);
            }
            return;
        }
    }
}

// Returns true on every path, so no key gets through to the focus window while the menu is up,
// matched or not.
bool OnKey(Mode& md, const QMSG& msg) {
    const USHORT fs = SHORT1FROMMP(msg.mp1);
    if (fs & KC_KEYUP) {
        if (SHORT2FROMMP(msg.mp2) == VK_ALT && (fs & KC_LONEKEY)) {
            md.done = true; // a lone Alt leaves menu mode as it entered it
        }
        return true;
    }
    const USHORT vk = SHORT2FROMMP(msg.mp2);
    const char ch = static_cast<char>(std::tolower(SHORT1FROMMP(msg.mp2) & 0xFF));
    auto pm = md.m->pulldown ? StateOf(md.m->pulldown) : nullptr;
    switch (vk) {
        case VK_ESC:
            // On an ordinary bar the first Esc closes the pull-down and the next one leaves menu
            // mode. A pop-up has nothing visible to fall back to, so it ends at once.
            if (pm && !md.popup) {
                ClosePulldown(md);
            } else {
                md.done = true;
            }
            return true;
        case VK_F10:
            md.done = true;
            return true;
        case VK_LEFT:
            StepBar(md, -1);
            return true;
        case VK_RIGHT:
            StepBar(md, 1);
            return true;
        case VK_UP:
            if (pm) {
                StepPulldown(md, -1);
            }
            return true;
        case VK_DOWN:
            if (pm) {
                StepPulldown(md, 1);
            } else {
                OpenPulldown(md, md.m->hilite, true);
            }
            return true;
        case VK_NEWLINE:
        case VK_ENTER:
            if (pm && pm->hilite >= 0) {
                Choose(md, pm->list->items[static_cast<std::size_t>(pm->hilite)]);
            } else if (md.m->hilite >= 0) {
                const MenuItem& item = md.m->list->items[static_cast<std::size_t>(md.m->hilite)];
                // An item with a submenu opens it, any other is chosen.
                item.sub ? OpenPulldown(md, md.m->hilite, true) : Choose(md, item);
            }
            return true;
        default:
            break;
    }
    if (ch) {
        // An open pull-down takes the letters alone; the bar's mnemonics work only while none is
        // open.
        const MenuList& list = pm ? *pm->list : *md.m->list;
        for (std::size_t i = 0; i < list.items.size(); ++i) {
            if (Mnemonic(list.items[i].text) == ch && Selectable(list.items[i])) {
                // In a pull-down the letter chooses the item right away. On the bar it does so
                // only for an item without a submenu.
                if (pm || !list.items[i].sub) {
                    Choose(md, list.items[i]);
                } else {
                    OpenPulldown(md, static_cast<int>(i), true);
                }
                return true;
            }
        }
    }
    return true;
}

bool OnPointer(Mode& md, const QMSG& msg) {
    const ULONG m = msg.msg;
    // closeButton is set only for the system menu; for other menus a double click is handled as a
    // press further down.
    if (m == WM_BUTTON1DBLCLK && md.closeButton) {
        SWP b;
        POINTL p = msg.ptl;
        WinMapWindowPoints(HWND_DESKTOP, md.closeButton, &p, 1);
        if (WinQueryWindowPos(md.closeButton, &b) && p.x >= 0 && p.y >= 0 && p.x < b.cx &&
            p.y < b.cy) {
            // A double click on the system menu button closes the window.
            if (auto pm = StateOf(md.m->pulldown)) {
                if (MenuItem* close = FindItem(*pm->list, md.closeId, false)) {
                    Choose(md, *close);
                    return true;
                }
            }
        }
    }
    // The second of two quick presses arrives as a double click instead of a button-down, so both
    // must count as presses.
    const bool press = m == WM_BUTTON1DOWN || m == WM_BUTTON2DOWN || m == WM_BUTTON1DBLCLK ||
                       m == WM_BUTTON2DBLCLK;
    const bool release = m == WM_BUTTON1UP || m == WM_BUTTON2UP;
    bool inPull = false, inBar = false;
    const int iPull = md.m->pulldown ? ItemAt(md.m->pulldown, msg.ptl, inPull) : -1;
    const int iBar = ItemAt(md.bar, msg.ptl, inBar);
    if (inPull) {
        auto pm = StateOf(md.m->pulldown);
        if (iPull >= 0 && Selectable(pm->list->items[static_cast<std::size_t>(iPull)])) {
            Hilite(md.m->pulldown, iPull);
            // The release chooses, not the press. This serves both habits: press on the bar, drag
            // and let go, or click to open and click again to pick.
            if (release) {
                Choose(md, pm->list->items[static_cast<std::size_t>(iPull)]);
            }
        } else if (m == WM_MOUSEMOVE) {
            Hilite(md.m->pulldown, -1);
        }
        return true;
    }
    if (inBar && iBar >= 0 &&
        !Label(md.m->list->items[static_cast<std::size_t>(iBar)].text).empty()) {
        const MenuItem& item = md.m->list->items[static_cast<std::size_t>(iBar)];
        if (press) {
            if (md.m->pulldown && md.m->hilite == iBar) {
                md.done = true; // a second press on an open item closes it
            } else {
                OpenPulldown(md, iBar, false);
                md.pressedOnOpen = true;
            }
        } else if (m == WM_MOUSEMOVE && iBar != md.m->hilite &&
                   (md.m->pulldown || md.pressedOnOpen)) {
            OpenPulldown(md, iBar, false);
        } else if (release) {
            // An item with a submenu ignores the release, which leaves its pull-down open after a
            // simple click.
            if (!item.sub) {
                Choose(md, item);
            }
            md.pressedOnOpen = false;
        }
        return true;
    }
    if (press) {
        md.done = true; // a press outside the menu dismisses it
    }
    if (release) {
        md.pressedOnOpen = false;
    }
    return true;
}

// Runs menu mode on a bar until it ends; returns the chosen item's message.
void RunMenuMode(HWND bar, int open, bool openSubmenu, bool byPointer, bool popup,
                 HWND closeButton = 0, USHORT closeId = 0) {
    System* sys = Current();
    auto m = StateOf(bar);
    // Menu mode does not nest on the same bar, and an empty bar has nothing to run on.
    if (!sys || !m || m->inMenuMode || !m->list || m->list->items.empty()) {
        return;
    }
    Queue* q;
    {
        auto lock = LockSystem(*sys);
        q = CurrentQueue(*sys);
    }
    if (!q) {
        return;
    }
    // Lives on this stack frame and is captured by reference in the input hook, so the hook must
    // be taken out before the function returns.
    Mode md;
    md.bar = bar;
    md.m = m;
    md.popup = popup;
    md.pressedOnOpen = byPointer;
    md.closeButton = closeButton;
    md.closeId = closeId;
    m->inMenuMode = true;
    m->endRequested = false;
    if (openSubmenu) {
        OpenPulldown(md, open, !byPointer);
    } else {
        Hilite(bar, open);
    }
    // Kept so that a hook already in place works again when menu mode is over.
    auto oldHook = q->inputHook;
    q->inputHook = [&](const QMSG& msg) {
        bool used = false;
        if (msg.msg == WM_CHAR) {
            used = OnKey(md, msg);
        } else if (msg.msg == WM_MOUSEMOVE ||
                   (msg.msg >= WM_BUTTON1DOWN && msg.msg <= WM_BUTTON3DBLCLK)) {
            used = OnPointer(md, msg);
        }
        // The hook swallows the input, so WinGetMsg could go on waiting with `done` already set.
        // The posted message makes it return and lets the loop test its condition.
        if (md.done) {
            WinPostMsg(0, WM_NULL, nullptr, nullptr); // wakes the loop below
        }
        return used;
    };
    // With the capture, pointer messages from outside the menu come here too; OnPointer needs them
    // to dismiss the menu.
    WinSetCapture(HWND_DESKTOP, bar);
    const HAB hab = WinInitialize(0);
    QMSG qmsg;
    bool quit = false;
    while (!md.done && !m->endRequested) {
        // False means WM_QUIT was taken from the queue. It is noted here and posted again below,
        // because the program's own message loop still has to see it.
        if (!WinGetMsg(hab, &qmsg, 0, 0, 0)) {
            quit = true;
            break;
        }
        WinDispatchMsg(hab, &qmsg);
    }
    // Someone else may have taken the capture in the meantime; theirs is left alone.
    if (WinQueryCapture(HWND_DESKTOP) == bar) {
        WinSetCapture(HWND_DESKTOP, 0);
    }
    q->inputHook = oldHook;
    ClosePulldown(md);
    Hilite(bar, -1);
    m->inMenuMode = false;
    if (quit) {
        // A quit wins over a choice: no command is posted then.
        WinPostMsg(0, WM_QUIT, nullptr, nullptr);
        return;
    }
    if (md.chosen) {
        const MenuItem& item = *md.chosen;
        // Asked while the bar still exists. The message goes to the owner, so the caller may
        // destroy the bar before it is handled.
        const HWND owner = OwnerOf(bar);
        if (item.style & MIS_HELP) {
            // Posted, not sent, so the owner acts on it after menu mode has been cleared away.
            // byPointer tells how menu mode was started, not how the item was picked.
            WinPostMsg(owner, WM_HELP, MPFROMSHORT(item.id), MPFROM2SHORT(CMDSRC_MENU, byPointer));
        } else if (item.style & MIS_SYSCOMMAND) {
            WinPostMsg(owner, WM_SYSCOMMAND, MPFROMSHORT(item.id),
                       MPFROM2SHORT(CMDSRC_MENU, byPointer));
        } else {
            WinPostMsg(owner, WM_COMMAND, MPFROMSHORT(item.id),
                       MPFROM2SHORT(CMDSRC_MENU, byPointer));
        }
    }
}

} // namespace

MRESULT MenuProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
        case WM_CREATE: {
            // mp1: a MenuWin prepared by the creator, or a MENUTEMPLATE for a bar.
            System* sys = Current();
            auto lock = LockSystem(*sys);
            Window* w = FindWindow(*sys, hwnd);
            if (w && mp1) {
                auto* given = static_cast<MenuWin*>(mp1);
                // The copy frees the creator from keeping its object beyond the creation call, so
                // a local variable will do. The item list is shared with the creator, not
                // duplicated.
                w->extra = std::make_shared<MenuWin>(*given);
            }
            return nullptr;
        }
        case WM_PAINT:
            PaintMenu(hwnd);
            return nullptr;
        case WM_HITTEST:
            return MRFROMLONG(static_cast<ULONG>(HT_NORMAL));
        case WM_BUTTON1DOWN:
        case WM_BUTTON2DOWN: {
            auto m = StateOf(hwnd);
            if (m && m->bar && !m->inMenuMode) {
                // The message carries window coordinates, which may be negative, hence the signed
                // halves. ItemAt wants a screen point.
                POINTL p{SHORT1FROMMP_SIGNED(mp1), SHORT2FROMMP_SIGNED(mp1)};
                WinMapWindowPoints(hwnd, HWND_DESKTOP, &p, 1);
                bool inside;
                const int i = ItemAt(hwnd, p, inside);
                if (i >= 0) {
                    const bool sub = m->list->items[static_cast<std::size_t>(i)].sub != nullptr;
                    // Does not return until the menu is closed. Later presses, moves and the
                    // release go through the input hook, not through this case.
                    RunMenuMode(hwnd, i, sub, true, false);
                }
            }
            return MRFROMLONG(TRUE);
        }
        case MM_STARTMENUMODE: {
            auto m = StateOf(hwnd);
            if (!m || !m->bar || m->inMenuMode) {
                return MRFROMLONG(FALSE);
            }
            // Nonzero opens the first selectable item's pull-down and makes it a pop-up, where Esc
            // ends menu mode at once. Zero only highlights the item.
            const bool show = SHORT1FROMMP(mp1);
            int first = 0;
            while (first < static_cast<int>(m->list->items.size()) &&
                   !Selectable(m->list->items[static_cast<std::size_t>(first)])) {
                ++first;
            }
            RunMenuMode(hwnd, first, show, false, show);
            return MRFROMLONG(TRUE);
        }
        case MM_ENDMENUMODE: {
            auto m = StateOf(hwnd);
            if (m && m->inMenuMode) {
                // Only a request: the loop in RunMenuMode sees it on its next turn and does the
                // clearing up itself.
                m->endRequested = true;
            }
            return MRFROMLONG(TRUE);
        }
        case MM_QUERYITEMATTR: {
            auto m = StateOf(hwnd);
            // mp1 holds the id and, in its upper half, whether to search submenus. An unknown id
            // yields 0, the same answer as an item with none of the asked bits set.
            MenuItem* item = m ? FindItem(*m->list, SHORT1FROMMP(mp1), SHORT2FROMMP(mp1)) : nullptr;
            return MRFROMSHORT(item ? static_cast<USHORT>(item->attr & SHORT1FROMMP(mp2)) : 0);
        }
        case MM_SETITEMATTR: {
            auto m = StateOf(hwnd);
            MenuItem* item = m ? FindItem(*m->list, SHORT1FROMMP(mp1), SHORT2FROMMP(mp1)) : nullptr;
            if (!item) {
                return MRFROMLONG(FALSE);
            }
            const USHORT mask = SHORT1FROMMP(mp2);
            // Bits outside the mask are kept. With attr 0101, mask 0011 and value 0010, 0100
            // remains and the result is 0110 (binary).
            item->attr = static_cast<USHORT>((item->attr & ~mask) | (SHORT2FROMMP(mp2) & mask));
            WinInvalidateRect(hwnd, nullptr, FALSE);
            // The pull-down shares the item list and so already has the new attribute; it only
            // needs repainting.
            if (m->pulldown) {
                WinInvalidateRect(m->pulldown, nullptr, FALSE);
            }
            return MRFROMLONG(TRUE);
        }
        case MM_QUERYITEMCOUNT: {
            auto m = StateOf(hwnd);
            return MRFROMSHORT(m ? static_cast<USHORT>(m->list->items.size()) : 0);
        }
        case MM_ITEMIDFROMPOSITION: {
            auto m = StateOf(hwnd);
            const USHORT pos = SHORT1FROMMP(mp1);
            // Positions count the top level of this menu only, from 0; one past the end or beyond
            // gives MIT_ERROR.
            if (!m || pos >= m->list->items.size()) {
                return MRFROMSHORT(MIT_ERROR);
            }
            return MRFROMSHORT(m->list->items[pos].id);
        }
        case MM_ISITEMVALID: {
            auto m = StateOf(hwnd);
            MenuItem* item = m ? FindItem(*m->list, SHORT1FROMMP(mp1), SHORT2FROMMP(mp1)) : nullptr;
            return MRFROMLONG(item && Selectable(*item));
        }
        case MM_QUERYITEMTEXT: {
            auto m = StateOf(hwnd);
            MenuItem* item = m ? FindItem(*m->list, SHORT1FROMMP(mp1), TRUE) : nullptr;
            char* buf = static_cast<char*>(mp2);
            const LONG max = SHORT2FROMMP(mp1);
            if (!item || !buf || max <= 0) {
                return MRFROMSHORT(0);
            }
            // Leaves room for the terminator: 10 characters into a buffer of 8 copy 7 and then the
            // zero. The returned length does not count the terminator.
            const LONG n = std::min<LONG>(static_cast<LONG>(item->text.size()), max - 1);
            std::memcpy(buf, item->text.data(), static_cast<std::size_t>(n));
            buf[n] = 0;
            return MRFROMSHORT(static_cast<USHORT>(n));
        }
        case MM_SETITEMTEXT: {
            auto m = StateOf(hwnd);
            MenuItem* item = m ? FindItem(*m->list, SHORT1FROMMP(mp1), TRUE) : nullptr;
            if (!item) {
                return MRFROMLONG(FALSE);
            }
            // Null sets an empty text, which on a bar makes the item take no room.
            item->text = mp2 ? static_cast<const char*>(mp2) : "";
            WinInvalidateRect(hwnd, nullptr, FALSE);
            return MRFROMLONG(TRUE);
        }
        default:
            return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

// Returns true when the key started menu mode, and then only after the menu has closed again.
// False leaves the key to the caller, as it does for a frame whose menu bar is hidden or already
// in menu mode.
bool MenuKey(HWND hwndFrame, MPARAM mp1, MPARAM mp2) {
    HWND bar = WinWindowFromID(hwndFrame, FID_MENU);
    auto m = StateOf(bar);
    if (!m || m->inMenuMode || !WinIsWindowVisible(bar)) {
        return false;
    }
    const USHORT fs = SHORT1FROMMP(mp1);
    const USHORT vk = SHORT2FROMMP(mp2);
    const bool f10 = vk == VK_F10 && !(fs & KC_KEYUP);
    // Alt can act only on its release: not until then is it known that no other key was pressed
    // with it.
    const bool loneAlt = vk == VK_ALT && (fs & KC_KEYUP) && (fs & KC_LONEKEY);
    if (f10 || loneAlt) {
        int first = 0;
        while (first < static_cast<int>(m->list->items.size()) &&
               !Selectable(m->list->items[static_cast<std::size_t>(first)])) {
            ++first;
        }
        // Highlights the first selectable item without opening it; Down or Enter opens its
        // pull-down.
        RunMenuMode(bar, first, false, false, false);
        return true;
    }
    // Alt with a character key: the first selectable item whose mnemonic matches takes it, and
    // unmatched characters fall through to false.
    if ((fs & KC_ALT) && (fs & KC_CHAR) && !(fs & KC_KEYUP)) {
        const char ch = static_cast<char>(std::tolower(SHORT1FROMMP(mp2) & 0xFF));
        for (std::size_t i = 0; i < m->list->items.size(); ++i) {
            const MenuItem& item = m->list->items[i];
            if (Mnemonic(item.text) == ch && Selectable(item)) {
                RunMenuMode(bar, static_cast<int>(i), item.sub != nullptr, false, false);
                return true;
            }
        }
    }
    return false;
}

// ---- loading, the frame's menus and accelerators --------------------------------

namespace {

HWND CreateBar(HWND parent, HWND owner, ULONG id, std::shared_ptr<MenuList> list) {
    MenuWin init;
    init.list = std::move(list);
    init.bar = true;
    // Created hidden with no size, then given its natural size and shown in one step. `init` can
    // be a local because WM_CREATE copies it.
    HWND h = WinCreateWindow(parent, WC_MENU, nullptr, 0, 0, 0, 0, 0, owner, HWND_TOP, id, &init,
                             nullptr);
    if (!h) {
        return 0;
    }
    const SIZEL size = NaturalSize(init);
    WinSetWindowPos(h, 0, 0, 0, size.cx, size.cy, SWP_SIZE | SWP_SHOW);
    return h;
}

// Guards g_accels, whose storage may move when a table is added; readers therefore hold it while
// they fetch an entry.
std::mutex g_accelMutex;
std::vector<const ACCELTABLE*> g_accels; // HACCEL n is entry n - 1

} // namespace

void CreateFrameMenu(HWND hwndFrame, ULONG idResources) {
    WinLoadMenu(hwndFrame, 0, idResources);
}

void OpenSystemMenu(HWND hwndFrame, HWND hwndButton) {
    auto fd = FrameDataOf(hwndFrame);
    SWP s;
    WinQueryWindowPos(hwndFrame, &s);
    // Restore makes sense only for a frame that is minimized or maximized.
    const bool minmax = s.fs & (SWP_MINIMIZE | SWP_MAXIMIZE);
    auto items = std::make_shared<MenuList>();
    auto add = [&](USHORT id, const char* text, bool enabled) {
        MenuItem it;
        // MIS_SYSCOMMAND makes RunMenuMode post the choice as WM_SYSCOMMAND to the bar's owner,
        // the frame.
        it.style = MIS_TEXT | MIS_SYSCOMMAND;
        it.attr = enabled ? 0 : MIA_DISABLED;
        it.id = id;
        it.text = text;
        items->items.push_back(it);
    };
    // Without frame data no flags are set, so Move, Minimize and Maximize come out disabled.
    const ULONG fcf = fd ? fd->fcf : 0;
    add(SC_RESTORE, "~Restore", minmax);
    // A maximized frame with a title bar and both buttons gets Restore, Minimize and Close; Move
    // and Maximize are greyed.
    add(SC_MOVE, "~Move", !(s.fs & SWP_MAXIMIZE) && (fcf & FCF_TITLEBAR));
    add(SC_MINIMIZE, "Mi~nimize", (fcf & FCF_MINBUTTON) && !(s.fs & SWP_MINIMIZE));
    add(SC_MAXIMIZE, "Ma~ximize", (fcf & FCF_MAXBUTTON) && !(s.fs & SWP_MAXIMIZE));
    MenuItem sep;
    sep.style = MIS_SEPARATOR;
    items->items.push_back(sep);
    add(SC_CLOSE, "~Close", true);
    auto root = std::make_shared<MenuList>();
    // Has no text, so the bar's natural width is 0 and nothing of it shows.
    MenuItem holder;
    holder.style = MIS_TEXT | MIS_SUBMENU;
    holder.sub = items;
    root->items.push_back(holder);
    // An invisible bar under the button, with the system menu hanging from it.
    HWND bar = CreateBar(HWND_DESKTOP, hwndFrame, FID_SYSMENU, root);
    POINTL at{0, 0};
    WinMapWindowPoints(hwndButton, HWND_DESKTOP, &at, 1);
    // Puts the bar's origin at the button's lower left corner, from where OpenPulldown hangs the
    // menu downwards.
    WinSetWindowPos(bar, HWND_TOP, at.x, at.y, 0, 0, SWP_MOVE | SWP_ZORDER);
    // Blocks until the menu is closed, which is why the bar can be destroyed right after it. The
    // button and SC_CLOSE let a double click on the button choose Close.
    RunMenuMode(bar, 0, true, true, true, hwndButton, SC_CLOSE);
    WinDestroyWindow(bar);
}

HACCEL LoadFrameAccelerators(ULONG idResources) {
    const auto* t = static_cast<const ACCELTABLE*>(FindResource(RT_ACCELTABLE, idResources));
    if (!t) {
        return 0;
    }
    std::lock_guard guard(g_accelMutex);
    // Entries are never removed, so a handle stays good once given. Loading the same table twice
    // gives two handles.
    g_accels.push_back(t);
    return static_cast<HACCEL>(g_accels.size());
}

// Looks the key up in the table of the top-level frame above the message's window. On a match msg
// is overwritten with the command, and true tells the caller so; otherwise msg is unchanged.
bool TranslateAccelerator(QMSG& msg) {
    const USHORT fs = SHORT1FROMMP(msg.mp1);
    if (msg.msg != WM_CHAR || (fs & KC_KEYUP)) {
        return false;
    }
    System* sys = Current();
    if (!sys) {
        return false;
    }
    HWND frame = 0;
    {
        auto lock = LockSystem(*sys);
        Window* top = TopLevelOf(*sys, FindWindow(*sys, msg.hwnd));
        if (top) {
            frame = top->hwnd;
        }
    }
    auto fd = FrameDataOf(frame);
    if (!fd || !fd->haccel) {
        return false;
    }
    const ACCELTABLE* t;
    {
        std::lock_guard guard(g_accelMutex);
        // 0 was ruled out above, so with this test n - 1 is a valid index.
        if (fd->haccel > g_accels.size()) {
            return false;
        }
        t = g_accels[fd->haccel - 1];
    }
    const USHORT ch = SHORT1FROMMP(msg.mp2);
    const USHORT vk = SHORT2FROMMP(msg.mp2);
    for (USHORT i = 0; i < t->cAccel; ++i) {
        const ACCEL& a = t->aaccel[i];
        // A virtual-key entry is compared with the key code, any other with the character. The
        // test of `vk` keeps an entry with key 0 from matching a key that has no virtual code.
        const bool keyMatches =
            (a.fs & AF_VIRTUALKEY) ? (vk && a.key == vk) : ((fs & KC_CHAR) && a.key == ch);
        // The double negation reduces each flag to true or false, since the AF_ and KC_ bits need
        // not have the same values. Shift is compared for virtual keys only; in a character it
        // already shows, as in 'a' and 'A'.
        if (!keyMatches || !!(a.fs & AF_CONTROL) != !!(fs & KC_CTRL) ||
            !!(a.fs & AF_ALT) != !!(fs & KC_ALT) ||
            ((a.fs & AF_VIRTUALKEY) && !!(a.fs & AF_SHIFT) != !!(fs & KC_SHIFT))) {
            continue;
        }
        const ULONG m = (a.fs & AF_SYSCOMMAND) ? WM_SYSCOMMAND
                        : (a.fs & AF_HELP)     ? WM_HELP
                                               : WM_COMMAND;
        // The first matching entry wins. The command goes to the frame, not to the window that had
        // the key, and keeps the time and pointer position of the key message.
        msg = QMSG{frame,    m,      MPFROMSHORT(a.cmd), MPFROM2SHORT(CMDSRC_ACCELERATOR, FALSE),
                   msg.time, msg.ptl};
        return true;
    }
    return false;
}

} // namespace pm::win

using namespace pm;
using namespace pm::win;

HWND WinLoadMenu(HWND hwndFrame, HMODULE hmod, ULONG idMenu) {
    // Resources are looked up only for module handle 0; any other handle gives no template and the
    // result 0.
    const auto* t =
        hmod ? nullptr : static_cast<const MENUTEMPLATE*>(FindResource(RT_MENU, idMenu));
    if (!t || !WinIsWindow(0, hwndFrame)) {
        return 0;
    }
    ULONG i = 0;
    // Reads the whole template from entry 0 at the top level; FromTemplate moves `i` along and
    // descends into submenus by itself.
    auto list = FromTemplate(t, i, 0);
    HWND bar = CreateBar(hwndFrame, hwndFrame, FID_MENU, list);
    // A frame has to lay out its parts again to make room for the bar. A parent without frame data
    // keeps the bar at its natural size.
    if (bar && FrameDataOf(hwndFrame)) {
        WinSendMsg(hwndFrame, WM_FORMATFRAME, nullptr, nullptr);
    }
    return bar;
}
