// What the window system publishes for the host window (hostlook.h): the
// pointer's shape over the frames' sizing borders, and the title and icon of
// the program whose frame is active.
//
// Our choices: in the program window (programwindow.h) the title is always
// the program frame's text, once that frame is made. Otherwise it is the
// text of the active top-level window or, when that window has an owner (a
// dialog, a message box), of the top-level window its owners lead to, so the
// host window is named after the program while one of its dialogs is up;
// while no window is active, or one of the desktop's own (the launcher, the
// task list) is, the title stays.
// The icon is that of the first frame made with FCF_ICON, and afterwards of
// the active program's frame when it has one: the icon's key pels scaled by
// the largest whole factor that keeps it within kIconSide pels, nearest
// neighbour, so its squares stay sharp.
#include <algorithm>
#include <cstring>

#include "platform/gpi/colors.h"
#include "platform/win/frame.h"
#include "platform/win/hostlook.h"
#include "platform/win/resources.h"

namespace pm::win {

namespace {

constexpr int kIconSide = 128;

// Latin-1 window text as UTF-8.
std::string Utf8(const std::string& latin1) {
    std::string out;
    for (const unsigned char c : latin1) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

bool IsFrame(const Window* w) {
    return w && w->cls && w->cls->name == WC_FRAME;
}

// The icon resource last published, so it is drawn once.
struct Published {
    ULONG id = 0;
    std::shared_ptr<const HostIcon> icon;
};
Published g_icon; // guarded by the window-system lock

void PublishFrameIcon(const Window& frame) {
    auto fd = ControlStateLocked<FrameData>(frame);
    if (!fd || !(fd->fcf & FCF_ICON)) {
        return;
    }
    if (g_icon.icon && g_icon.id == fd->idResources) {
        PublishIcon(g_icon.icon); // a new window system may have reset the look
        return;
    }
    if (auto icon = RenderHostIcon(fd->idResources)) {
        g_icon = {fd->idResources, icon};
        PublishIcon(std::move(icon));
    }
}

} // namespace

std::shared_ptr<const HostIcon> RenderHostIcon(ULONG idIcon) {
    const auto* data = static_cast<const ICONDATA*>(FindResource(RT_POINTER, idIcon));
    if (!data || !data->apszRows || !data->pszKeys || !data->alColors || !data->cx || !data->cy) {
        return nullptr;
    }
    const int scale = std::max(1, kIconSide / std::max<int>(data->cx, data->cy));
    auto icon = std::make_shared<HostIcon>();
    icon->width = data->cx * scale;
    icon->height = data->cy * scale;
    icon->argb.assign(static_cast<std::size_t>(icon->width) * icon->height, 0);
    for (int row = 0; row < data->cy; ++row) {
        const char* line = data->apszRows[row];
        const std::size_t len = line ? std::strlen(line) : 0;
        for (int x = 0; x < data->cx && static_cast<std::size_t>(x) < len; ++x) {
            const char* k = std::strchr(data->pszKeys, line[x]);
            std::uint32_t rgb = 0;
            if (!line[x] || !k ||
                !gpi::ResolveColor(data->alColors[k - data->pszKeys], gpi::ColorRole::Foreground,
                                   rgb)) {
                continue; // transparent
            }
            for (int dy = 0; dy < scale; ++dy) {
                auto* out = icon->argb.data() +
                            static_cast<std::size_t>(row * scale + dy) * icon->width + x * scale;
                std::fill(out, out + scale, 0xFF000000u | (rgb & 0x00FFFFFFu));
            }
        }
    }
    return icon;
}

void NoteActiveLook(System& sys) {
    if (Window* program = FindWindow(sys, sys.programFrame);
        sys.programWindow && program && !program->destroyed) {
        PublishTitle(Utf8(program->text));
        PublishFrameIcon(*program);
        return;
    }
    Window* w = TopLevelOf(sys, FindWindow(sys, sys.active));
    // Owners lead from a dialog to the program's frame; the bound guards
    // against a ring of owners.
    for (int hops = 0; w && w->owner && hops < 16; ++hops) {
        Window* up = TopLevelOf(sys, FindWindow(sys, w->owner));
        if (!up || up == w || up == sys.desktop) {
            break;
        }
        w = up;
    }
    if (!w || w == sys.desktop || w->queue == sys.desktop->queue) {
        return; // the desktop's own windows are no program to name the host window after
    }
    PublishTitle(Utf8(w->text));
    if (IsFrame(w)) {
        PublishFrameIcon(*w);
    }
}

void NoteFrameIcon(const Window& frame) {
    if (!CurrentLook().icon) {
        PublishFrameIcon(frame);
    }
}

ULONG SizingEdges(System& sys, const Window& frame, LONG x, LONG y) {
    auto fd = ControlStateLocked<FrameData>(frame);
    if (!fd || (frame.style & (WS_MINIMIZED | WS_MAXIMIZED)) ||
        !((frame.style & FS_SIZEBORDER) || (fd->fcf & FCF_SIZEBORDER))) {
        return 0;
    }
    const LONG bx = sys.sysValues[FrameBorderValue(frame.style, fd->fcf, false)];
    const LONG by = sys.sysValues[FrameBorderValue(frame.style, fd->fcf, true)];
    if (x < 0 || y < 0 || x >= frame.cx || y >= frame.cy ||
        (x >= bx && x < frame.cx - bx && y >= by && y < frame.cy - by)) {
        return 0; // off the frame, or inside its border
    }
    // Near a corner the border sizes both ways: along 16 pels past the
    // border's width, on either side.
    const LONG cornerX = bx + 16;
    const LONG cornerY = by + 16;
    ULONG tf = 0;
    if (x < cornerX) {
        tf |= TF_LEFT;
    } else if (x >= frame.cx - cornerX) {
        tf |= TF_RIGHT;
    }
    if (y < cornerY) {
        tf |= TF_BOTTOM;
    } else if (y >= frame.cy - cornerY) {
        tf |= TF_TOP;
    }
    return tf;
}

PointerShape ShapeForEdges(ULONG tf) {
    const bool h = tf & (TF_LEFT | TF_RIGHT);
    const bool v = tf & (TF_TOP | TF_BOTTOM);
    if ((tf & TF_MOVE) == TF_MOVE || tf == 0) {
        return tf ? PointerShape::Move : PointerShape::Arrow;
    }
    if (h && v) {
        const bool falling =
            ((tf & TF_LEFT) && (tf & TF_TOP)) || ((tf & TF_RIGHT) && (tf & TF_BOTTOM));
        return falling ? PointerShape::SizeNWSE : PointerShape::SizeNESW;
    }
    return h ? PointerShape::SizeWE : PointerShape::SizeNS;
}

PointerShape PointerOver(System& sys, HWND hwnd, LONG code, Point screen) {
    Window* w = FindWindow(sys, hwnd);
    if (!IsFrame(w) || code == HT_ERROR || code == HT_DISCARD) {
        return PointerShape::Arrow;
    }
    const Point o = ScreenOrigin(w);
    return ShapeForEdges(SizingEdges(sys, *w, screen.x - o.x, screen.y - o.y));
}

} // namespace pm::win
