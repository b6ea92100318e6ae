// Interactive move and size of a frame. The whole drag runs inside
// WM_TRACKFRAME: the frame captures the pointer and runs the modal loop.
// Tracked by the pointer, its moves place the frame live and releasing
// button 1 ends the drag; tracked by the keyboard (TF_KEYBOARD, win.h), the
// arrow keys do and Enter ends it. Escape puts the frame back where it was.
// The limits come from WM_QUERYTRACKINFO, sent to the frame first. The
// pointer shows what is tracked for as long as it goes on.
#include <algorithm>

#include "platform/win/dialog/modal.h"
#include "platform/win/frame.h"

namespace pm::win {

namespace {

struct Tracker {
    TRACKINFO ti{};
    RECTL start{};
    ULONG edges = 0; // TF_MOVE for a move, else the edges being sized

    // The frame's rectangle with the tracked edges offset by (dx, dy),
    // within the track sizes.
    RECTL Place(LONG dx, LONG dy) const {
        RECTL r = start;
        if ((edges & TF_MOVE) == TF_MOVE) {
            WinOffsetRect(0, &r, dx, dy);
            return r;
        }
        const POINTL& mn = ti.ptlMinTrackSize;
        const POINTL& mx = ti.ptlMaxTrackSize;
        if (edges & TF_LEFT) {
            r.xLeft = std::clamp(start.xLeft + dx, start.xRight - mx.x, start.xRight - mn.x);
        }
        if (edges & TF_RIGHT) {
            r.xRight = std::clamp(start.xRight + dx, start.xLeft + mn.x, start.xLeft + mx.x);
        }
        if (edges & TF_BOTTOM) {
            r.yBottom = std::clamp(start.yBottom + dy, start.yTop - mx.y, start.yTop - mn.y);
        }
        if (edges & TF_TOP) {
            r.yTop = std::clamp(start.yTop + dy, start.yBottom + mn.y, start.yBottom + mx.y);
        }
        return r;
    }

    // How far the tracked edges of r lie from where they started.
    POINTL Offset(const RECTL& r) const {
        const LONG dx = (edges & TF_LEFT)    ? r.xLeft - start.xLeft
                        : (edges & TF_RIGHT) ? r.xRight - start.xRight
                                             : 0;
        const LONG dy = (edges & TF_BOTTOM) ? r.yBottom - start.yBottom
                        : (edges & TF_TOP)  ? r.yTop - start.yTop
                                            : 0;
        return {dx, dy};
    }

