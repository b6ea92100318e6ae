// The frame window: border, title bar, system menu button, minimise and
// maximise buttons, menu bar and client, laid out by the frame whenever its
// size changes; minimise, maximise and restore; closing.
//
// Our choices: a minimised frame is an icon window in a row along the bottom
// of the screen, 2 * (SV_CXICON + 8) pels wide: the program's icon on a
// tile of SV_CXICON + 8 by SV_CYICON + 8 pels, and under it the frame's
// title on a strip of the title bar's colours, one line high. A click on it
// opens the system menu, a double click restores the frame. A maximised
// frame fills the screen with its sizing border just outside it.
// FCF_SHELLPOSITION centres the first frame at three quarters of the
// screen's size and cascades the next ones by 24 pels.
//
// A menu bar too narrow for its items wraps them onto further rows; the
// client gives up the room from its top, and the smallest size a user can
// track the frame to keeps the whole bar and a client of SV_CYMENU pels.
#include <algorithm>

#include "platform/gpi/surface.h"
#include "platform/win/frame.h"
#include "platform/win/menu/menu.h"
#include "platform/win/programwindow.h"
#include "platform/win/resources.h"
#include "platform/win/text.h"

namespace pm::win {

namespace {

HWND Control(HWND frame, ULONG id) {
    return WinWindowFromID(frame, id);
}

// The tile of a minimised frame's icon, and the strip of its title.
LONG IconTile(bool vertical) {
    return WinQuerySysValue(HWND_DESKTOP, vertical ? SV_CYICON : SV_CXICON) + 8;
}
LONG IconLabel() {
    return LineHeight() + 2;
}

RECTL MinimisedSlot(HWND frame) {
    const LONG cx = 2 * IconTile(false);
    const LONG cy = IconTile(true) + IconLabel();
    // The first free slot from the left along the bottom of the screen.
    int slot = 0;
    for (;; ++slot) {
        const LONG x = 8 + slot * (cx + 8);
        bool taken = false;
        HENUM he = WinBeginEnumWindows(HWND_DESKTOP);
        for (HWND h; (h = WinGetNextWindow(he));) {
            WinLockWindow(h, FALSE);
            SWP s;
            if (h != frame && WinQueryWindowPos(h, &s) && (s.fs & SWP_MINIMIZE) &&
                !(s.fs & SWP_HIDE) && s.x == x && s.y == 8) {
                taken = true;
            }
        }
        WinEndEnumWindows(he);
        if (!taken || slot > 64) {
            return RECTL{x, 8, x + cx, 8 + cy};
        }
    }
}

// Shows or hides the frame's direct children, the client included. Whether a child was visible
// before is not remembered, so showing applies to the whole set.
void ShowControls(HWND frame, BOOL show) {
    HENUM he = WinBeginEnumWindows(frame);
    for (HWND h; (h = WinGetNextWindow(he));) {
        WinLockWindow(h, FALSE);
        WinShowWindow(h, show);
    }
    WinEndEnumWindows(he);
}

// Places the frame's controls inside it.
void FormatFrame(HWND frame) {
    auto fd = ControlState<FrameData>(frame);
    SWP f;
    if (!fd || !WinQueryWindowPos(frame, &f) || (f.fs & SWP_MINIMIZE)) {
        return;
    }
    const ULONG style = WinQueryWindowULong(frame, QWL_STYLE);
    const LONG bx = FrameBorder(style, fd->fcf, false);
    const LONG by = FrameBorder(style, fd->fcf, true);
    LONG top = f.cy - by;
    std::vector<SWP> place;
    const LONG cyTitle = WinQuerySysValue(HWND_DESKTOP, SV_CYTITLEBAR);
    if (HWND title = Control(frame, FID_TITLEBAR)) {
        LONG left = bx;
        LONG right = f.cx - bx;
        if (HWND sys = Control(frame, FID_SYSMENU)) {
            place.push_back(
                SWP{SWP_MOVE | SWP_SIZE, left, top - cyTitle, cyTitle, cyTitle, 0, sys});
            left += cyTitle;
        }
        if (HWND mm = Control(frame, FID_MINMAX)) {
            const LONG cxButton = WinQuerySysValue(HWND_DESKTOP, SV_CXMINMAXBUTTON);
            const LONG n =
                ((fd->fcf & FCF_MINBUTTON) ? 1 : 0) + ((fd->fcf & FCF_MAXBUTTON) ? 1 : 0);
            place.push_back(SWP{SWP_MOVE | SWP_SIZE, right - n * cxButton, top - cyTitle,
                                n * cxButton, cyTitle, 0, mm});
            right -= n * cxButton;
        }
        place.push_back(SWP{SWP_MOVE | SWP_SIZE, left, top - cyTitle,
                            std::max<LONG>(right - left, 0), cyTitle, 0, title});
        top -= cyTitle;
    }
    if (HWND menu = Control(frame, FID_MENU)) {
        const LONG cyMenu = MenuBarHeight(menu, f.cx - 2 * bx);
        place.push_back(SWP{SWP_MOVE | SWP_SIZE, bx, top - cyMenu, f.cx - 2 * bx, cyMenu, 0, menu});
        top -= cyMenu;
    }
    if (HWND client = Control(frame, FID_CLIENT)) {
        place.push_back(SWP{SWP_MOVE | SWP_SIZE, bx, by, std::max<LONG>(f.cx - 2 * bx, 0),
                            std::max<LONG>(top - by, 0), 0, client});
    }
    if (!place.empty()) {
        WinSetMultWindowPos(0, place.data(), static_cast<ULONG>(place.size()));
    }
}

// Offers the client the erase of the part it is about to paint (mp1 the
// client's presentation space, mp2 the rectangle); a TRUE answer has the
// frame fill that part in the window colour. A client with nothing to paint
// is told all the same (with an empty rectangle): the message is also its
// sign that the frame painted.
void EraseClient(HWND hwnd) {
    HWND client = Control(hwnd, FID_CLIENT);
    if (!client) {
        return;
    }
    // Preset to empty, so that the client gets a defined rectangle even if the query leaves it
    // alone.
    RECTL cr{0, 0, 0, 0};
    WinQueryUpdateRect(client, &cr);
    HPS hpsClient = WinGetPS(client);
    // The message stands first in the condition so that it is sent for an empty rectangle too;
    // only the fill depends on there being something to erase.
    if (WinSendMsg(client, WM_ERASEBACKGROUND, MPFROMLONG(hpsClient), &cr) &&
        !WinIsRectEmpty(0, &cr)) {
        WinFillRect(hpsClient, &cr, SYSCLR_WINDOW);
    }
    WinReleasePS(hpsClient);
}

// A minimised frame: the program's icon on a raised tile, the title under it.
void PaintIcon(HWND hwnd, HPS hps, RECTL r, bool active) {
    WinFillRect(hps, &r, SYSCLR_BACKGROUND);
    const LONG cxTile = IconTile(false);
    const LONG cyTile = IconTile(true);
    const LONG x0 = (r.xRight - cxTile) / 2;
    RECTL tile{x0, r.yTop - cyTile, x0 + cxTile, r.yTop};
    DrawRaisedBox(hps, tile, SYSCLR_BUTTONMIDDLE);
    auto fd = ControlState<FrameData>(hwnd);
    if (fd && (fd->fcf & FCF_ICON)) {
        DrawIcon(hps, fd->idResources, POINTL{x0 + 4, tile.yBottom + 4});
    }
    if (active) {
        WinDrawBorder(hps, &tile, 1, 1, SYSCLR_ACTIVETITLE, 0, DB_STANDARD);
    }
    RECTL label{r.xLeft, r.yBottom, r.xRight, r.yBottom + IconLabel()};
    WinFillRect(hps, &label, active ? SYSCLR_ACTIVETITLE : SYSCLR_INACTIVETITLE);
    char title[256];
    WinQueryWindowText(hwnd, sizeof title, title);
    // A title too long for the strip shows its beginning.
    const bool fits = gpi::QueryTextWidth(title, gpi::TEXT_MNEMONIC) <= label.xRight - 4;
    RECTL text{label.xLeft + 2, label.yBottom, label.xRight - 2, label.yTop};
    WinDrawText(hps, -1, title, &text, active ? SYSCLR_ACTIVETITLETEXT : SYSCLR_INACTIVETITLETEXT,
                0, (fits ? DT_CENTER : DT_LEFT) | DT_VCENTER | DT_MNEMONIC);
}

void PaintFrame(HWND hwnd) {
    RECTL upd;
    HPS hps = WinBeginPaint(hwnd, 0, &upd);
    RECTL r;
    WinQueryWindowRect(hwnd, &r);
    SWP s;
    WinQueryWindowPos(hwnd, &s);
    const bool active = WinQueryActiveWindow(HWND_DESKTOP) == hwnd;
    if (s.fs & SWP_MINIMIZE) {
        PaintIcon(hwnd, hps, r, active);
        WinEndPaint(hps);
        return;
    }
    const ULONG style = WinQueryWindowULong(hwnd, QWL_STYLE);
    auto fd = ControlState<FrameData>(hwnd);
    const LONG bx = FrameBorder(style, fd ? fd->fcf : 0, false);
    const LONG by = FrameBorder(style, fd ? fd->fcf : 0, true);
    WinFillRect(hps, &r, SYSCLR_DIALOGBACKGROUND);
    if (bx > 0 || by > 0) {
        WinDrawBorder(hps, &r, bx, by, active ? SYSCLR_ACTIVEBORDER : SYSCLR_INACTIVEBORDER, 0,
                      DB_STANDARD);
        WinDrawBorder(hps, &r, 1, 1, SYSCLR_WINDOWFRAME, 0, DB_STANDARD);
    }
    WinEndPaint(hps);
    EraseClient(hwnd);
}

void AdjustForMinMax(HWND hwnd, SWP* swp) {
    auto fd = ControlState<FrameData>(hwnd);
    if (!fd || !(swp->fs & (SWP_MINIMIZE | SWP_MAXIMIZE | SWP_RESTORE))) {
        return;
    }
    SWP now;
    WinQueryWindowPos(hwnd, &now);
    const bool wasMinMax = now.fs & (SWP_MINIMIZE | SWP_MAXIMIZE);
    if ((swp->fs & (SWP_MINIMIZE | SWP_MAXIMIZE)) && !wasMinMax) {
        fd->restore = now;
        fd->haveRestore = true;
    }
    if ((swp->fs & SWP_MINIMIZE) && !(now.fs & SWP_MINIMIZE)) {
        fd->restoreMaximised = now.fs & SWP_MAXIMIZE;
    } else if ((now.fs & SWP_MINIMIZE) && !(swp->fs & (SWP_MINIMIZE | SWP_MAXIMIZE)) &&
               fd->restoreMaximised) {
        // A frame minimised from maximised comes back maximised; restoring
        // it once more then goes back to its normal placement.
        swp->fs = (swp->fs & ~SWP_RESTORE) | SWP_MAXIMIZE;
    }
    swp->fs |= SWP_MOVE | SWP_SIZE;
    if (swp->fs & SWP_MINIMIZE) {
        const RECTL slot = MinimisedSlot(hwnd);
        swp->x = slot.xLeft;
        swp->y = slot.yBottom;
        swp->cx = slot.xRight - slot.xLeft;
        swp->cy = slot.yTop - slot.yBottom;
        // The controls go before the frame shrinks, so nothing draws into
        // the icon.
        ShowControls(hwnd, FALSE);
    } else if (swp->fs & SWP_MAXIMIZE) {
        const ULONG style = WinQueryWindowULong(hwnd, QWL_STYLE);
        const LONG bx = FrameBorder(style, fd->fcf, false);
        const LONG by = FrameBorder(style, fd->fcf, true);
        swp->x = -bx;
        swp->y = -by;
        swp->cx = WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN) + 2 * bx;
        swp->cy = WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN) + 2 * by;
    } else if (fd->haveRestore) {
        swp->x = fd->restore.x;
        swp->y = fd->restore.y;
        swp->cx = fd->restore.cx;
        swp->cy = fd->restore.cy;
    } else {
        swp->fs &= ~(SWP_MOVE | SWP_SIZE);
    }
    if (HWND client = Control(hwnd, FID_CLIENT)) {
        WinSendMsg(client, WM_MINMAXFRAME, swp, nullptr);
    }
}

} // namespace

