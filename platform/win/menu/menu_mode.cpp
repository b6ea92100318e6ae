// Menu mode: the bar captures the pointer and runs the modal loop, whose hook
// takes the thread's pointer and key input, until an item is chosen or the
// menu is dismissed; then the chosen item's command is posted to the
// bar's owner.
#include <algorithm>
#include <cctype>
#include <utility>

#include "platform/win/dialog/modal.h"
#include "platform/win/frame.h"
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
    HWND closeButton = 0;       // a double click here chooses closeItem (the system menu)
    USHORT closeId = 0;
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
    LONG x = org.x + rects[static_cast<std::size_t>(i)].xLeft;
    LONG y = org.y - size.cy;
    const LONG sx = WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN);
    x = std::clamp<LONG>(x, 0, std::max<LONG>(sx - size.cx, 0));
    if (y < 0) {
        y = std::max<LONG>(0, org.y + bar.cy); // no room below: above the bar
    }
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

void StepBar(Mode& md, int dir) {
    const int n = static_cast<int>(md.m->list->items.size());
    int i = md.m->hilite;
    for (int k = 0; k < n; ++k) {
        i = (i + dir + n) % n;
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
    if (m == WM_BUTTON1DBLCLK && md.closeButton) {
        SWP b;
        POINTL p = msg.ptl;
        WinMapWindowPoints(HWND_DESKTOP, md.closeButton, &p, 1);
        if (WinQueryWindowPos(md.closeButton, &b) && p.x >= 0 && p.y >= 0 && p.x < b.cx &&
            p.y < b.cy) {
            // A double click on the system menu button closes the window.
            if (auto pm = ControlState<MenuWin>(md.m->pulldown)) {
                if (MenuItem* close = FindItem(*pm->list, md.closeId, false)) {
                    Choose(md, *close);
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

} // namespace

void RunMenuMode(HWND bar, int open, bool openSubmenu, bool byPointer, bool popup, HWND closeButton,
                 USHORT closeId) {
    System* sys = Current();
    auto m = ControlState<MenuWin>(bar);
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
    Mode md;
    md.bar = bar;
    md.m = m;
    md.popup = popup;
    md.pressedOnOpen = byPointer;
    md.closeButton = closeButton;
    md.closeId = closeId;
    // A press on a bar tracks its own button (pressedOnOpen); a menu started
    // by a message or a key while a button is down has to ignore its release.
    md.heldAtStart = byPointer
                         ? 0u
                         : ((WinGetKeyState(HWND_DESKTOP, VK_BUTTON1) & 0x8000) ? 1u : 0u) |
                               ((WinGetKeyState(HWND_DESKTOP, VK_BUTTON2) & 0x8000) ? 2u : 0u);
    WinQueryPointerPos(HWND_DESKTOP, &md.startPointer);
    m->inMenuMode = true;
    m->endRequested = false;
    if (openSubmenu) {
        OpenPulldown(md, open, !byPointer);
    } else {
        Hilite(bar, open);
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
    if (quit) {
        return; // the WM_QUIT is on its way to the outer loop
    }
    if (md.chosen) {
        const MenuItem& item = *md.chosen;
        const HWND owner = OwnerOf(bar);
        if (item.style & MIS_HELP) {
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

bool MenuKey(HWND hwndFrame, MPARAM mp1, MPARAM mp2) {
    HWND bar = WinWindowFromID(hwndFrame, FID_MENU);
    auto m = ControlState<MenuWin>(bar);
    if (!m || m->inMenuMode || !WinIsWindowVisible(bar)) {
        return false;
    }
    const USHORT fs = SHORT1FROMMP(mp1);
    const USHORT vk = SHORT2FROMMP(mp2);
    const bool f10 = vk == VK_F10 && !(fs & KC_KEYUP);
    const bool loneAlt = vk == VK_ALT && (fs & KC_KEYUP) && (fs & KC_LONEKEY);
    if (f10 || loneAlt) {
        int first = 0;
        while (first < static_cast<int>(m->list->items.size()) &&
               !Selectable(m->list->items[static_cast<std::size_t>(first)])) {
            ++first;
        }
        RunMenuMode(bar, first, false, false, false);
        return true;
    }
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

} // namespace pm::win
