// The button control (WC_BUTTON): push buttons and check boxes.
//
// Push buttons are raised tiles with their text centred; they look pressed
// while button 1 is held on them (the button captures the pointer, so moving
// off un-presses it and moving back re-presses it) or while Space is held
// with the focus on them. Releasing inside, releasing Space, or BM_CLICK
// posts WM_COMMAND(MPFROMSHORT(id), MPFROM2SHORT(CMDSRC_PUSHBUTTON, fPointer))
// to the owner; posted, so a window that ends a modal loop on the command
// sees it from that loop after the button has finished with the input.
// fPointer is TRUE for a click with the pointer, FALSE for Space and
// BM_CLICK. BS_DEFAULT adds a frame in SYSCLR_BUTTONDEFAULT around the tile.
//
// Check boxes (BS_CHECKBOX, BS_AUTOCHECKBOX) are a small box with a check
// mark and the text on its right; a click sends
// WM_CONTROL(MPFROM2SHORT(id, BN_CLICKED), MPFROMHWND(button)) to the owner,
// after an auto check box has flipped its own state. Radio buttons
// (BS_RADIOBUTTON, BS_AUTORADIOBUTTON) are check boxes with a round
// indicator; an auto radio button checks itself (unchecking the rest of its
// group is the dialog's business).
//
// A disabled button draws its text grey and takes no input: the pointer is
// refused by hit testing and BM_CLICK does nothing. The focus shows as a
// dotted frame (around the text of a check box).
//
// State, in the window words: USHORT at 0 the check state (0, 1, or 2 for
// "indeterminate", drawn grey); USHORT at 2 the flags below. Bytes 4 to 15
// are free. The window list that scripts dump gives a check box (or radio
// button) a `checked` field with that state.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

#include "platform/gpi/surface.h"
#include "platform/win/controls/control.h"
#include "platform/win/controls/look.h"
#include "platform/win/frame.h"
#include "platform/win/inspect.h"

namespace pm::win {

namespace {

constexpr LONG QWS_CHECK = 0;
constexpr LONG QWS_FLAGS = 2;

constexpr USHORT BF_PRESSED = 0x0001;  // drawn pressed (BM_SETHILITE too)
constexpr USHORT BF_TRACKING = 0x0002; // button 1 went down here; capture held
constexpr USHORT BF_SPACE = 0x0004;    // Space went down here

// The check box indicator, at most this many pels square.
constexpr LONG CX_INDICATOR = 13;

USHORT Flags(HWND hwnd) {
    return WinQueryWindowUShort(hwnd, QWS_FLAGS);
}

// Sets or clears bits; repaints when the pressed look changed.
void SetFlags(HWND hwnd, USHORT set, USHORT clear) {
    const USHORT old = Flags(hwnd);
    const USHORT now = static_cast<USHORT>((old & ~clear) | set);
    if (now == old) {
        return;
    }
    WinSetWindowUShort(hwnd, QWS_FLAGS, now);
    if ((old ^ now) & BF_PRESSED) {
        WinInvalidateRect(hwnd, nullptr, FALSE);
    }
}

ULONG Type(HWND hwnd) {
    return WinQueryWindowULong(hwnd, QWL_STYLE) & BS_TYPEMASK;
}

bool IsPush(ULONG type) {
    return type == BS_PUSHBUTTON || type > BS_AUTORADIOBUTTON;
}

bool IsRadio(ULONG type) {
    return type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON;
}

void Click(HWND hwnd, bool pointer) {
    if (!WinIsWindowEnabled(hwnd)) {
        return;
    }
    const ULONG type = Type(hwnd);
    const USHORT id = WinQueryWindowUShort(hwnd, QWS_ID);
    const HWND to = NotifyTarget(hwnd);
    if (IsPush(type)) {
        if (to) {
            WinPostMsg(to, WM_COMMAND, MPFROMSHORT(id),
                       MPFROM2SHORT(CMDSRC_PUSHBUTTON, pointer ? TRUE : FALSE));
        }
        return;
    }
    if (type == BS_AUTOCHECKBOX || type == BS_AUTORADIOBUTTON) {
        const USHORT check = WinQueryWindowUShort(hwnd, QWS_CHECK);
        const USHORT now = type == BS_AUTORADIOBUTTON ? 1 : (check ? 0 : 1);
        if (now != check) {
            WinSetWindowUShort(hwnd, QWS_CHECK, now);
            WinInvalidateRect(hwnd, nullptr, FALSE);
        }
    }
    if (to) {
        WinSendMsg(to, WM_CONTROL, MPFROM2SHORT(id, BN_CLICKED), MPFROMHWND(hwnd));
    }
}

// Ends a press without a click (capture lost, disabled, focus gone).
void CancelPress(HWND hwnd) {
    const USHORT f = Flags(hwnd);
    if ((f & BF_TRACKING) && WinQueryCapture(HWND_DESKTOP) == hwnd) {
        SetFlags(hwnd, 0, BF_TRACKING); // so WM_CAPTURECHANGED finds nothing to do
        WinSetCapture(HWND_DESKTOP, 0);
    }
    SetFlags(hwnd, 0, BF_PRESSED | BF_TRACKING | BF_SPACE);
}

bool Inside(HWND hwnd, MPARAM mpPos) {
    RECTL r;
    WinQueryWindowRect(hwnd, &r);
    POINTL p{SHORT1FROMMP_SIGNED(mpPos), SHORT2FROMMP_SIGNED(mpPos)};
    return WinPtInRect(0, &r, &p);
}

bool MatchesMnemonic(HWND hwnd, USHORT ch) {
    const std::string text = WindowText(hwnd);
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '~') {
            continue;
        }
        if (text[i + 1] == '~') {
            ++i; // "~~" is a literal tilde
            continue;
        }
        const auto lower = [](unsigned c) {
            return c < 0x80 ? std::tolower(static_cast<int>(c)) : static_cast<int>(c);
        };
        return ch && lower(static_cast<unsigned char>(text[i + 1])) == lower(ch & 0xFF);
    }
    return false;
}