// Returns the index of the system value that holds the border's width, not the width itself, and 0
// for no border. Window style and creation flags count equally, and the sizing border wins over
// the dialog border, which wins over the plain one.
LONG FrameBorderValue(ULONG style, ULONG fcf, bool vertical) {
    if ((style & FS_SIZEBORDER) || (fcf & FCF_SIZEBORDER)) {
        return vertical ? SV_CYSIZEBORDER : SV_CXSIZEBORDER;
    }
    if ((style & FS_DLGBORDER) || (fcf & FCF_DLGBORDER)) {
        return vertical ? SV_CYDLGFRAME : SV_CXDLGFRAME;
    }
    if ((style & FS_BORDER) || (fcf & FCF_BORDER)) {
        return vertical ? SV_CYBORDER : SV_CXBORDER;
    }
    return 0;
}

// Gives the border's width in pels. The 0 for no border must not reach WinQuerySysValue, which
// would take it as an index.
LONG FrameBorder(ULONG style, ULONG fcf, bool vertical) {
    const LONG sv = FrameBorderValue(style, fcf, vertical);
    return sv ? WinQuerySysValue(HWND_DESKTOP, sv) : 0;
}

namespace {

MRESULT Create(HWND hwnd, MPARAM mp2) {
    auto fd = std::make_shared<FrameData>();
    const auto* cs = static_cast<const CREATESTRUCT*>(mp2);
    if (cs && cs->pCtlData) {
        fd->fcf = *static_cast<const ULONG*>(cs->pCtlData);
    }
    fd->idResources = cs ? cs->id : 0;
    SetControlState(hwnd, fd);
    WithWindow(hwnd, 0, [](System& sys, Window& w) {
        NoteProgramFrame(sys, w);
        NoteFrameIcon(w);
        return 0;
    });
    PublishProgramMinimum(hwnd);
    if (fd->fcf & FCF_SYSMENU) {
        WinCreateWindow(hwnd, "#sysmenu", nullptr, WS_VISIBLE, 0, 0, 0, 0, hwnd, HWND_TOP,
                        FID_SYSMENU, nullptr, nullptr);
    }
    if (fd->fcf & FCF_TITLEBAR) {
        WinCreateWindow(hwnd, WC_TITLEBAR, nullptr, WS_VISIBLE, 0, 0, 0, 0, hwnd, HWND_TOP,
                        FID_TITLEBAR, nullptr, nullptr);
    }
    if (fd->fcf & FCF_MINMAX) {
        WinCreateWindow(hwnd, "#minmax", nullptr, WS_VISIBLE, 0, 0, 0, 0, hwnd, HWND_TOP,
                        FID_MINMAX, nullptr, nullptr);
    }
    if (fd->fcf & FCF_MENU) {
        CreateFrameMenu(hwnd, fd->idResources);
    }
    if (fd->fcf & FCF_ACCELTABLE) {
        fd->haccel = LoadFrameAccelerators(fd->idResources);
    }
    return nullptr;
}

MRESULT PositionChanged(HWND hwnd, MPARAM mp1, MPARAM mp2) {
    const SWP* now = static_cast<const SWP*>(mp1);
    const SWP* was = static_cast<const SWP*>(mp2);
    WinDefWindowProc(hwnd, WM_WINDOWPOSCHANGED, mp1, mp2);
    if (now && was && (was->fs & SWP_MINIMIZE) && !(now->fs & SWP_MINIMIZE) &&
        (now->fs & (SWP_RESTORE | SWP_MAXIMIZE))) {
        FormatFrame(hwnd);
        ShowControls(hwnd, TRUE);
    } else if (now && (now->fs & SWP_SIZE)) {
        FormatFrame(hwnd);
    }
    return nullptr;
}

// Keys the client did not want: Alt+F4 closes, then the menu bar's keys.
MRESULT Char(HWND hwnd, MPARAM mp1, MPARAM mp2) {
    if (SHORT2FROMMP(mp2) == VK_F1 + 3 && (SHORT1FROMMP(mp1) & KC_ALT) &&
        !(SHORT1FROMMP(mp1) & KC_KEYUP)) {
        WinPostMsg(hwnd, WM_SYSCOMMAND, MPFROMSHORT(SC_CLOSE),
                   MPFROM2SHORT(CMDSRC_ACCELERATOR, FALSE));
        return MRFROMLONG(TRUE);
    }
    return MRFROMLONG(MenuKey(hwnd, mp1, mp2) ? TRUE : FALSE);
}

MRESULT SysCommand(HWND hwnd, USHORT command) {
    switch (command) {
        case SC_CLOSE:
            WinPostMsg(hwnd, WM_CLOSE, nullptr, nullptr);
            break;
        case SC_MINIMIZE:
            WinSetWindowPos(hwnd, 0, 0, 0, 0, 0, SWP_MINIMIZE);
            break;
        case SC_MAXIMIZE:
            WinSetWindowPos(hwnd, 0, 0, 0, 0, 0, SWP_MAXIMIZE);
            break;
        case SC_RESTORE:
            WinSetWindowPos(hwnd, 0, 0, 0, 0, 0, SWP_RESTORE);
            break;
        case SC_MOVE:
            WinSendMsg(hwnd, WM_TRACKFRAME, MPFROMLONG(TF_MOVE | TF_KEYBOARD), nullptr);
            break;
        case SC_SIZE:
            WinSendMsg(hwnd, WM_TRACKFRAME, MPFROMLONG(TF_KEYBOARD), nullptr);
            break;
        default:
            break;
    }
    return nullptr;
}

bool IsMinimised(HWND hwnd) {
    SWP s;
    WinQueryWindowPos(hwnd, &s);
    return s.fs & SWP_MINIMIZE;
}

MRESULT Button1Down(HWND hwnd, MPARAM mp1) {
    if (IsMinimised(hwnd)) {
        OpenSystemMenu(hwnd, true); // a double click on the icon restores
        return MRFROMLONG(TRUE);
    }
    // A press on the sizing border sizes from that edge or corner.
    const LONG x = SHORT1FROMMP_SIGNED(mp1);
    const LONG y = SHORT2FROMMP_SIGNED(mp1);
    const ULONG tf = WithWindow(hwnd, ULONG(0),
                                [&](System& sys, Window& w) { return SizingEdges(sys, w, x, y); });
    if (tf) {
        WinSendMsg(hwnd, WM_TRACKFRAME, MPFROMLONG(tf), nullptr);
    }
    return MRFROMLONG(TRUE);
}

MRESULT QueryTrackInfo(HWND hwnd, MPARAM mp1, MPARAM mp2) {
    auto* ti = static_cast<TRACKINFO*>(mp2);
    if (!ti) {
        return nullptr;
    }
    SWP s;
    WinQueryWindowPos(hwnd, &s);
    const ULONG style = WinQueryWindowULong(hwnd, QWL_STYLE);
    auto fd = ControlState<FrameData>(hwnd);
    *ti = TRACKINFO{};
    ti->cxBorder = FrameBorder(style, fd ? fd->fcf : 0, false);
    ti->cyBorder = FrameBorder(style, fd ? fd->fcf : 0, true);
    ti->cxGrid = ti->cyGrid = 1;
    ti->cxKeyboard = ti->cyKeyboard = 8;
    ti->rclTrack = RECTL{s.x, s.y, s.x + s.cx, s.y + s.cy};
    ti->rclBoundary = RECTL{-32768, -32768, 32767, 32767};
    ti->ptlMinTrackSize = POINTL{WinQuerySysValue(HWND_DESKTOP, SV_CXMINMAXTRACK),
                                 WinQuerySysValue(HWND_DESKTOP, SV_CYMINMAXTRACK)};
    if (fd) {
        // The smallest frame keeps its bars whole, the menu bar as it wraps
        // at the smallest width, and some client.
        LONG cy = 2 * ti->cyBorder + WinQuerySysValue(HWND_DESKTOP, SV_CYMENU);
        if (Control(hwnd, FID_TITLEBAR)) {
            cy += WinQuerySysValue(HWND_DESKTOP, SV_CYTITLEBAR);
        }
        if (HWND menu = Control(hwnd, FID_MENU)) {
            cy += MenuBarHeight(menu, ti->ptlMinTrackSize.x - 2 * ti->cxBorder);
        }
        ti->ptlMinTrackSize.y = std::max(ti->ptlMinTrackSize.y, cy);
    }
    ti->ptlMaxTrackSize = POINTL{32767, 32767};
    ti->fs = LONGFROMMP(mp1);
    return MRFROMLONG(TRUE);
}

// Messages for the client go on to it.
MRESULT ToClient(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (HWND client = Control(hwnd, FID_CLIENT)) {
        return WinSendMsg(client, msg, mp1, mp2);
    }
    return msg == WM_CLOSE ? WinDefWindowProc(hwnd, msg, mp1, mp2) : nullptr;
}

} // namespace

