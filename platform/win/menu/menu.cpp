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
#include "platform/win/menu/menu.h"

#include <algorithm>
#include <cstring>

#include "platform/gpi/surface.h"
#include "platform/win/frame.h"
#include "platform/win/fullscreen.h"
#include "platform/win/menu/menu_items.h"

namespace pm::win {

namespace {

void DrawCheck(HPS hps, LONG x, LONG yMid, LONG color) {
    // A small tick: two strokes, two pels thick.
    for (int t = 0; t < 2; ++t) {
        POINTL a{x + 2, yMid + t}, b{x + 5, yMid - 3 + t}, c{x + 11, yMid + 4 + t};
        GpiSetColor(hps, color);
        GpiMove(hps, &a);
        GpiLine(hps, &b);
        GpiLine(hps, &c);
    }
}

void PaintMenu(HWND hwnd) {
    auto m = ControlState<MenuWin>(hwnd);
    HPS hps = WinBeginPaint(hwnd, 0, nullptr);
    RECTL all;
    WinQueryWindowRect(hwnd, &all);
    if (!m || !m->list) {
        WinEndPaint(hps);
        return;
    }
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
        const bool lit = static_cast<int>(i) == m->hilite;
        LONG text = (item.attr & MIA_DISABLED) ? SYSCLR_BUTTONDARK : SYSCLR_MENUTEXT;
        if (lit) {
            RECTL h = r;
            if (m->bar) {
                h.yBottom += 1;
            }
            WinFillRect(hps, &h, SYSCLR_MENUHILITEBGND);
            text = SYSCLR_MENUHILITE;
        }
        RECTL t{r.xLeft + (m->bar ? CX_MARGIN : CX_CHECK), r.yBottom, r.xRight - CX_MARGIN, r.yTop};
        WinDrawText(hps, -1, label.c_str(), &t, text, 0, DT_LEFT | DT_VCENTER | DT_MNEMONIC);
        if (m->bar) {
            continue;
        }
        if (item.attr & MIA_CHECKED) {
            DrawCheck(hps, r.xLeft + 2, (r.yBottom + r.yTop) / 2, text);
        }
        const std::string accel = AccelText(item.text);
        if (!accel.empty()) {
            WinDrawText(hps, -1, accel.c_str(), &t, text, 0, DT_RIGHT | DT_VCENTER | DT_MNEMONIC);
        }
    }
    WinEndPaint(hps);
}

} // namespace