    // An arrow key: sizing without edges yet, it picks the edge it points to;
    // an arrow across the edges picked adds that side's edge.
    void PickEdge(USHORT vk) {
        if ((edges & TF_MOVE) == TF_MOVE) {
            return;
        }
        const bool across = vk == VK_LEFT || vk == VK_RIGHT;
        if (across && !(edges & (TF_LEFT | TF_RIGHT))) {
            edges |= vk == VK_LEFT ? TF_LEFT : TF_RIGHT;
        } else if (!across && !(edges & (TF_TOP | TF_BOTTOM))) {
            edges |= vk == VK_UP ? TF_TOP : TF_BOTTOM;
        }
    }
};

void Publish(System& sys, ULONG edges) {
    auto lock = LockSystem(sys);
    PublishPointer(edges ? ShapeForEdges(edges) : PointerShape::Move);
}

} // namespace

BOOL TrackFrame(HWND hwndFrame, ULONG flTrack) {
    System* sys = Current();
    auto fd = ControlState<FrameData>(hwndFrame);
    const bool keyboard = flTrack & TF_KEYBOARD;
    if (!sys || !fd || fd->tracking || (!keyboard && !(flTrack & TF_MOVE))) {
        return FALSE;
    }
    Tracker t;
    WinSendMsg(hwndFrame, WM_QUERYTRACKINFO, MPFROMLONG(flTrack), &t.ti);
    t.start = t.ti.rclTrack;
    t.edges = flTrack & TF_MOVE;
    POINTL anchor;
    WinQueryPointerPos(HWND_DESKTOP, &anchor);
    POINTL keyed{0, 0}; // the keyboard's offset of the tracked edges

    bool moved = false;
    bool cancelled = false;
    auto place = [&](LONG dx, LONG dy) {
        const RECTL r = t.Place(dx, dy);
        SWP now;
        WinQueryWindowPos(hwndFrame, &now);
        if (now.x != r.xLeft || now.y != r.yBottom || now.cx != r.xRight - r.xLeft ||
            now.cy != r.yTop - r.yBottom) {
            WinSetWindowPos(hwndFrame, 0, r.xLeft, r.yBottom, r.xRight - r.xLeft,
                            r.yTop - r.yBottom, SWP_MOVE | SWP_SIZE);
            moved = true;
        }
        return r;
    };
    auto onKey = [&](const QMSG& m, ModalLoop& loop) {
        const USHORT fs = SHORT1FROMMP(m.mp1);
        const USHORT vk = SHORT2FROMMP(m.mp2);
        if (fs & KC_KEYUP) {
            return;
        }
        if (vk == VK_ESC) {
            cancelled = true;
            loop.End();
            return;
        }
        if (!keyboard) {
            return;
        }
        if (vk == VK_NEWLINE || vk == VK_ENTER) {
            loop.End();
            return;
        }
        if (vk != VK_LEFT && vk != VK_RIGHT && vk != VK_UP && vk != VK_DOWN) {
            return;
        }
        const ULONG before = t.edges;
        t.PickEdge(vk);
        if (t.edges != before) {
            // The edge just picked starts from where it lies now.
            keyed = t.Offset(t.Place(keyed.x, keyed.y));
            Publish(*sys, t.edges);
        }
        const bool ctrl = fs & KC_CTRL;
        const LONG sx = ctrl ? 1 : std::max<LONG>(t.ti.cxKeyboard, 1);
        const LONG sy = ctrl ? 1 : std::max<LONG>(t.ti.cyKeyboard, 1);
        LONG dx = keyed.x, dy = keyed.y;
        switch (vk) {
            case VK_LEFT:
                dx -= sx;
                break;
            case VK_RIGHT:
                dx += sx;
                break;
            case VK_UP:
                dy += sy;
                break;
            default:
                dy -= sy;
                break;
        }
        // What the limits allowed, so that the way back starts at once.
        const RECTL r = place(dx, dy);
        keyed = t.Offset(r);
    };

    {
        auto lock = LockSystem(*sys);
        if (!CurrentQueue(*sys)) {
            return FALSE;
        }
        fd->tracking = true;
    }
    Publish(*sys, t.edges);
    ModalLoop* running = nullptr;
    ModalLoop loop([&](const QMSG& m) {
        if (m.msg == WM_CHAR) {
            onKey(m, *running);
            return true;
        }
        if (keyboard) {
            // The pointer only ends it, where the keys have put the frame.
            if (m.msg == WM_BUTTON1DOWN || m.msg == WM_BUTTON1DBLCLK) {
                running->End();
            }
        } else if (m.msg == WM_MOUSEMOVE) {
            place(m.ptl.x - anchor.x, m.ptl.y - anchor.y);
        } else if (m.msg == WM_BUTTON1UP) {
            place(m.ptl.x - anchor.x, m.ptl.y - anchor.y);
            running->End();
        }
        return m.msg == WM_MOUSEMOVE || (m.msg >= WM_BUTTON1DOWN && m.msg <= WM_BUTTON3DBLCLK);
    });
    running = &loop;
    WinSetCapture(HWND_DESKTOP, hwndFrame);
    loop.Run(); // a WM_QUIT is passed on to the outer loop
    WinSetCapture(HWND_DESKTOP, 0);
    {
        auto lock = LockSystem(*sys);
        fd->tracking = false;
        // A drag by the pointer that sized the frame ended with the pointer on
        // the border, under the sizing arrows; after a move, or the keys,
        // the arrow shows until the next move says what lies under it.
        if (keyboard || (t.edges & TF_MOVE) == TF_MOVE) {
            PublishPointer(PointerShape::Arrow);
        }
    }
    if (cancelled && moved) {
        WinSetWindowPos(hwndFrame, 0, t.start.xLeft, t.start.yBottom,
                        t.start.xRight - t.start.xLeft, t.start.yTop - t.start.yBottom,
                        SWP_MOVE | SWP_SIZE);
    }
    return cancelled ? FALSE : TRUE;
}

} // namespace pm::win