MRESULT FrameProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
        case WM_CREATE:
            return Create(hwnd, mp2);
        case WM_PAINT:
            PaintFrame(hwnd);
            return nullptr;
        case WM_ADJUSTWINDOWPOS:
            AdjustForMinMax(hwnd, static_cast<SWP*>(mp1));
            return nullptr;
        case WM_WINDOWPOSCHANGED:
            return PositionChanged(hwnd, mp1, mp2);
        case WM_FORMATFRAME:
            FormatFrame(hwnd);
            return nullptr;
        case WM_FRAMEERASECLIENT:
            WithWindow(hwnd, 0, [](System&, Window& w) { return w.erasePending = false, 0; });
            EraseClient(hwnd);
            return nullptr;
        case WM_SETWINDOWPARAMS:
            WinInvalidateRect(Control(hwnd, FID_TITLEBAR), nullptr, FALSE);
            if (WinQueryWindowULong(hwnd, QWL_STYLE) & WS_MINIMIZED) {
                WinInvalidateRect(hwnd, nullptr, FALSE); // the title under the icon
            }
            return nullptr;
        case WM_ACTIVATE:
            WinInvalidateRect(hwnd, nullptr, FALSE);
            WinInvalidateRect(Control(hwnd, FID_TITLEBAR), nullptr, FALSE);
            return nullptr;
        case WM_SETFOCUS:
            if (SHORT1FROMMP(mp2)) {
                if (HWND client = Control(hwnd, FID_CLIENT)) {
                    WinSetFocus(HWND_DESKTOP, client);
                }
            }
            return nullptr;
        case WM_CHAR:
            return Char(hwnd, mp1, mp2);
        case WM_COMMAND:
        case WM_HELP:
        case WM_CLOSE:
            return ToClient(hwnd, msg, mp1, mp2);
        case WM_SYSCOMMAND:
            return SysCommand(hwnd, SHORT1FROMMP(mp1));
        case WM_BUTTON1DOWN:
            return Button1Down(hwnd, mp1);
        case WM_BUTTON1DBLCLK:
            if (IsMinimised(hwnd)) {
                WinSetWindowPos(hwnd, 0, 0, 0, 0, 0, SWP_RESTORE);
            }
            return MRFROMLONG(TRUE);
        case WM_TRACKFRAME:
            return MRFROMLONG(TrackFrame(hwnd, LONGFROMMP(mp1)));
        case WM_QUERYTRACKINFO:
            return QueryTrackInfo(hwnd, mp1, mp2);
        default:
            return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

} // namespace pm::win