void Fill(HPS hps, LONG x0, LONG y0, LONG x1, LONG y1, LONG color) {
    RECTL r{x0, y0, x1, y1};
    WinFillRect(hps, &r, color);
}

// A dotted one-pel frame just inside r.
void DrawFocusFrame(HPS hps, const RECTL& r) {
    for (LONG x = r.xLeft; x < r.xRight; x += 2) {
        Fill(hps, x, r.yBottom, x + 1, r.yBottom + 1, SYSCLR_WINDOWTEXT);
        Fill(hps, x, r.yTop - 1, x + 1, r.yTop, SYSCLR_WINDOWTEXT);
    }
    for (LONG y = r.yBottom + 2; y < r.yTop - 1; y += 2) {
        Fill(hps, r.xLeft, y, r.xLeft + 1, y + 1, SYSCLR_WINDOWTEXT);
        Fill(hps, r.xRight - 1, y, r.xRight, y + 1, SYSCLR_WINDOWTEXT);
    }
}

void PaintPushButton(HWND hwnd, HPS hps, const RECTL& all, const std::string& text, bool enabled,
                     bool focused) {
    const ULONG style = WinQueryWindowULong(hwnd, QWL_STYLE);
    const bool pressed = Flags(hwnd) & BF_PRESSED;
    RECTL r = all;
    if (style & BS_DEFAULT) {
        WinDrawBorder(hps, &r, 1, 1, SYSCLR_BUTTONDEFAULT, 0, DB_STANDARD);
        WinInflateRect(0, &r, -1, -1);
    }
    if (pressed) {
        // Sunken: the light and dark edges swap and the text moves with the face.
        WinFillRect(hps, &r, SYSCLR_BUTTONMIDDLE);
        Fill(hps, r.xLeft, r.yTop - 1, r.xRight, r.yTop, SYSCLR_BUTTONDARK);
        Fill(hps, r.xLeft, r.yBottom, r.xLeft + 1, r.yTop, SYSCLR_BUTTONDARK);
        Fill(hps, r.xLeft + 1, r.yBottom, r.xRight, r.yBottom + 1, SYSCLR_BUTTONLIGHT);
        Fill(hps, r.xRight - 1, r.yBottom + 1, r.xRight, r.yTop - 1, SYSCLR_BUTTONLIGHT);
    } else {
        DrawRaisedBox(hps, r, SYSCLR_BUTTONMIDDLE);
    }
    if (style & BS_DEFAULT) {
        // The default button's edge is twice as heavy on the shadow side.
        Fill(hps, r.xLeft, r.yBottom, r.xRight, r.yBottom + 1,
             pressed ? SYSCLR_BUTTONLIGHT : SYSCLR_BUTTONDEFAULT);
        Fill(hps, r.xRight - 1, r.yBottom, r.xRight, r.yTop,
             pressed ? SYSCLR_BUTTONLIGHT : SYSCLR_BUTTONDEFAULT);
    }
    RECTL t = r;
    if (pressed) {
        WinOffsetRect(0, &t, 1, -1);
    }
    WinDrawText(hps, -1, text.c_str(), &t, enabled ? SYSCLR_WINDOWTEXT : SYSCLR_BUTTONDARK, 0,
                DT_CENTER | DT_VCENTER | DT_MNEMONIC);
    if (focused) {
        RECTL f = r;
        WinInflateRect(0, &f, -3, -3);
        if (f.xRight > f.xLeft && f.yTop > f.yBottom) {
            DrawFocusFrame(hps, f);
        }
    }
}

