// The entry field control (WC_ENTRYFIELD): one line of text, the window
// text, edited with the keyboard and the mouse.
//
// - The caret stands between two characters; it shows, without blinking (so
//   that pictures of a dialog are the same each time), while the field has
//   the focus. The selection runs from the anchor to the caret and shows, in
//   the highlight colours, while the field has the focus.
// - Keys: characters replace the selection, or go in at the caret, while the
//   text stays within the limit (EM_SETTEXTLIMIT; a key beyond it beeps and
//   sends EN_OVERFLOW); Backspace and Delete take the selection or the
//   character before or after the caret; Left, Right, Home and End move the
//   caret, and with Shift they carry the selection along. Ctrl+Insert or
//   Ctrl+C copies, Shift+Delete or Ctrl+X cuts, Shift+Insert or Ctrl+V
//   pastes, through the host's clipboard (platform/win/clipboard.h). Other
//   keys (Tab, Enter, Escape, Up, Down ...) go on to the owner, so that a
//   dialog sees them.
// - The mouse: button 1 puts the caret at the nearest character boundary
//   (with Shift: carries the selection there) and takes the focus; dragging
//   carries the selection along, scrolling the text when the pointer leaves
//   the field at either end.
// - Pasted text stops at its first line break; other control characters are
//   dropped, and what would pass the limit is cut off (a beep, EN_OVERFLOW).
// - The text scrolls sideways so that the caret is always in view.
// - A disabled field shows its text grey on the dialog background and takes
//   no input.
// - Every change of the text sends EN_CHANGE to the owner, also a text set
//   with WinSetWindowText, which puts the caret at the start.
#include <algorithm>
#include <memory>
#include <string>

#include "platform/gpi/surface.h"
#include "platform/win/clipboard.h"
#include "platform/win/controls/look.h"