using namespace pm;
using namespace pm::win;

HWND WinCreateStdWindow(HWND hwndParent, ULONG flStyle, PULONG pflCreateFlags, PCSZ pszClientClass,
                        PCSZ pszTitle, ULONG flClientStyle, HMODULE hmod, ULONG idResources,
                        HWND* phwndClient) {
    (void)hmod;
    if (phwndClient) {
        *phwndClient = 0;
    }
    ULONG fcf = pflCreateFlags ? *pflCreateFlags : 0;
    EnsureStandardClasses();
    HWND frame = WinCreateWindow(hwndParent, WC_FRAME, pszTitle, flStyle & ~WS_VISIBLE, 0, 0, 0, 0,
                                 0, HWND_TOP, idResources, &fcf, nullptr);
    if (!frame) {
        return 0;
    }
    if (pszClientClass && *pszClientClass) {
        HWND client = WinCreateWindow(frame, pszClientClass, nullptr, flClientStyle | WS_VISIBLE, 0,
                                      0, 0, 0, frame, HWND_BOTTOM, FID_CLIENT, nullptr, nullptr);
        if (!client) {
            WinDestroyWindow(frame);
            return 0;
        }
        if (phwndClient) {
            *phwndClient = client;
        }
    }
    if (fcf & FCF_SHELLPOSITION) {
        const LONG sx = WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN);
        const LONG sy = WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN);
        const LONG cx = sx * 3 / 4;
        const LONG cy = sy * 3 / 4;
        const LONG step =
            24 * WithWindow(frame, 0, [](System& sys, Window&) { return sys.cascade++ % 5; });
        WinSetWindowPos(frame, 0, (sx - cx) / 2 + step, (sy - cy) / 2 - step, cx, cy,
                        SWP_MOVE | SWP_SIZE);
    }
    if (flStyle & WS_VISIBLE) {
        WinSetWindowPos(frame, HWND_TOP, 0, 0, 0, 0, SWP_SHOW | SWP_ZORDER | SWP_ACTIVATE);
    }
    return frame;
}