void PaintCheckBox(HWND hwnd, HPS hps, const RECTL& all, const std::string& text, bool enabled,
                   bool focused) {
    const bool radio = IsRadio(Type(hwnd));
    const USHORT check = WinQueryWindowUShort(hwnd, QWS_CHECK);
    const bool pressed = Flags(hwnd) & BF_PRESSED;
    WinFillRect(hps, const_cast<RECTL*>(&all), SYSCLR_DIALOGBACKGROUND);
    const LONG s = std::max<LONG>(std::min<LONG>(CX_INDICATOR, all.yTop - all.yBottom), 0);
    const LONG x0 = all.xLeft;
    const LONG y0 = all.yBottom + (all.yTop - all.yBottom - s) / 2;
    const LONG inside = pressed || !enabled ? SYSCLR_BUTTONMIDDLE : SYSCLR_WINDOW;
    const LONG mark = check == 2 || !enabled ? SYSCLR_BUTTONDARK : SYSCLR_WINDOWTEXT;
    if (s > 0 && radio) {
        POINTL a{x0, y0};
        POINTL b{x0 + s - 1, y0 + s - 1};
        GpiSetColor(hps, inside);
        GpiMove(hps, &a);
        GpiBox(hps, DRO_FILL, &b, s, s);
        GpiSetColor(hps, SYSCLR_BUTTONDARK);
        GpiBox(hps, DRO_OUTLINE, &b, s, s);
        if (check && s > 6) {
            POINTL c0{x0 + s / 4 + 1, y0 + s / 4 + 1};
            POINTL c1{x0 + s - 2 - s / 4, y0 + s - 2 - s / 4};
            GpiSetColor(hps, mark);
            GpiMove(hps, &c0);
            GpiBox(hps, DRO_OUTLINEFILL, &c1, c1.x - c0.x, c1.y - c0.y);
        }
    } else if (s > 0) {
        RECTL box{x0, y0, x0 + s, y0 + s};
        WinDrawBorder(hps, &box, 1, 1, SYSCLR_BUTTONDARK, inside, DB_STANDARD | DB_INTERIOR);
        if (check && s > 6) {
            // A tick two pels thick: down to the bottom third, then up to the
            // top right corner.
            GpiSetColor(hps, mark);
            for (LONG d = 0; d < 2; ++d) {
                POINTL p0{x0 + 3, y0 + s / 2 + d};
                POINTL p[2] = {{x0 + s / 2 - 1, y0 + 3 + d}, {x0 + s - 4, y0 + s - 4 + d}};
                GpiMove(hps, &p0);
                GpiPolyLine(hps, 2, p);
            }
        }
    }
    const LONG xText = x0 + s + 4;
    RECTL t{xText, all.yBottom, std::max(all.xRight, xText), all.yTop};
    WinDrawText(hps, -1, text.c_str(), &t, enabled ? SYSCLR_WINDOWTEXT : SYSCLR_BUTTONDARK, 0,
                DT_LEFT | DT_VCENTER | DT_MNEMONIC);
    if (focused && !text.empty()) {
        WinDrawText(hps, -1, text.c_str(), &t, 0, 0,
                    DT_LEFT | DT_VCENTER | DT_MNEMONIC | DT_QUERYEXTENT);
        RECTL f{xText - 2, t.yBottom - 1, std::min(t.xRight + 2, all.xRight),
                std::min(t.yTop + 1, all.yTop)};
        DrawFocusFrame(hps, f);
    }
}