namespace pm::win {

namespace {

struct EntryField {
    int anchor = 0;
    int caret = 0;
    int limit = ENTRY_DEFAULTLIMIT;
    LONG xScroll = 0; // pels of the text scrolled off to the left
    bool changed = false;
    bool tracking = false; // button 1 went down here; capture held
};

using State = std::shared_ptr<EntryField>;

LONG Margin(HWND hwnd) {
    return (WinQueryWindowULong(hwnd, QWL_STYLE) & ES_MARGIN) ? CX_ENTRYMARGIN : 0;
}

// Where the text goes: inside the margin, one pel in from the left so that
// the caret at the start shows.
RECTL TextArea(HWND hwnd) {
    RECTL r;
    WinQueryWindowRect(hwnd, &r);
    const LONG m = Margin(hwnd);
    r.xLeft += m + 1;
    r.xRight -= m + 1;
    r.yBottom += m;
    r.yTop -= m;
    r.xRight = std::max(r.xRight, r.xLeft);
    r.yTop = std::max(r.yTop, r.yBottom);
    return r;
}

LONG Width(const std::string& text, int n) {
    return gpi::QueryTextWidth(std::string_view(text).substr(0, static_cast<std::size_t>(n)), 0);
}

// The character boundary nearest to x (window coordinates).
int IndexAt(HWND hwnd, const EntryField& ef, const std::string& text, LONG x) {
    const LONG at = x - TextArea(hwnd).xLeft + ef.xScroll;
    int best = 0;
    LONG bestDistance = std::abs(at);
    for (int i = 1; i <= static_cast<int>(text.size()); ++i) {
        const LONG d = std::abs(Width(text, i) - at);
        if (d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    return best;
}

// Scrolls so that the caret is in view, and no further than the text needs.
void KeepCaretInView(HWND hwnd, EntryField& ef, const std::string& text) {
    const RECTL area = TextArea(hwnd);
    const LONG cx = std::max<LONG>(1, area.xRight - area.xLeft);
    const LONG xCaret = Width(text, ef.caret);
    if (xCaret < ef.xScroll) {
        ef.xScroll = xCaret;
    } else if (xCaret - ef.xScroll > cx - 1) {
        ef.xScroll = xCaret - cx + 1;
    }
    const LONG xEnd = Width(text, static_cast<int>(text.size()));
    ef.xScroll = std::clamp<LONG>(ef.xScroll, 0, std::max<LONG>(0, xEnd - cx + 1));
    ef.xScroll = std::min(ef.xScroll, xCaret);
}

void Notify(HWND hwnd, USHORT code) {
    if (const HWND to = NotifyTarget(hwnd)) {
        WinSendMsg(to, WM_CONTROL, MPFROM2SHORT(WinQueryWindowUShort(hwnd, QWS_ID), code),
                   MPFROMHWND(hwnd));
    }
}

bool HasFocus(HWND hwnd) {
    return WinQueryFocus(HWND_DESKTOP) == hwnd;
}

void Changed(HWND hwnd, EntryField& ef, const std::string& text) {
    KeepCaretInView(hwnd, ef, text);
    WinInvalidateRect(hwnd, nullptr, FALSE);
}

// The text changes without a WM_SETWINDOWPARAMS to ourselves.
void StoreText(HWND hwnd, const std::string& text) {
    WithWindow(hwnd, false, [&](System&, Window& w) {
        w.text = text;
        return true;
    });
}

void SetSelection(HWND hwnd, EntryField& ef, int anchor, int caret) {
    const std::string text = WindowText(hwnd);
    const int n = static_cast<int>(text.size());
    anchor = std::clamp(anchor, 0, n);
    caret = std::clamp(caret, 0, n);
    if (anchor == ef.anchor && caret == ef.caret) {
        return;
    }
    ef.anchor = anchor;
    ef.caret = caret;
    Changed(hwnd, ef, text);
}

// Replaces the selection with `insert` (cut to the limit); the caret after it.
void Replace(HWND hwnd, EntryField& ef, std::string insert) {
    std::string text = WindowText(hwnd);
    const int n = static_cast<int>(text.size());
    const int lo = std::clamp(std::min(ef.anchor, ef.caret), 0, n);
    const int hi = std::clamp(std::max(ef.anchor, ef.caret), 0, n);
    const int room = std::max(0, ef.limit - (n - (hi - lo)));
    const bool overflow = static_cast<int>(insert.size()) > room;
    if (overflow) {
        insert.resize(static_cast<std::size_t>(room));
    }
    if (!insert.empty() || hi > lo) {
        text.replace(static_cast<std::size_t>(lo), static_cast<std::size_t>(hi - lo), insert);
        ef.anchor = ef.caret = lo + static_cast<int>(insert.size());
        ef.changed = true;
        StoreText(hwnd, text);
        Changed(hwnd, ef, text);
        Notify(hwnd, EN_CHANGE);
    }
    if (overflow) {
        WinAlarm(HWND_DESKTOP, 0);
        Notify(hwnd, EN_OVERFLOW);
    }
}

bool HasSelection(const EntryField& ef) {
    return ef.anchor != ef.caret;
}

std::string Selected(HWND hwnd, const EntryField& ef) {
    const std::string text = WindowText(hwnd);
    const auto n = static_cast<int>(text.size());
    const int lo = std::clamp(std::min(ef.anchor, ef.caret), 0, n);
    const int hi = std::clamp(std::max(ef.anchor, ef.caret), 0, n);
    return text.substr(static_cast<std::size_t>(lo), static_cast<std::size_t>(hi - lo));
}

bool Copy(HWND hwnd, const EntryField& ef) {
    return HasSelection(ef) && SetClipboardText(Selected(hwnd, ef));
}

bool Cut(HWND hwnd, EntryField& ef) {
    if (!Copy(hwnd, ef)) {
        return false;
    }
    Replace(hwnd, ef, {});
    return true;
}

// One line of the clipboard's text, without control characters.
std::string PasteText(const std::string& clip) {
    std::string out;
    for (char c : clip) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '\r' || c == '\n') {
            break;
        }
        if (u >= 0x20 && u != 0x7F) {
            out += c;
        }
    }
    return out;
}

bool Paste(HWND hwnd, EntryField& ef) {
    const auto clip = ClipboardText();
    if (!clip) {
        return false;
    }
    Replace(hwnd, ef, PasteText(*clip));
    return true;
}

// Moves the caret; with `extend` the anchor stays, else the selection goes.
void MoveCaret(HWND hwnd, EntryField& ef, int to, bool extend) {
    SetSelection(hwnd, ef, extend ? ef.anchor : to, to);
}

bool Key(HWND hwnd, EntryField& ef, USHORT fs, USHORT ch, USHORT vk) {
    const bool shift = fs & KC_SHIFT;
    const bool ctrl = fs & KC_CTRL;
    const bool alt = fs & KC_ALT;
    const int n = WinQueryWindowTextLength(hwnd);
    const int lo = std::min(ef.anchor, ef.caret);
    const int hi = std::max(ef.anchor, ef.caret);
    if ((fs & KC_VIRTUALKEY) && !alt) {
        switch (vk) {
            case VK_LEFT:
                MoveCaret(hwnd, ef, shift || !HasSelection(ef) ? ef.caret - 1 : lo, shift);
                return true;
            case VK_RIGHT:
                MoveCaret(hwnd, ef, shift || !HasSelection(ef) ? ef.caret + 1 : hi, shift);
                return true;
            case VK_HOME:
                MoveCaret(hwnd, ef, 0, shift);
                return true;
            case VK_END:
                MoveCaret(hwnd, ef, n, shift);
                return true;
            case VK_BACKSPACE:
                if (!HasSelection(ef)) {
                    SetSelection(hwnd, ef, ef.caret, ef.caret - 1);
                }
                Replace(hwnd, ef, {});
                return true;
            case VK_DELETE:
                if (shift) {
                    Cut(hwnd, ef);
                    return true;
                }
                if (!HasSelection(ef)) {
                    SetSelection(hwnd, ef, ef.caret, ef.caret + 1);
                }
                Replace(hwnd, ef, {});
                return true;
            case VK_INSERT:
                if (ctrl) {
                    Copy(hwnd, ef);
                    return true;
                }
                if (shift) {
                    Paste(hwnd, ef);
                    return true;
                }
                return false;
            default:
                break;
        }
    }
    if (ctrl && !alt && (fs & KC_CHAR)) {
        switch (ch) {
            case 'c':
            case 'C':
                Copy(hwnd, ef);
                return true;
            case 'x':
            case 'X':
                Cut(hwnd, ef);
                return true;
            case 'v':
            case 'V':
                Paste(hwnd, ef);
                return true;
            default:
                return false;
        }
    }
    if ((fs & KC_CHAR) && !ctrl && !alt && ch >= 0x20 && ch != 0x7F && ch <= 0xFF) {
        Replace(hwnd, ef, std::string(1, static_cast<char>(ch)));
        return true;
    }
    return false;
}

void Paint(HWND hwnd, const EntryField& ef) {
    HPS hps = WinBeginPaint(hwnd, 0, nullptr);
    if (!hps) {
        return;
    }
    RECTL all;
    WinQueryWindowRect(hwnd, &all);
    const bool enabled = WinIsWindowEnabled(hwnd);
    const bool focused = enabled && HasFocus(hwnd);
    const std::string text = WindowText(hwnd);
    const LONG back = enabled ? SYSCLR_WINDOW : SYSCLR_DIALOGBACKGROUND;
    WinFillRect(hps, &all, back);

    const RECTL area = TextArea(hwnd);
    FONTMETRICS fm{};
    GpiQueryFontMetrics(hps, sizeof fm, &fm);
    const LONG cyText = fm.lMaxAscender + fm.lMaxDescender;
    const LONG yBase = area.yBottom + (area.yTop - area.yBottom - cyText) / 2 + fm.lMaxDescender;
    const LONG x0 = area.xLeft - ef.xScroll;
    const int n = static_cast<int>(text.size());
    const int lo = std::clamp(std::min(ef.anchor, ef.caret), 0, n);
    const int hi = std::clamp(std::max(ef.anchor, ef.caret), 0, n);
    const LONG fore = enabled ? SYSCLR_WINDOWTEXT : SYSCLR_BUTTONDARK;
    const std::string_view all_text(text);
    if (focused && hi > lo) {
        const LONG xLo = x0 + Width(text, lo);
        const LONG xHi = x0 + Width(text, hi);
        RECTL sel{xLo, area.yBottom, xHi, area.yTop};
        WinFillRect(hps, &sel, SYSCLR_HILITEBACKGROUND);
        gpi::DrawText(hps, POINTL{x0, yBase}, all_text.substr(0, static_cast<std::size_t>(lo)),
                      fore, 0);
        gpi::DrawText(
            hps, POINTL{xLo, yBase},
            all_text.substr(static_cast<std::size_t>(lo), static_cast<std::size_t>(hi - lo)),
            SYSCLR_HILITEFOREGROUND, 0);
        gpi::DrawText(hps, POINTL{xHi, yBase}, all_text.substr(static_cast<std::size_t>(hi)), fore,
                      0);
    } else {
        gpi::DrawText(hps, POINTL{x0, yBase}, all_text, fore, 0);
    }
    // The text may run past its area: the margin is drawn over it.
    const LONG m = Margin(hwnd);
    FillBox(hps, all.xLeft, all.yBottom, area.xLeft, all.yTop, back);
    FillBox(hps, area.xRight, all.yBottom, all.xRight, all.yTop, back);
    if (m > 0) {
        DrawSunkenEdge(hps, all);
    }
    if (focused) {
        const LONG xCaret = x0 + Width(text, ef.caret);
        FillBox(hps, xCaret, area.yBottom, xCaret + 1, area.yTop, SYSCLR_WINDOWTEXT);
    }
    WinEndPaint(hps);
}

void EndTracking(HWND hwnd, EntryField& ef) {
    if (!ef.tracking) {
        return;
    }
    ef.tracking = false;
    if (WinQueryCapture(HWND_DESKTOP) == hwnd) {
        WinSetCapture(HWND_DESKTOP, 0);
    }
}

MRESULT Create(HWND hwnd, MPARAM mp2) {
    SetControlState(hwnd, std::make_shared<EntryField>());
    const auto* cs = static_cast<const CREATESTRUCT*>(mp2);
    if (cs && (cs->flStyle & ES_MARGIN)) {
        const LONG m = CX_ENTRYMARGIN;
        WinSetWindowPos(hwnd, 0, cs->x - m, cs->y - m, cs->cx + 2 * m, cs->cy + 2 * m,
                        SWP_MOVE | SWP_SIZE | SWP_NOADJUST);
    }
    return nullptr;
}

} // namespace

MRESULT EntryFieldProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_CREATE) {
        return Create(hwnd, mp2);
    }
    const State ef = ControlState<EntryField>(hwnd);
    if (!ef) {
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
    switch (msg) {
        case WM_PAINT:
            Paint(hwnd, *ef);
            return nullptr;
        case WM_BUTTON1DOWN:
        case WM_BUTTON1DBLCLK: {
            if (!WinIsWindowEnabled(hwnd)) {
                return MRFROMLONG(TRUE);
            }
            if (!HasFocus(hwnd)) {
                WinSetFocus(HWND_DESKTOP, hwnd);
            }
            const int at = IndexAt(hwnd, *ef, WindowText(hwnd), SHORT1FROMMP_SIGNED(mp1));
            MoveCaret(hwnd, *ef, at, SHORT2FROMMP(mp2) & KC_SHIFT);
            ef->tracking = true;
            WinSetCapture(HWND_DESKTOP, hwnd);
            return MRFROMLONG(TRUE);
        }
        case WM_MOUSEMOVE:
            if (ef->tracking) {
                const int at = IndexAt(hwnd, *ef, WindowText(hwnd), SHORT1FROMMP_SIGNED(mp1));
                MoveCaret(hwnd, *ef, at, true);
            }
            return WinDefWindowProc(hwnd, msg, mp1, mp2);
        case WM_BUTTON1UP:
            EndTracking(hwnd, *ef);
            return MRFROMLONG(TRUE);
        case WM_CAPTURECHANGED:
            ef->tracking = false;
            return nullptr;
        case WM_CHAR: {
            const USHORT fs = SHORT1FROMMP(mp1);
            if (!(fs & KC_KEYUP) && WinIsWindowEnabled(hwnd) &&
                Key(hwnd, *ef, fs, SHORT1FROMMP(mp2), SHORT2FROMMP(mp2))) {
                return MRFROMLONG(TRUE);
            }
            return WinDefWindowProc(hwnd, msg, mp1, mp2);
        }
        case WM_SETFOCUS:
            if (!SHORT1FROMMP(mp2)) {
                EndTracking(hwnd, *ef);
            }
            WinInvalidateRect(hwnd, nullptr, FALSE);
            Notify(hwnd, SHORT1FROMMP(mp2) ? EN_SETFOCUS : EN_KILLFOCUS);
            return nullptr;
        case WM_ENABLE:
            if (!SHORT1FROMMP(mp1)) {
                EndTracking(hwnd, *ef);
            }
            WinInvalidateRect(hwnd, nullptr, FALSE);
            return nullptr;
        case WM_SIZE:
            Changed(hwnd, *ef, WindowText(hwnd));
            return nullptr;
        case WM_SETWINDOWPARAMS:
            ef->anchor = ef->caret = 0;
            ef->xScroll = 0;
            ef->changed = true;
            WinInvalidateRect(hwnd, nullptr, FALSE);
            Notify(hwnd, EN_CHANGE);
            return nullptr;
        case WM_QUERYDLGCODE:
            return MRFROMLONG(DLGC_ENTRYFIELD);
        case WM_DESTROY:
            EndTracking(hwnd, *ef);
            return nullptr;
        case EM_SETSEL:
            SetSelection(hwnd, *ef, SHORT1FROMMP(mp1), SHORT2FROMMP(mp1));
            return MRFROMLONG(TRUE);
        case EM_QUERYSEL:
            return MRFROM2SHORT(static_cast<USHORT>(std::min(ef->anchor, ef->caret)),
                                static_cast<USHORT>(std::max(ef->anchor, ef->caret)));
        case EM_SETTEXTLIMIT:
            ef->limit = SHORT1FROMMP(mp1);
            return MRFROMLONG(TRUE);
        case EM_QUERYCHANGED: {
            const bool was = ef->changed;
            ef->changed = false;
            return MRFROMLONG(was ? TRUE : FALSE);
        }
        case EM_COPY:
            return MRFROMLONG(Copy(hwnd, *ef) ? TRUE : FALSE);
        case EM_CUT:
            return MRFROMLONG(Cut(hwnd, *ef) ? TRUE : FALSE);
        case EM_CLEAR:
            if (!HasSelection(*ef)) {
                return MRFROMLONG(FALSE);
            }
            Replace(hwnd, *ef, {});
            return MRFROMLONG(TRUE);
        case EM_PASTE:
            return MRFROMLONG(Paste(hwnd, *ef) ? TRUE : FALSE);
        default:
            return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

} // namespace pm::win
