// The scroll bar control (WC_SCROLLBAR), horizontal (SBS_HORZ) or vertical
// (SBS_VERT): an arrow button at each end and a trough with a thumb between.
// It only reports; its owner decides what the position becomes (controls.h).
//
// - Button 1 on an arrow sends SB_LINELEFT or SB_LINERIGHT (SB_LINEUP,
//   SB_LINEDOWN), on the trough beside the thumb SB_PAGELEFT or SB_PAGERIGHT;
//   held, the command repeats (after TIMER_REPEATDELAY_MS, then every
//   TIMER_REPEAT_MS) while the pointer stays on the arrow, or on the trough
//   on that side of the thumb. Letting go sends SB_ENDSCROLL.
// - Dragging the thumb moves it with the pointer and sends SB_SLIDERTRACK
//   with each new position it stands for; letting go sends SB_SLIDERPOSITION
//   with the last of them, then SB_ENDSCROLL. So does a drag cut short (the
//   capture taken away).
// - Keys, with the focus: Left and Right (Up and Down on a vertical bar) the
//   line commands, Page Up and Page Down the page commands, Home and End
//   SB_SLIDERTRACK and SB_SLIDERPOSITION with the first or last position;
//   SB_ENDSCROLL when the key goes up. Other keys go on to the owner.
// - The mouse wheel sends a line command per notch (up or left away from the
//   user) and SB_ENDSCROLL; the bar of a list box leaves the wheel to the list
//   box.
// - A bar whose range is a single position, or that is disabled, shows no
//   thumb, grey arrows, and sends nothing. The focus shows as a dotted frame
//   inside the thumb. Clicking does not take the focus.
#include <algorithm>
#include <mutex>

#include "platform/base/mutex.h"
#include "platform/win/controls/look.h"
#include "platform/win/frame.h"

namespace pm::win {

namespace {

enum class Part { None, LineBack, LineOn, PageBack, PageOn, Thumb };

struct ScrollBar {
    // What the window list shows, read there under the window-system lock
    // from another thread: written under `published`.
    mutable Mutex<LockRank::ControlItems> published;
    SHORT pos = 0;
    SHORT first = 0;
    SHORT last = 0;

    USHORT visible = 0;
    USHORT total = 0;
    Part pressed = Part::None;
    bool repeating = false; // the timer runs at the repeat pace
    SHORT trackPos = 0;     // where the dragged thumb stands
    LONG grab = 0;          // the pointer's distance from the thumb's start
    USHORT keyDown = 0;     // the key whose release ends the scroll