void Paint(HWND hwnd) {
    HPS hps = WinBeginPaint(hwnd, 0, nullptr);
    if (!hps) {
        return;
    }
    RECTL r;
    WinQueryWindowRect(hwnd, &r);
    const std::string text = WindowText(hwnd);
    const bool enabled = WinIsWindowEnabled(hwnd);
    // Asked now rather than remembered: disabling a window takes the focus
    // away without telling it.
    const bool focused = WinQueryFocus(HWND_DESKTOP) == hwnd;
    if (IsPush(Type(hwnd))) {
        PaintPushButton(hwnd, hps, r, text, enabled, focused);
    } else {
        PaintCheckBox(hwnd, hps, r, text, enabled, focused);
    }
    WinEndPaint(hps);
}

bool IsSpace(USHORT fs, MPARAM mp2) {
    return SHORT2FROMMP(mp2) == VK_SPACE ||
           ((fs & KC_CHAR) && !(fs & KC_VIRTUALKEY) && SHORT1FROMMP(mp2) == ' ');
}

} // namespace

void InspectButton(const Window& w, JsonLine& line) {
    const ULONG type = w.style & BS_TYPEMASK;
    if (IsPush(type) || w.data.size() < QWS_CHECK + sizeof(USHORT)) {
        return;
    }
    USHORT check = 0;
    std::memcpy(&check, w.data.data() + QWS_CHECK, sizeof check);
    line.Number("checked", check);
}

