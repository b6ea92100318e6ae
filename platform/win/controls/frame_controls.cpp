// The frame's controls: title bar, system menu button, minimise and maximise
// buttons; and the static control.
#include "platform/gpi/surface.h"
#include "platform/win/controls.h"
#include "platform/win/frame.h"
#include "platform/win/resources.h"
#include "platform/win/text.h"

#include <cstdlib>

namespace pm::win {

namespace {

// These controls keep no state of their own: title, active state, position flags and button flags
// are read from the parent each time a message needs them. They therefore have to be direct
// children of the frame.
HWND FrameOf(HWND control) {
    return WinQueryWindow(control, QW_PARENT);
}

bool IsActiveFrame(HWND frame) {
    return WinQueryActiveWindow(HWND_DESKTOP) == frame;
}

// As with WinFillRect, x1 and y1 lie just outside the filled area, and y counts upwards from the
// bottom of the window.
void FillBox(HPS hps, LONG x0, LONG y0, LONG x1, LONG y1, LONG color) {
    RECTL r{x0, y0, x1, y1};
    WinFillRect(hps, &r, color);
}

} // namespace

// The title and the active state are looked up at each paint, so the bar shows a change in either
// only once it is painted again.
MRESULT TitleBarProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
        case WM_PAINT: {
            HPS hps = WinBeginPaint(hwnd, 0, nullptr);
            RECTL r;
            WinQueryWindowRect(hwnd, &r);
            const bool active = IsActiveFrame(FrameOf(hwnd));
            WinFillRect(hps, &r, active ? SYSCLR_ACTIVETITLE : SYSCLR_INACTIVETITLE);
            // Holds 255 characters and the closing zero; a longer title is drawn cut off.
            char title[256];
            WinQueryWindowText(FrameOf(hwnd), sizeof title, title);
            WinDrawText(hps, -1, title, &r,
                        active ? SYSCLR_ACTIVETITLETEXT : SYSCLR_INACTIVETITLETEXT, 0,
                        DT_CENTER | DT_VCENTER | DT_MNEMONIC);
            WinEndPaint(hps);
            return nullptr;
        }
        case WM_BUTTON1DOWN:
            // Sent, not posted: the frame gets TF_MOVE before this button press is answered.
            WinSendMsg(FrameOf(hwnd), WM_TRACKFRAME, MPFROMLONG(TF_MOVE), nullptr);
            return MRFROMLONG(TRUE);
        case WM_BUTTON1DBLCLK: {
            SWP s;
            WinQueryWindowPos(FrameOf(hwnd), &s);
            auto fd = ControlState<FrameData>(FrameOf(hwnd));
            // Only a frame with a maximise button toggles its size here. On other frames, or when
            // there is no frame data, the double click is still answered TRUE and does nothing.
            if (fd && (fd->fcf & FCF_MAXBUTTON)) {
                WinSendMsg(FrameOf(hwnd), WM_SYSCOMMAND,
                           MPFROMSHORT((s.fs & SWP_MAXIMIZE) ? SC_RESTORE : SC_MAXIMIZE), nullptr);
            }
            return MRFROMLONG(TRUE);
        }
        default:
            return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

MRESULT SysMenuProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
        case WM_PAINT: {
            HPS hps = WinBeginPaint(hwnd, 0, nullptr);
            RECTL r;
            WinQueryWindowRect(hwnd, &r);
            DrawRaisedBox(hps, r, SYSCLR_BUTTONMIDDLE);
            const LONG w = r.xRight, h = r.yTop;
            // A bar three pels high with equal space at both ends: a 22 by 20 button gives x 5 to
            // 17 and y 9 to 12.
            FillBox(hps, w / 4, h / 2 - 1, w - w / 4, h / 2 + 2, SYSCLR_BUTTONDARK);
            WinEndPaint(hps);
            return nullptr;
        }
        case WM_BUTTON1DOWN:
            OpenSystemMenu(FrameOf(hwnd), hwnd);
            return MRFROMLONG(TRUE);
        case WM_BUTTON1DBLCLK:
            // Posted, so this procedure has returned before the frame acts on SC_CLOSE, which can
            // end in the destruction of this very window. TRUE marks the command as coming from
            // the pointer.
            WinPostMsg(FrameOf(hwnd), WM_SYSCOMMAND, MPFROMSHORT(SC_CLOSE), MPFROM2SHORT(0, TRUE));
            return MRFROMLONG(TRUE);
        default:
            return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

MRESULT MinMaxProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    // Painting and the button press both ask here, so they agree on which buttons exist. Without
    // frame data both answers are false.
    auto buttons = [&](bool& hasMin, bool& hasMax) {
        auto fd = ControlState<FrameData>(FrameOf(hwnd));
        hasMin = fd && (fd->fcf & FCF_MINBUTTON);
        hasMax = fd && (fd->fcf & FCF_MAXBUTTON);
    };
    switch (msg) {
        case WM_PAINT: {
            HPS hps = WinBeginPaint(hwnd, 0, nullptr);
            RECTL r;
            WinQueryWindowRect(hwnd, &r);
            bool hasMin, hasMax;
            buttons(hasMin, hasMax);
            SWP s;
            WinQueryWindowPos(FrameOf(hwnd), &s);
            const LONG n = (hasMin ? 1 : 0) + (hasMax ? 1 : 0);
            // The buttons share the width equally: 40 pels give two of 20 or one of 40. With no
            // buttons the test avoids a division by zero.
            const LONG bw = n ? r.xRight / n : 0;
            LONG x = 0;
            if (hasMin) {
                RECTL b{x, 0, x + bw, r.yTop};
                DrawRaisedBox(hps, b, SYSCLR_BUTTONMIDDLE);
                FillBox(hps, x + bw / 2 - 2, r.yTop / 3, x + bw / 2 + 2, r.yTop / 3 + 3,
                        SYSCLR_BUTTONDARK);
                // Minimise is on the left, maximise on the right; the test in WM_BUTTON1DOWN
                // relies on this order.
                x += bw;
            }
            if (hasMax) {
                RECTL b{x, 0, x + bw, r.yTop};
                DrawRaisedBox(hps, b, SYSCLR_BUTTONMIDDLE);
                RECTL g{x + bw / 4, r.yTop / 4, x + bw - bw / 4, r.yTop - r.yTop / 4};
                // A maximised frame gets a smaller box, as the button now restores: in a 20 by 20
                // button at x 0 it spans 6 to 14 instead of 5 to 15.
                if (s.fs & SWP_MAXIMIZE) {
                    g = {x + bw / 3, r.yTop / 3, x + bw - bw / 3, r.yTop - r.yTop / 3};
                }
                WinDrawBorder(hps, &g, 1, 2, SYSCLR_BUTTONDARK, 0, DB_STANDARD);
            }
            WinEndPaint(hps);
            return nullptr;
        }
        case WM_BUTTON1DOWN: {
            RECTL r;
            WinQueryWindowRect(hwnd, &r);
            bool hasMin, hasMax;
            buttons(hasMin, hasMax);
            const LONG n = (hasMin ? 1 : 0) + (hasMax ? 1 : 0);
            const LONG x = SHORT1FROMMP_SIGNED(mp1);
            // A lone minimise button takes the whole width. The division is reached only when both
            // buttons exist, so n is 2 there: at width 40, x 19 is minimise and x 20 is not.
            const bool onMin = hasMin && (!hasMax || x < r.xRight / n);
            SWP s;
            WinQueryWindowPos(FrameOf(hwnd), &s);
            USHORT cmd = onMin ? SC_MINIMIZE : ((s.fs & SWP_MAXIMIZE) ? SC_RESTORE : SC_MAXIMIZE);
            WinPostMsg(FrameOf(hwnd), WM_SYSCOMMAND, MPFROMSHORT(cmd), MPFROM2SHORT(0, TRUE));
            return MRFROMLONG(TRUE);
        }
        default:
            return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

MRESULT StaticProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
        case WM_HITTEST:
            // Static controls let the pointer through to what is beneath.
            return MRFROMLONG(static_cast<ULONG>(HT_TRANSPARENT));
        case WM_QUERYDLGCODE:
            return MRFROMLONG(DLGC_STATIC);
        // No copy of the text is kept, so asking for a repaint is enough: WM_PAINT reads the new
        // text.
        case WM_SETWINDOWPARAMS:
            WinInvalidateRect(hwnd, nullptr, FALSE);
            return nullptr;
        case WM_PAINT: {
            HPS hps = WinBeginPaint(hwnd, 0, nullptr);
            RECTL r;
            WinQueryWindowRect(hwnd, &r);
            const ULONG style = WinQueryWindowULong(hwnd, QWL_STYLE);
            char text[256];
            WinQueryWindowText(hwnd, sizeof text, text);
            switch (style & SS_TYPEMASK) {
                case SS_TEXT: {
                    WinFillRect(hps, &r, SYSCLR_DIALOGBACKGROUND);
                    // The style word carries the alignment flags beside the type. With none of
                    // them set, the text goes to the top left, since DT_LEFT and DT_TOP are zero.
                    const ULONG fl = style & (DT_CENTER | DT_RIGHT | DT_VCENTER | DT_BOTTOM |
                                              DT_MNEMONIC | DT_WORDBREAK);
                    if (fl & DT_WORDBREAK) {
                        DrawTextLines(hps, text, r, SYSCLR_WINDOWTEXT, fl);
                    } else {
                        WinDrawText(hps, -1, text, &r, SYSCLR_WINDOWTEXT, 0, fl);
                    }
                    break;
                }
                case SS_ICON:
                    WinFillRect(hps, &r, SYSCLR_DIALOGBACKGROUND);
                    // The text names the icon by number: "#12" draws icon 12 at the bottom left
                    // corner. Text without the leading # leaves just the background.
                    if (text[0] == '#') {
                        DrawIcon(hps, static_cast<ULONG>(std::atol(text + 1)), POINTL{0, 0});
                    }
                    break;
                case SS_FGNDRECT:
                    WinFillRect(hps, &r, SYSCLR_WINDOWTEXT);
                    break;
                case SS_BKGNDRECT:
                    WinFillRect(hps, &r, SYSCLR_DIALOGBACKGROUND);
                    break;
                case SS_HALFTONERECT:
                    WinFillRect(hps, &r, SYSCLR_BUTTONDARK);
                    break;
                case SS_FGNDFRAME:
                    // The frame types draw only the edge, one pel thick, and leave the inside as
                    // it was.
                    WinDrawBorder(hps, &r, 1, 1, SYSCLR_WINDOWTEXT, 0, DB_STANDARD);
                    break;
                case SS_BKGNDFRAME:
                case SS_HALFTONEFRAME:
                    WinDrawBorder(hps, &r, 1, 1, SYSCLR_BUTTONDARK, 0, DB_STANDARD);
                    break;
                // An unknown type draws nothing, but still reaches WinEndPaint, so the paint
                // request is completed.
                default:
                    break;
            }
            WinEndPaint(hps);
            return nullptr;
        }
        default:
            return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

} // namespace pm::win