MRESULT MenuProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
        case WM_CREATE: {
            // mp1: a MenuWin prepared by the creator, or a MENUTEMPLATE for a bar.
            if (mp1) {
                SetControlState(hwnd, std::make_shared<MenuWin>(*static_cast<MenuWin*>(mp1)));
            }
            return nullptr;
        }
        case WM_PAINT:
            PaintMenu(hwnd);
            return nullptr;
        case WM_HITTEST:
            return MRFROMLONG(static_cast<ULONG>(HT_NORMAL));
        case WM_TIMER:
            if (SHORT1FROMMP(mp1) == TID_MENUBARCALL) {
                MenuBarTimer(hwnd);
            }
            return nullptr;
        case WM_BUTTON1DOWN:
        case WM_BUTTON2DOWN: {
            auto m = ControlState<MenuWin>(hwnd);
            if (m && m->bar && !m->inMenuMode) {
                POINTL p{SHORT1FROMMP_SIGNED(mp1), SHORT2FROMMP_SIGNED(mp1)};
                WinMapWindowPoints(hwnd, HWND_DESKTOP, &p, 1);
                bool inside;
                const int i = ItemAt(hwnd, p, inside);
                if (i >= 0) {
                    MenuRun run;
                    run.open = i;
                    run.openSubmenu = m->list->items[static_cast<std::size_t>(i)].sub != nullptr;
                    run.byPointer = true;
                    run.crossesOver = CrossesOver(hwnd);
                    CrossFrameMenus(WinQueryWindow(hwnd, QW_PARENT), RunMenuMode(hwnd, run), false);
                }
            }
            return MRFROMLONG(TRUE);
        }
        case MM_STARTMENUMODE: {
            auto m = ControlState<MenuWin>(hwnd);
            if (!m || !m->bar || m->inMenuMode) {
                return MRFROMLONG(FALSE);
            }
            const bool show = SHORT1FROMMP(mp1);
            int first = 0;
            while (first < static_cast<int>(m->list->items.size()) &&
                   !Selectable(m->list->items[static_cast<std::size_t>(first)])) {
                ++first;
            }
            MenuRun run;
            run.open = first;
            run.openSubmenu = show;
            run.popup = show;
            run.crossesOver = !show && CrossesOver(hwnd);
            CrossFrameMenus(WinQueryWindow(hwnd, QW_PARENT), RunMenuMode(hwnd, run), false);
            return MRFROMLONG(TRUE);
        }
        case MM_ENDMENUMODE: {
            auto m = ControlState<MenuWin>(hwnd);
            if (m && m->inMenuMode) {
                m->endRequested = true;
                // Wakes the menu loop, which waits for a message to look again
                // (a message sent from another thread does not end its wait).
                WinPostMsg(hwnd, WM_NULL, nullptr, nullptr);
            }
            return MRFROMLONG(TRUE);
        }
        case MM_QUERYITEMATTR: {
            auto m = ControlState<MenuWin>(hwnd);
            MenuItem* item = m ? FindItem(*m->list, SHORT1FROMMP(mp1), SHORT2FROMMP(mp1)) : nullptr;
            return MRFROMSHORT(item ? static_cast<USHORT>(item->attr & SHORT1FROMMP(mp2)) : 0);
        }
        case MM_SETITEMATTR: {
            auto m = ControlState<MenuWin>(hwnd);
            MenuItem* item = m ? FindItem(*m->list, SHORT1FROMMP(mp1), SHORT2FROMMP(mp1)) : nullptr;
            if (!item) {
                return MRFROMLONG(FALSE);
            }
            const USHORT mask = SHORT1FROMMP(mp2);
            // Under the lock: the window list reads the items from any thread.
            WithWindow(hwnd, 0, [&](System&, Window&) {
                item->attr = static_cast<USHORT>((item->attr & ~mask) | (SHORT2FROMMP(mp2) & mask));
                return 0;
            });
            WinInvalidateRect(hwnd, nullptr, FALSE);
            if (m->pulldown) {
                WinInvalidateRect(m->pulldown, nullptr, FALSE);
            }
            return MRFROMLONG(TRUE);
        }
        case MM_QUERYITEMCOUNT: {
            auto m = ControlState<MenuWin>(hwnd);
            return MRFROMSHORT(m ? static_cast<USHORT>(m->list->items.size()) : 0);
        }
        case MM_ITEMIDFROMPOSITION: {
            auto m = ControlState<MenuWin>(hwnd);
            const USHORT pos = SHORT1FROMMP(mp1);
            if (!m || pos >= m->list->items.size()) {
                return MRFROMSHORT(MIT_ERROR);
            }
            return MRFROMSHORT(m->list->items[pos].id);
        }
        case MM_ISITEMVALID: {
            auto m = ControlState<MenuWin>(hwnd);
            MenuItem* item = m ? FindItem(*m->list, SHORT1FROMMP(mp1), SHORT2FROMMP(mp1)) : nullptr;
            return MRFROMLONG(item && Selectable(*item));
        }
        case MM_QUERYITEMTEXT: {
            auto m = ControlState<MenuWin>(hwnd);
            MenuItem* item = m ? FindItem(*m->list, SHORT1FROMMP(mp1), TRUE) : nullptr;
            char* buf = static_cast<char*>(mp2);
            const LONG max = SHORT2FROMMP(mp1);
            if (!item || !buf || max <= 0) {
                return MRFROMSHORT(0);
            }
            const LONG n = std::min<LONG>(static_cast<LONG>(item->text.size()), max - 1);
            std::memcpy(buf, item->text.data(), static_cast<std::size_t>(n));
            buf[n] = 0;
            return MRFROMSHORT(static_cast<USHORT>(n));
        }
        case MM_SETITEMTEXT: {
            auto m = ControlState<MenuWin>(hwnd);
            MenuItem* item = m ? FindItem(*m->list, SHORT1FROMMP(mp1), TRUE) : nullptr;
            if (!item) {
                return MRFROMLONG(FALSE);
            }
            const std::string text = mp2 ? static_cast<const char*>(mp2) : "";
            WithWindow(hwnd, 0, [&](System&, Window&) { return item->text = text, 0; });
            WinInvalidateRect(hwnd, nullptr, FALSE);
            return MRFROMLONG(TRUE);
        }
        default:
            return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

HWND CreateBar(HWND parent, HWND owner, ULONG id, std::shared_ptr<MenuList> list) {
    MenuWin init;
    init.list = std::move(list);
    init.bar = true;
    HWND h = WinCreateWindow(parent, WC_MENU, nullptr, 0, 0, 0, 0, 0, owner, HWND_TOP, id, &init,
                             nullptr);
    if (!h) {
        return 0;
    }
    const SIZEL size = NaturalSize(init);
    WinSetWindowPos(h, 0, 0, 0, size.cx, size.cy, SWP_SIZE | SWP_SHOW);
    return h;
}

void CreateFrameMenu(HWND hwndFrame, ULONG idResources) {
    WinLoadMenu(hwndFrame, 0, idResources);
}

void InspectMenu(const Window& w, JsonLine& line) {
    auto m = ControlStateLocked<MenuWin>(w);
    if (!m || !m->list) {
        return;
    }
    std::vector<std::string> items, disabled;
    for (const MenuItem& item : m->list->items) {
        items.push_back((item.style & MIS_SEPARATOR) ? std::string() : item.text);
        if ((item.attr & MIA_DISABLED) && !(item.style & MIS_SEPARATOR)) {
            disabled.push_back(item.text);
        }
    }
    line.Strings("items", items);
    line.Strings("disabled", disabled);
    line.Number("hilite", m->hilite);
}