MRESULT ButtonProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
        case WM_PAINT:
            Paint(hwnd);
            return nullptr;
        case WM_BUTTON1DOWN:
        case WM_BUTTON1DBLCLK: // the second press of a quick pair is a press too
            if (!WinIsWindowEnabled(hwnd) || (Flags(hwnd) & BF_TRACKING)) {
                return MRFROMLONG(TRUE);
            }
            if (!(WinQueryWindowULong(hwnd, QWL_STYLE) & BS_NOPOINTERFOCUS)) {
                WinSetFocus(HWND_DESKTOP, hwnd);
            }
            WinSetCapture(HWND_DESKTOP, hwnd);
            SetFlags(hwnd, BF_TRACKING | BF_PRESSED, 0);
            return MRFROMLONG(TRUE);
        case WM_MOUSEMOVE:
            if (Flags(hwnd) & BF_TRACKING) {
                if (Inside(hwnd, mp1)) {
                    SetFlags(hwnd, BF_PRESSED, 0);
                } else {
                    SetFlags(hwnd, 0, BF_PRESSED);
                }
            }
            return WinDefWindowProc(hwnd, msg, mp1, mp2);
        case WM_BUTTON1UP: {
            const USHORT f = Flags(hwnd);
            if (!(f & BF_TRACKING)) {
                return MRFROMLONG(TRUE);
            }
            const bool click = Inside(hwnd, mp1);
            CancelPress(hwnd);
            if (click) {
                Click(hwnd, true);
            }
            return MRFROMLONG(TRUE);
        }
        case WM_CAPTURECHANGED:
            if (Flags(hwnd) & BF_TRACKING) {
                SetFlags(hwnd, 0, BF_TRACKING | BF_PRESSED);
            }
            return nullptr;
        case WM_CHAR: {
            const USHORT fs = SHORT1FROMMP(mp1);
            if (!IsSpace(fs, mp2) || (fs & (KC_CTRL | KC_ALT))) {
                return WinDefWindowProc(hwnd, msg, mp1, mp2);
            }
            if (!(fs & KC_KEYUP)) {
                if (!(fs & KC_PREVDOWN) && !(Flags(hwnd) & BF_TRACKING)) {
                    SetFlags(hwnd, BF_SPACE | BF_PRESSED, 0);
                }
                return MRFROMLONG(TRUE);
            }
            if (!(Flags(hwnd) & BF_SPACE)) {
                return WinDefWindowProc(hwnd, msg, mp1, mp2); // went down elsewhere
            }
            SetFlags(hwnd, 0, BF_SPACE | BF_PRESSED);
            Click(hwnd, false);
            return MRFROMLONG(TRUE);
        }
        case WM_SETFOCUS:
            if (!SHORT1FROMMP(mp2) && (Flags(hwnd) & BF_SPACE)) {
                SetFlags(hwnd, 0, BF_SPACE | BF_PRESSED);
            }
            WinInvalidateRect(hwnd, nullptr, FALSE);
            return nullptr;
        case WM_ENABLE:
            if (!SHORT1FROMMP(mp1)) {
                CancelPress(hwnd);
            }
            WinInvalidateRect(hwnd, nullptr, FALSE);
            return nullptr;
        case WM_SETWINDOWPARAMS:
            WinInvalidateRect(hwnd, nullptr, FALSE);
            return nullptr;
        case WM_DESTROY:
            CancelPress(hwnd);
            return nullptr;
        case WM_QUERYDLGCODE: {
            const ULONG type = Type(hwnd);
            if (IsPush(type)) {
                const bool def = WinQueryWindowULong(hwnd, QWL_STYLE) & BS_DEFAULT;
                return MRFROMLONG(DLGC_BUTTON | DLGC_PUSHBUTTON | (def ? DLGC_DEFAULT : 0));
            }
            return MRFROMLONG(DLGC_BUTTON | (IsRadio(type) ? DLGC_RADIOBUTTON : DLGC_CHECKBOX));
        }
        case WM_MATCHMNEMONIC:
            return MRFROMLONG(MatchesMnemonic(hwnd, SHORT1FROMMP(mp1)) ? TRUE : FALSE);
        case BM_CLICK:
            Click(hwnd, false);
            return nullptr;
        case BM_QUERYCHECK:
            return MRFROMSHORT(IsPush(Type(hwnd)) ? 0 : WinQueryWindowUShort(hwnd, QWS_CHECK));
        case BM_SETCHECK: {
            if (IsPush(Type(hwnd))) {
                return nullptr;
            }
            const USHORT old = WinQueryWindowUShort(hwnd, QWS_CHECK);
            const USHORT now = std::min<USHORT>(SHORT1FROMMP(mp1), 2);
            if (now != old) {
                WinSetWindowUShort(hwnd, QWS_CHECK, now);
                WinInvalidateRect(hwnd, nullptr, FALSE);
            }
            return MRFROMSHORT(old);
        }
        case BM_QUERYHILITE:
            return MRFROMLONG((Flags(hwnd) & BF_PRESSED) ? TRUE : FALSE);
        case BM_SETHILITE: {
            const bool old = Flags(hwnd) & BF_PRESSED;
            if (SHORT1FROMMP(mp1)) {
                SetFlags(hwnd, BF_PRESSED, 0);
            } else {
                SetFlags(hwnd, 0, BF_PRESSED);
            }
            return MRFROMLONG(old ? TRUE : FALSE);
        }
        case BM_SETDEFAULT: {
            // Push buttons only: the dialog moves the default emphasis.
            if (!IsPush(Type(hwnd))) {
                return MRFROMLONG(FALSE);
            }
            const ULONG style = WinQueryWindowULong(hwnd, QWL_STYLE);
            const ULONG now = SHORT1FROMMP(mp1) ? (style | BS_DEFAULT) : (style & ~BS_DEFAULT);
            if (now != style) {
                WinSetWindowULong(hwnd, QWL_STYLE, now);
                WinInvalidateRect(hwnd, nullptr, FALSE);
            }
            return MRFROMLONG(TRUE);
        }
        default:
            return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

} // namespace pm::win