    void Set(SHORT p, SHORT f, SHORT l) {
        std::lock_guard guard(published);
        first = f;
        last = std::max(f, l);
        pos = std::clamp(p, first, last);
    }
};

using State = std::shared_ptr<ScrollBar>;

bool Vertical(HWND hwnd) {
    return WinQueryWindowULong(hwnd, QWL_STYLE) & SBS_VERT;
}

// The bar along its axis, measured from the end of the "left" (top) arrow.
struct Layout {
    LONG length = 0; // along the axis
    LONG thick = 0;  // across it
    LONG arrow = 0;  // each arrow button's length
    LONG thumb0 = 0; // the thumb, from thumb0 to thumb1; empty without one
    LONG thumb1 = 0;
    LONG trough0 = 0; // the trough between the arrows
    LONG trough1 = 0;
    bool hasThumb = false;
};

bool Live(HWND hwnd, const ScrollBar& sb) {
    return sb.last > sb.first && WinIsWindowEnabled(hwnd);
}

Layout LayOut(HWND hwnd, const ScrollBar& sb, SHORT pos) {
    RECTL r;
    WinQueryWindowRect(hwnd, &r);
    Layout l;
    const bool vert = Vertical(hwnd);
    l.length = vert ? r.yTop : r.xRight;
    l.thick = vert ? r.xRight : r.yTop;
    l.arrow = std::min(l.thick, l.length / 2);
    l.trough0 = l.arrow;
    l.trough1 = l.length - l.arrow;
    const LONG trough = l.trough1 - l.trough0;
    LONG size = l.thick;
    if (sb.total > 0 && sb.visible < sb.total) {
        size = std::max<LONG>(l.thick / 2, trough * sb.visible / sb.total);
    }
    size = std::min(size, trough);
    l.hasThumb = Live(hwnd, sb) && size > 0;
    if (l.hasThumb) {
        const LONG span = trough - size;
        l.thumb0 = l.trough0 + span * (pos - sb.first) / (sb.last - sb.first);
        l.thumb1 = l.thumb0 + size;
    }
    return l;
}

// A stretch along the axis as a rectangle of the window.
RECTL Along(HWND hwnd, const Layout& l, LONG u0, LONG u1) {
    if (Vertical(hwnd)) {
        return {0, l.length - u1, l.thick, l.length - u0};
    }
    return {u0, 0, u1, l.thick};
}

// The pointer's place along the axis.
LONG AxisOf(HWND hwnd, const Layout& l, MPARAM mpPos) {
    return Vertical(hwnd) ? l.length - 1 - SHORT2FROMMP_SIGNED(mpPos) : SHORT1FROMMP_SIGNED(mpPos);
}

Part PartAt(const Layout& l, LONG u) {
    if (u < l.arrow) {
        return Part::LineBack;
    }
    if (u >= l.length - l.arrow) {
        return Part::LineOn;
    }
    if (!l.hasThumb) {
        return Part::None;
    }
    if (u < l.thumb0) {
        return Part::PageBack;
    }
    return u >= l.thumb1 ? Part::PageOn : Part::Thumb;
}

bool Inside(HWND hwnd, MPARAM mpPos) {
    RECTL r;
    WinQueryWindowRect(hwnd, &r);
    POINTL p{SHORT1FROMMP_SIGNED(mpPos), SHORT2FROMMP_SIGNED(mpPos)};
    return WinPtInRect(0, &r, &p);
}

void Send(HWND hwnd, USHORT command, SHORT slider) {
    const HWND to = NotifyTarget(hwnd);
    if (!to) {
        return;
    }
    WinSendMsg(to, Vertical(hwnd) ? WM_VSCROLL : WM_HSCROLL,
               MPFROMSHORT(WinQueryWindowUShort(hwnd, QWS_ID)),
               MPFROM2SHORT(static_cast<USHORT>(slider), command));
}

USHORT CommandOf(Part p) {
    switch (p) {
        case Part::LineBack:
            return SB_LINELEFT;
        case Part::LineOn:
            return SB_LINERIGHT;
        case Part::PageBack:
            return SB_PAGELEFT;
        case Part::PageOn:
            return SB_PAGERIGHT;
        default:
            return 0;
    }
}

void Repaint(HWND hwnd) {
    WinInvalidateRect(hwnd, nullptr, FALSE);
}

// Ends a press: the timer, the capture, and what the owner is told.
void EndPress(HWND hwnd, ScrollBar& sb) {
    const Part was = sb.pressed;
    if (was == Part::None) {
        return;
    }
    sb.pressed = Part::None;
    WinStopTimer(0, hwnd, TID_CONTROLREPEAT);
    if (WinQueryCapture(HWND_DESKTOP) == hwnd) {
        WinSetCapture(HWND_DESKTOP, 0);
    }
    Repaint(hwnd);
    if (was == Part::Thumb) {
        Send(hwnd, SB_SLIDERPOSITION, sb.trackPos);
    }
    Send(hwnd, SB_ENDSCROLL, sb.pos);
}

// The held part repeats while the pointer is still on it.
void Repeat(HWND hwnd, ScrollBar& sb) {
    if (sb.pressed == Part::None || sb.pressed == Part::Thumb || !Live(hwnd, sb)) {
        return;
    }
    if (!sb.repeating) {
        sb.repeating = true;
        WinStartTimer(0, hwnd, TID_CONTROLREPEAT, TIMER_REPEAT_MS);
    }
    POINTL p;
    WinQueryPointerPos(HWND_DESKTOP, &p);
    WinMapWindowPoints(HWND_DESKTOP, hwnd, &p, 1);
    const MPARAM at = MPFROM2SHORT(static_cast<USHORT>(p.x), static_cast<USHORT>(p.y));
    if (!Inside(hwnd, at)) {
        return;
    }
    const Layout l = LayOut(hwnd, sb, sb.pos);
    if (PartAt(l, AxisOf(hwnd, l, at)) == sb.pressed) {
        Send(hwnd, CommandOf(sb.pressed), sb.pos);
    }
}

void Press(HWND hwnd, ScrollBar& sb, MPARAM mpPos) {
    if (!Live(hwnd, sb) || sb.pressed != Part::None) {
        return;
    }
    const Layout l = LayOut(hwnd, sb, sb.pos);
    const LONG u = AxisOf(hwnd, l, mpPos);
    const Part part = PartAt(l, u);
    if (part == Part::None) {
        return;
    }
    sb.pressed = part;
    WinSetCapture(HWND_DESKTOP, hwnd);
    Repaint(hwnd);
    if (part == Part::Thumb) {
        sb.trackPos = sb.pos;
        sb.grab = u - l.thumb0;
        return;
    }
    sb.repeating = false;
    WinStartTimer(0, hwnd, TID_CONTROLREPEAT, TIMER_REPEATDELAY_MS);
    Send(hwnd, CommandOf(part), sb.pos);
}

void Track(HWND hwnd, ScrollBar& sb, MPARAM mpPos) {
    if (sb.pressed != Part::Thumb) {
        return;
    }
    const Layout l = LayOut(hwnd, sb, sb.pos);
    const LONG span = (l.trough1 - l.trough0) - (l.thumb1 - l.thumb0);
    const LONG start = AxisOf(hwnd, l, mpPos) - sb.grab - l.trough0;
    const LONG range = sb.last - sb.first;
    // The nearest position to where the thumb's start is dragged.
    LONG pos = sb.first;
    if (span > 0) {
        pos = sb.first + (std::clamp<LONG>(start, 0, span) * range * 2 + span) / (2 * span);
    }
    const auto now = static_cast<SHORT>(std::clamp<LONG>(pos, sb.first, sb.last));
    if (now != sb.trackPos) {
        sb.trackPos = now;
        Repaint(hwnd);
        Send(hwnd, SB_SLIDERTRACK, now);
    }
}

bool Key(HWND hwnd, ScrollBar& sb, USHORT fs, USHORT vk) {
    if (!(fs & KC_VIRTUALKEY) || (fs & (KC_CTRL | KC_ALT))) {
        return false;
    }
    const bool vert = Vertical(hwnd);
    USHORT command = 0;
    switch (vk) {
        case VK_LEFT:
        case VK_RIGHT:
            if (vert) {
                return false;
            }
            command = vk == VK_LEFT ? SB_LINELEFT : SB_LINERIGHT;
            break;
        case VK_UP:
        case VK_DOWN:
            if (!vert) {
                return false;
            }
            command = vk == VK_UP ? SB_LINEUP : SB_LINEDOWN;
            break;
        case VK_PAGEUP:
            command = SB_PAGELEFT;
            break;
        case VK_PAGEDOWN:
            command = SB_PAGERIGHT;
            break;
        case VK_HOME:
        case VK_END:
            command = SB_SLIDERPOSITION;
            break;
        default:
            return false;
    }
    if (fs & KC_KEYUP) {
        if (sb.keyDown == vk) {
            sb.keyDown = 0;
            Send(hwnd, SB_ENDSCROLL, sb.pos);
        }
        return true;
    }
    if (!Live(hwnd, sb) || sb.pressed != Part::None) {
        return true;
    }
    sb.keyDown = vk;
    if (command == SB_SLIDERPOSITION) {
        const SHORT to = vk == VK_HOME ? sb.first : sb.last;
        Send(hwnd, SB_SLIDERTRACK, to);
        Send(hwnd, SB_SLIDERPOSITION, to);
    } else {
        Send(hwnd, command, sb.pos);
    }
    return true;
}

bool InListBox(HWND hwnd) {
    const HWND parent = WinQueryWindow(hwnd, QW_PARENT);
    return WithWindow(parent, false,
                      [](System&, Window& w) { return w.cls && w.cls->name == WC_LISTBOX; });
}

void Paint(HWND hwnd, const ScrollBar& sb) {
    HPS hps = WinBeginPaint(hwnd, 0, nullptr);
    if (!hps) {
        return;
    }
    const bool tracking = sb.pressed == Part::Thumb;
    const Layout l = LayOut(hwnd, sb, tracking ? sb.trackPos : sb.pos);
    const bool vert = Vertical(hwnd);
    const bool live = Live(hwnd, sb);
    RECTL trough = Along(hwnd, l, l.trough0, l.trough1);
    WinFillRect(hps, &trough, SYSCLR_SCROLLBAR);
    if (sb.pressed == Part::PageBack || sb.pressed == Part::PageOn) {
        RECTL held = sb.pressed == Part::PageBack ? Along(hwnd, l, l.trough0, l.thumb0)
                                                  : Along(hwnd, l, l.thumb1, l.trough1);
        WinFillRect(hps, &held, SYSCLR_BUTTONDARK);
    }
    const LONG arrowColor = live ? SYSCLR_WINDOWTEXT : SYSCLR_BUTTONDARK;
    const struct {
        Part part;
        LONG u0, u1;
        ArrowWay way;
    } arrows[] = {
        {Part::LineBack, 0, l.arrow, vert ? ArrowWay::Up : ArrowWay::Left},
        {Part::LineOn, l.length - l.arrow, l.length, vert ? ArrowWay::Down : ArrowWay::Right},
    };
    for (const auto& a : arrows) {
        RECTL r = Along(hwnd, l, a.u0, a.u1);
        if (sb.pressed == a.part) {
            WinFillRect(hps, &r, SYSCLR_BUTTONMIDDLE);
            DrawSunkenEdge(hps, r);
            WinOffsetRect(0, &r, 1, -1);
        } else {
            DrawRaisedBox(hps, r, SYSCLR_BUTTONMIDDLE);
        }
        DrawArrow(hps, r, a.way, arrowColor);
    }
    if (l.hasThumb) {
        const RECTL thumb = Along(hwnd, l, l.thumb0, l.thumb1);
        DrawRaisedBox(hps, thumb, SYSCLR_BUTTONMIDDLE);
        if (WinQueryFocus(HWND_DESKTOP) == hwnd) {
            RECTL f = thumb;
            WinInflateRect(0, &f, -2, -2);
            if (f.xRight > f.xLeft && f.yTop > f.yBottom) {
                DrawFocusDots(hps, f);
            }
        }
    }
    WinEndPaint(hps);
}

} // namespace

MRESULT ScrollBarProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_CREATE) {
        SetControlState(hwnd, std::make_shared<ScrollBar>());
        return nullptr;
    }
    const State sb = ControlState<ScrollBar>(hwnd);
    if (!sb) {
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
    switch (msg) {
        case WM_PAINT:
            Paint(hwnd, *sb);
            return nullptr;
        case WM_BUTTON1DOWN:
        case WM_BUTTON1DBLCLK:
            Press(hwnd, *sb, mp1);
            return MRFROMLONG(TRUE);
        case WM_MOUSEMOVE:
            Track(hwnd, *sb, mp1);
            return WinDefWindowProc(hwnd, msg, mp1, mp2);
        case WM_BUTTON1UP:
            EndPress(hwnd, *sb);
            return MRFROMLONG(TRUE);
        case WM_CAPTURECHANGED:
            if (sb->pressed != Part::None && WinQueryCapture(HWND_DESKTOP) != hwnd) {
                EndPress(hwnd, *sb);
            }
            return nullptr;
        case WM_TIMER:
            if (SHORT1FROMMP(mp1) == TID_CONTROLREPEAT) {
                Repeat(hwnd, *sb);
                return nullptr;
            }
            return WinDefWindowProc(hwnd, msg, mp1, mp2);
        case WM_CHAR:
            if (Key(hwnd, *sb, SHORT1FROMMP(mp1), SHORT2FROMMP(mp2))) {
                return MRFROMLONG(TRUE);
            }
            return WinDefWindowProc(hwnd, msg, mp1, mp2);
        case WM_MOUSEWHEEL: {
            const int notches = SHORT1FROMMP_SIGNED(mp2);
            if (InListBox(hwnd) || notches == 0) {
                return WinDefWindowProc(hwnd, msg, mp1, mp2);
            }
            if (Live(hwnd, *sb) && sb->pressed == Part::None) {
                for (int i = 0; i < std::abs(notches); ++i) {
                    Send(hwnd, notches > 0 ? SB_LINELEFT : SB_LINERIGHT, sb->pos);
                }
                Send(hwnd, SB_ENDSCROLL, sb->pos);
            }
            return MRFROMLONG(TRUE);
        }
        case WM_SETFOCUS:
            if (!SHORT1FROMMP(mp2)) {
                sb->keyDown = 0;
            }
            Repaint(hwnd);
            return nullptr;
        case WM_ENABLE:
            if (!SHORT1FROMMP(mp1)) {
                EndPress(hwnd, *sb);
            }
            Repaint(hwnd);
            return nullptr;
        case WM_QUERYDLGCODE:
            return MRFROMLONG(DLGC_SCROLLBAR);
        case WM_DESTROY:
            sb->pressed = Part::None;
            WinStopTimer(0, hwnd, TID_CONTROLREPEAT);
            if (WinQueryCapture(HWND_DESKTOP) == hwnd) {
                WinSetCapture(HWND_DESKTOP, 0);
            }
            return nullptr;
        case SBM_SETSCROLLBAR:
            sb->Set(SHORT1FROMMP_SIGNED(mp1), SHORT1FROMMP_SIGNED(mp2), SHORT2FROMMP_SIGNED(mp2));
            Repaint(hwnd);
            return MRFROMLONG(TRUE);
        case SBM_SETPOS:
            sb->Set(SHORT1FROMMP_SIGNED(mp1), sb->first, sb->last);
            Repaint(hwnd);
            return MRFROMLONG(TRUE);
        case SBM_QUERYPOS:
            return MRFROMSHORT(static_cast<USHORT>(sb->pos));
        case SBM_QUERYRANGE:
            return MRFROM2SHORT(static_cast<USHORT>(sb->first), static_cast<USHORT>(sb->last));
        case SBM_SETTHUMBSIZE:
            sb->visible = SHORT1FROMMP(mp1);
            sb->total = SHORT2FROMMP(mp1);
            Repaint(hwnd);
            return MRFROMLONG(TRUE);
        default:
            return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

void InspectScrollBar(const Window& w, JsonLine& line) {
    if (w.extraType != &typeid(ScrollBar)) {
        return;
    }
    const auto* sb = static_cast<const ScrollBar*>(w.extra.get());
    std::lock_guard guard(sb->published);
    line.Number("pos", sb->pos);
    line.Number("min", sb->first);
    line.Number("max", sb->last);
}

} // namespace pm::win
