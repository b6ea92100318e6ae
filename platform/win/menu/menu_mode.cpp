// Menu mode: the bar captures the pointer and runs the modal loop, whose hook
// takes the thread's pointer and key input, until an item is chosen or the
// menu is dismissed; then the chosen item's command is posted to the
// bar's owner.
#include <algorithm>
#include <cctype>
#include <utility>

#include "platform/win/dialog/modal.h"
#include "platform/win/frame.h"
#include "platform/win/fullscreen.h"
#include "platform/win/menu/menu.h"
#include "platform/win/menu/menu_items.h"

namespace pm::win {

namespace {

struct Mode {
    HWND bar = 0;
    std::shared_ptr<MenuWin> m;
    bool done = false;
    const MenuItem* chosen = nullptr;
    bool pressedOnOpen = false; // the press that opened the pull-down is still held
    bool popup = false;         // started to show a pull-down only
    HWND doubleButton = 0;      // a double click here chooses doubleId (the system menu)
    USHORT doubleId = 0;
    bool crossesOver = false;
    int crossed = 0; // Left (-1) or Right (1) led past an end
    // Buttons already down when menu mode began by a message or a key (bit
    // b - 1 for button b), and where the pointer was then: letting go of such
    // a button without moving is the end of the click that opened the menu
    // (a right click that asked for a pop-up menu), not a choice.
    unsigned heldAtStart = 0;
    POINTL startPointer{0, 0};
    bool movedSinceStart = false;
};

HWND OwnerOf(HWND bar) {
    return WinQueryWindow(bar, QW_OWNER);
}

void Hilite(HWND hwnd, int index) {
    auto m = ControlState<MenuWin>(hwnd);
    if (m && m->hilite != index) {
        // The window list reads it from any thread, under the lock.
        WithWindow(hwnd, 0, [&](System&, Window&) { return m->hilite = index, 0; });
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
    ClosePulldown(md);
    Hilite(md.bar, i);
    if (i < 0 || i >= static_cast<int>(md.m->list->items.size())) {
        return;
    }
    const MenuItem& item = md.m->list->items[static_cast<std::size_t>(i)];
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
    const RECTL& at = rects[static_cast<std::size_t>(i)];
    LONG x = org.x + at.xLeft;
    LONG y = org.y + at.yBottom - size.cy; // below the item's row
    const LONG sx = WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN);
    const LONG sy = WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN);
    x = std::clamp<LONG>(x, 0, std::max<LONG>(sx - size.cx, 0));
    if (y < 0) {
        y = org.y + at.yTop; // no room below: above the item
    }
    y = std::clamp<LONG>(y, 0, std::max<LONG>(sy - size.cy, 0));
    if (hiliteFirst) {
        for (std::size_t j = 0; j < item.sub->items.size(); ++j) {
            if (Selectable(item.sub->items[j])) {
                pm->hilite = static_cast<int>(j);
                break;
            }
        }
    }
    HWND h = WinCreateWindow(HWND_DESKTOP, WC_MENU, nullptr, WS_SAVEBITS, x, y, size.cx, size.cy,
                             md.bar, HWND_TOP, item.id, pm.get(), nullptr);
    md.m->pulldown = h;
    WinShowWindow(h, TRUE);
}

void Choose(Mode& md, const MenuItem& item) {
    if (!Selectable(item)) {
        return;
    }
    md.chosen = &item;
    md.done = true;
}

void StepPulldown(Mode& md, int dir) {
    auto pm = ControlState<MenuWin>(md.m->pulldown);
    if (!pm) {
        return;
    }
    const int n = static_cast<int>(pm->list->items.size());
    int i = pm->hilite;
    for (int k = 0; k < n; ++k) {
        i = (i + dir + n) % n;
        if (Selectable(pm->list->items[static_cast<std::size_t>(i)])) {
            Hilite(md.m->pulldown, i);
            return;
        }
    }
}

// Left and Right along the bar; past an end they wrap round, or leave for
// the frame's other menu when the bar crosses over.
void StepBar(Mode& md, int dir) {
    const int n = static_cast<int>(md.m->list->items.size());
    int i = md.m->hilite;
    for (int k = 0; k < n; ++k) {
        i += dir;
        if (i < 0 || i >= n) {
            if (md.crossesOver) {
                md.crossed = dir;
                md.done = true;
                return;
            }
            i = (i + n) % n;
        }
        const MenuItem& item = md.m->list->items[static_cast<std::size_t>(i)];
        if (Selectable(item) && !Label(item.text).empty()) {
            if (md.m->pulldown) {
                OpenPulldown(md, i, true);
            } else {
                Hilite(md.bar, i);
            }
            return;
        }
    }
    if (md.crossesOver) {
        md.crossed = dir; // a bar with nothing to step to (the system menu's)
        md.done = true;
    }
}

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
    auto pm = md.m->pulldown ? ControlState<MenuWin>(md.m->pulldown) : nullptr;
    switch (vk) {
        case VK_ESC:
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
                item.sub ? OpenPulldown(md, md.m->hilite, true) : Choose(md, item);
            }
            return true;
        default:
            break;
    }
    if (ch) {
        const MenuList& list = pm ? *pm->list : *md.m->list;
        for (std::size_t i = 0; i < list.items.size(); ++i) {
            if (Mnemonic(list.items[i].text) == ch && Selectable(list.items[i])) {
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
    if (m == WM_BUTTON1DBLCLK && md.doubleButton) {
        SWP b;
        POINTL p = msg.ptl;
        WinMapWindowPoints(HWND_DESKTOP, md.doubleButton, &p, 1);
        if (WinQueryWindowPos(md.doubleButton, &b) && p.x >= 0 && p.y >= 0 && p.x < b.cx &&
            p.y < b.cy) {
            // A double click on the system menu button closes the window;
            // one on an icon restores it.
            if (auto pm = ControlState<MenuWin>(md.m->pulldown)) {
                if (MenuItem* item = FindItem(*pm->list, md.doubleId, false)) {
                    Choose(md, *item);
                    return true;
                }
            }
        }
    }
    const bool press = m == WM_BUTTON1DOWN || m == WM_BUTTON2DOWN || m == WM_BUTTON1DBLCLK ||
                       m == WM_BUTTON2DBLCLK;
    const bool release = m == WM_BUTTON1UP || m == WM_BUTTON2UP;
    if (m == WM_MOUSEMOVE && (msg.ptl.x != md.startPointer.x || msg.ptl.y != md.startPointer.y)) {
        md.movedSinceStart = true;
    }
    if (release) {
        const unsigned bit = m == WM_BUTTON1UP ? 1u : 2u;
        const bool opening = (md.heldAtStart & bit) && !md.movedSinceStart;
        md.heldAtStart &= ~bit;
        if (opening) {
            return true;
        }
    }
    bool inPull = false, inBar = false;
    const int iPull = md.m->pulldown ? ItemAt(md.m->pulldown, msg.ptl, inPull) : -1;
    const int iBar = ItemAt(md.bar, msg.ptl, inBar);
    if (inPull) {
        auto pm = ControlState<MenuWin>(md.m->pulldown);
        if (iPull >= 0 && Selectable(pm->list->items[static_cast<std::size_t>(iPull)])) {
            Hilite(md.m->pulldown, iPull);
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

// Tells the bar's owner that item was chosen.
void PostChoice(HWND bar, const MenuItem& item, bool byPointer) {
    const HWND owner = OwnerOf(bar);
    if (item.style & MIS_HELP) {
        WinPostMsg(owner, WM_HELP, MPFROMSHORT(item.id), MPFROM2SHORT(CMDSRC_MENU, byPointer));
    } else if (item.style & MIS_SYSCOMMAND) {
        WinPostMsg(owner, WM_SYSCOMMAND, MPFROMSHORT(item.id),
                   MPFROM2SHORT(CMDSRC_MENU, byPointer));
    } else {
        WinPostMsg(owner, WM_COMMAND, MPFROMSHORT(item.id), MPFROM2SHORT(CMDSRC_MENU, byPointer));
    }
}

} // namespace

int RunMenuMode(HWND bar, const MenuRun& run) {
    System* sys = Current();
    auto m = ControlState<MenuWin>(bar);
    if (!sys || !m || m->inMenuMode || !m->list || m->list->items.empty()) {
        return 0;
    }
    Queue* q;
    {
        auto lock = LockSystem(*sys);
        q = CurrentQueue(*sys);
    }
    if (!q) {
        return 0;
    }
    Mode md;
    md.bar = bar;
    md.m = m;
    md.popup = run.popup;
    md.pressedOnOpen = run.byPointer;
    md.doubleButton = run.doubleButton;
    md.doubleId = run.doubleId;
    md.crossesOver = run.crossesOver;
    // A press on a bar tracks its own button (pressedOnOpen); a menu started
    // by a message or a key while a button is down has to ignore its release.
    md.heldAtStart = run.byPointer
                         ? 0u
                         : ((WinGetKeyState(HWND_DESKTOP, VK_BUTTON1) & 0x8000) ? 1u : 0u) |
                               ((WinGetKeyState(HWND_DESKTOP, VK_BUTTON2) & 0x8000) ? 2u : 0u);
    WinQueryPointerPos(HWND_DESKTOP, &md.startPointer);
    m->inMenuMode = true;
    m->endRequested = false;
    HoldMenuBarIn(bar, true); // full screen, the bar comes on the screen first
    if (run.openSubmenu) {
        OpenPulldown(md, run.open, !run.byPointer);
    } else {
        Hilite(bar, run.open);
    }
    ModalLoop loop([&](const QMSG& msg) {
        bool used = false;
        if (msg.msg == WM_CHAR) {
            used = OnKey(md, msg);
        } else if (msg.msg == WM_MOUSEMOVE ||
                   (msg.msg >= WM_BUTTON1DOWN && msg.msg <= WM_BUTTON3DBLCLK)) {
            used = OnPointer(md, msg);
        }
        if (md.done) {
            loop.End();
        }
        return used;
    });
    WinSetCapture(HWND_DESKTOP, bar);
    // While the menu is up the keyboard is its own, whoever has the focus
    // (a pop-up menu of a program that is not active still hears Escape).
    HWND outerGrab;
    {
        auto lock = LockSystem(*sys);
        outerGrab = std::exchange(sys->keyboardGrab, bar);
    }
    const bool quit = !loop.Run([&] { return md.done || m->endRequested; });
    if (WinQueryCapture(HWND_DESKTOP) == bar) {
        WinSetCapture(HWND_DESKTOP, 0);
    }
    {
        auto lock = LockSystem(*sys);
        sys->keyboardGrab = outerGrab;
    }
    ClosePulldown(md);
    Hilite(bar, -1);
    m->inMenuMode = false;
    HoldMenuBarIn(bar, false);
    if (quit) {
        return 0; // the WM_QUIT is on its way to the outer loop
    }
    if (md.chosen) {
        PostChoice(bar, *md.chosen, run.byPointer);
    }
    return md.crossed;
}

namespace {

int FirstOnBar(const MenuWin& m, bool last) {
    const int n = static_cast<int>(m.list->items.size());
    for (int k = 0; k < n; ++k) {
        const int i = last ? n - 1 - k : k;
        const MenuItem& item = m.list->items[static_cast<std::size_t>(i)];
        if (Selectable(item) && !Label(item.text).empty()) {
            return i;
        }
    }
    return 0;
}

} // namespace

void CrossFrameMenus(HWND hwndFrame, int crossed, bool fromSystemMenu) {
    // Each crossing is a key press, so this ends when the user stops.
    while (crossed) {
        if (!fromSystemMenu) {
            crossed = RunSystemMenu(hwndFrame, false);
            fromSystemMenu = true;
            continue;
        }
        const HWND bar = WinWindowFromID(hwndFrame, FID_MENU);
        auto m = ControlState<MenuWin>(bar);
        if (!m || !m->list || m->list->items.empty()) {
            return;
        }
        // Left from the system menu reaches the bar's last item, Right its
        // first, with the item's pull-down open as the system menu was.
        MenuRun run;
        run.open = FirstOnBar(*m, crossed < 0);
        run.openSubmenu = m->list->items[static_cast<std::size_t>(run.open)].sub != nullptr;
        run.crossesOver = CrossesOver(bar);
        crossed = RunMenuMode(bar, run);
        fromSystemMenu = false;
    }
}

bool MenuKey(HWND hwndFrame, MPARAM mp1, MPARAM mp2) {
    const USHORT fs = SHORT1FROMMP(mp1);
    const USHORT vk = SHORT2FROMMP(mp2);
    const bool down = !(fs & KC_KEYUP);
    const bool altSpace = down && vk == VK_SPACE && (fs & KC_ALT) && !(fs & KC_CTRL);
    const bool shiftEsc = down && vk == VK_ESC && (fs & KC_SHIFT) && !(fs & (KC_CTRL | KC_ALT));
    if (altSpace || shiftEsc) {
        auto fd = ControlState<FrameData>(hwndFrame);
        if (!fd || !(fd->fcf & FCF_SYSMENU)) {
            return false;
        }
        OpenSystemMenu(hwndFrame, false);
        return true;
    }
    HWND bar = WinWindowFromID(hwndFrame, FID_MENU);
    auto m = ControlState<MenuWin>(bar);
    if (!m || m->inMenuMode || !WinIsWindowVisible(bar)) {
        return false;
    }
    const bool f10 = vk == VK_F10 && down;
    const bool loneAlt = vk == VK_ALT && (fs & KC_KEYUP) && (fs & KC_LONEKEY);
    MenuRun run;
    run.crossesOver = CrossesOver(bar);
    if (f10 || loneAlt) {
        while (run.open < static_cast<int>(m->list->items.size()) &&
               !Selectable(m->list->items[static_cast<std::size_t>(run.open)])) {
            ++run.open;
        }
        CrossFrameMenus(hwndFrame, RunMenuMode(bar, run), false);
        return true;
    }
    if ((fs & KC_ALT) && (fs & KC_CHAR) && down) {
        const char ch = static_cast<char>(std::tolower(SHORT1FROMMP(mp2) & 0xFF));
        for (std::size_t i = 0; i < m->list->items.size(); ++i) {
            const MenuItem& item = m->list->items[i];
            if (Mnemonic(item.text) == ch && Selectable(item)) {
                if (!item.sub) {
                    PostChoice(bar, item, false); // as F10 and the letter would
                    return true;
                }
                run.open = static_cast<int>(i);
                run.openSubmenu = item.sub != nullptr;
                CrossFrameMenus(hwndFrame, RunMenuMode(bar, run), false);
                return true;
            }
        }
    }
    return false;
}

} // namespace pm::win