LONG MenuBarHeight(HWND menu, LONG cx) {
    auto m = ControlState<MenuWin>(menu);
    return m && m->bar ? BarHeight(*m, cx) : WinQuerySysValue(HWND_DESKTOP, SV_CYMENU);
}

bool CrossesOver(HWND bar) {
    const HWND frame = WinQueryWindow(bar, QW_PARENT);
    return WinWindowFromID(frame, FID_MENU) == bar &&
           WinIsWindowVisible(WinWindowFromID(frame, FID_SYSMENU));
}

int RunSystemMenu(HWND hwndFrame, bool byPointer) {
    auto fd = ControlState<FrameData>(hwndFrame);
    SWP s;
    if (!fd || !(fd->fcf & FCF_SYSMENU) || !WinQueryWindowPos(hwndFrame, &s) || (s.fs & SWP_HIDE)) {
        return 0;
    }
    const bool minimised = s.fs & SWP_MINIMIZE;
    // A minimised frame is its own icon; a double click on it restores it,
    // one on the system menu button closes the frame.
    const HWND anchor = minimised ? hwndFrame : WinWindowFromID(hwndFrame, FID_SYSMENU);
    if (!anchor) {
        return 0;
    }
    const bool sizeable =
        (WinQueryWindowULong(hwndFrame, QWL_STYLE) & FS_SIZEBORDER) || (fd->fcf & FCF_SIZEBORDER);
    const bool minmax = s.fs & (SWP_MINIMIZE | SWP_MAXIMIZE);
    auto items = std::make_shared<MenuList>();
    auto add = [&](USHORT id, const char* text, bool enabled) {
        MenuItem it;
        it.style = MIS_TEXT | MIS_SYSCOMMAND;
        it.attr = enabled ? 0 : MIA_DISABLED;
        it.id = id;
        it.text = text;
        items->items.push_back(it);
    };
    add(SC_RESTORE, "~Restore", minmax);
    add(SC_MOVE, "~Move", !(s.fs & SWP_MAXIMIZE) && (fd->fcf & FCF_TITLEBAR));
    add(SC_SIZE, "~Size", sizeable && !minmax);
    add(SC_MINIMIZE, "Mi~nimize", (fd->fcf & FCF_MINBUTTON) && !(s.fs & SWP_MINIMIZE));
    add(SC_MAXIMIZE, "Ma~ximize", (fd->fcf & FCF_MAXBUTTON) && !(s.fs & SWP_MAXIMIZE));
    MenuItem sep;
    sep.style = MIS_SEPARATOR;
    items->items.push_back(sep);
    add(SC_CLOSE, "~Close\tAlt+F4", true);
    auto root = std::make_shared<MenuList>();
    MenuItem holder;
    holder.style = MIS_TEXT | MIS_SUBMENU;
    holder.sub = items;
    root->items.push_back(holder);
    // An invisible bar along the bottom of the system menu button, or along
    // the top of an icon, with the system menu hanging from it (above the
    // icon when there is no room below).
    HWND bar = CreateBar(HWND_DESKTOP, hwndFrame, FID_SYSMENU, root);
    SWP b;
    WinQueryWindowPos(bar, &b);
    SWP a;
    WinQueryWindowPos(anchor, &a);
    POINTL at{0, minimised ? a.cy - b.cy : 0};
    WinMapWindowPoints(anchor, HWND_DESKTOP, &at, 1);
    WinSetWindowPos(bar, HWND_TOP, at.x, at.y, 0, 0, SWP_MOVE | SWP_ZORDER);
    MenuRun run;
    run.openSubmenu = true;
    run.byPointer = byPointer;
    run.popup = true;
    run.doubleButton = anchor;
    run.doubleId = minimised ? SC_RESTORE : SC_CLOSE;
    const HWND menu = WinWindowFromID(hwndFrame, FID_MENU);
    run.crossesOver = !minimised && menu && WinIsWindowVisible(menu);
    const int crossed = RunMenuMode(bar, run);
    WinDestroyWindow(bar);
    return crossed;
}

void OpenSystemMenu(HWND hwndFrame, bool byPointer) {
    CrossFrameMenus(hwndFrame, RunSystemMenu(hwndFrame, byPointer), true);
}

} // namespace pm::win

using namespace pm;
using namespace pm::win;

HWND WinLoadMenu(HWND hwndFrame, HMODULE hmod, ULONG idMenu) {
    const auto* t =
        hmod ? nullptr : static_cast<const MENUTEMPLATE*>(FindResource(RT_MENU, idMenu));
    if (!t || !WinIsWindow(0, hwndFrame)) {
        return 0;
    }
    ULONG i = 0;
    auto list = FromTemplate(t, i, 0);
    HWND bar = CreateBar(hwndFrame, hwndFrame, FID_MENU, list);
    if (bar && ControlState<FrameData>(hwndFrame)) {
        WinSendMsg(hwndFrame, WM_FORMATFRAME, nullptr, nullptr);
    }
    return bar;
}
