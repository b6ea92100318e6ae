/*
 * Keeps what the compositor says of one output and shows that output's rectangle of the screen on
 * a background surface. The listeners only forward to the On methods, which store the state and
 * tell the driver through OutputEvents. Show commits a surface without a buffer, OnConfigure gives
 * it a size, and only then can Draw pick a buffer, repaint what is stale in it and commit it. Each
 * such commit asks for a frame callback, and no further Draw goes through until OnFrame has
 * cleared it. Damage is listed per buffer, since the two fall behind the screen separately.
 */
#include "platform/host/wayland_output.h"

#include "platform/host/wayland_protocols.h"
#include "platform/host/wayland_scale.h"

#include <wayland-client.h>

#include <algorithm>
#include <cstring>

namespace pm::host {

namespace {

WaylandOutput& Of(void* data) {
    return *static_cast<WaylandOutput*>(data);
}

const wl_output_listener kOutput = {
    .geometry = [](void* d, wl_output*, int32_t x, int32_t y, int32_t, int32_t, int32_t,
                   const char*, const char*, int32_t) { Of(d).OnGeometry(x, y); },
    .mode = [](void* d, wl_output*, uint32_t flags, int32_t w, int32_t h,
               int32_t) { Of(d).OnMode(w, h, flags & WL_OUTPUT_MODE_CURRENT); },
    .done = [](void* d, wl_output*) { Of(d).OnDone(); },
    .scale = [](void* d, wl_output*, int32_t s) { Of(d).OnScale(s); },
    .name = [](void* d, wl_output*, const char* name) { Of(d).OnName(name); },
    .description = [](void*, wl_output*, const char*) {},
};

const zxdg_output_v1_listener kXdgOutput = {
    .logical_position = [](void* d, zxdg_output_v1*, int32_t x,
                           int32_t y) { Of(d).OnLogicalPosition(x, y); },
    .logical_size = [](void* d, zxdg_output_v1*, int32_t w,
                       int32_t h) { Of(d).OnLogicalSize(w, h); },
    .done = [](void* d, zxdg_output_v1*) { Of(d).OnXdgDone(); },
    .name = [](void* d, zxdg_output_v1*, const char* name) { Of(d).OnName(name); },
    .description = [](void*, zxdg_output_v1*, const char*) {},
};

const zwlr_layer_surface_v1_listener kLayer = {
    .configure =
        [](void* d, zwlr_layer_surface_v1*, uint32_t serial, uint32_t w, uint32_t h) {
            Of(d).OnConfigure(serial, static_cast<int>(w), static_cast<int>(h));
        },
    .closed = [](void* d, zwlr_layer_surface_v1*) { Of(d).OnClosed(); },
};

const wp_fractional_scale_v1_listener kFraction = {
    .preferred_scale = [](void* d, wp_fractional_scale_v1*,
                          uint32_t s) { Of(d).OnPreferredScale(s); },
};

const wl_callback_listener kFrame = {
    .done = [](void* d, wl_callback*, uint32_t) { Of(d).OnFrame(); },
};

constexpr std::size_t kMaxDamage = 32; // beyond it, one rectangle round them all

// The 33rd rectangle folds the full list into one box that covers them all, and the list grows
// again from there. That bounds its length at the price of repainting some pels that did not
// change.
void AddDamage(std::vector<Rect>& list, const Rect& r) {
    if (list.size() >= kMaxDamage) {
        Rect box = r;
        for (const Rect& d : list) {
            box = {std::min(box.x0, d.x0), std::min(box.y0, d.y0), std::max(box.x1, d.x1),
                   std::max(box.y1, d.y1)};
        }
        list.assign(1, box);
        return;
    }
    list.push_back(r);
}

} // namespace

// `g` and `events` are kept by reference and must outlive the output. The xdg-output is asked for
// only here, so its manager has to be in `g` by now.
WaylandOutput::WaylandOutput(std::uint32_t id, wl_output* output, const WaylandGlobals& g,
                             OutputEvents& events)
    : id_(id), output_(output), g_(g), events_(events) {
    wl_output_add_listener(output_, &kOutput, this);
    if (g_.xdgOutputs) {
        xdg_ = zxdg_output_manager_v1_get_xdg_output(g_.xdgOutputs, output_);
        zxdg_output_v1_add_listener(xdg_, &kXdgOutput, this);
    }
}

WaylandOutput::~WaylandOutput() {
    // The surface goes before the output it was made for, and the xdg-output before the wl_output
    // it describes.
    Destroy();
    if (xdg_) {
        zxdg_output_v1_destroy(xdg_);
    }
    // The release request exists from version 3 of wl_output; sending it on an older object would
    // be a protocol error.
    if (wl_output_get_version(output_) >= WL_OUTPUT_RELEASE_SINCE_VERSION) {
        wl_output_release(output_);
    } else {
        wl_output_destroy(output_);
    }
}

Rect WaylandOutput::Logical() const {
    if (haveLogical_) {
        return logical_;
    }
    // Without xdg-output: the compositor's place and the mode in logical pels.
    const int s = std::max(scale_, 1);
    // A mode of 3840x2160 at scale 2 gives a rectangle of 1920x1080.
    return Rect::FromSize(geometry_.x, geometry_.y, mode_.x / s, mode_.y / s);
}

// ---- what the compositor says of the output --------------------------------------

void WaylandOutput::OnGeometry(int x, int y) {
    geometry_ = {x, y};
}

void WaylandOutput::OnMode(int w, int h, bool current) {
    // The compositor may list other modes as well; only the current one counts.
    if (current) {
        mode_ = {w, h};
    }
}

void WaylandOutput::OnScale(int scale) {
    scale_ = std::max(scale, 1);
}

void WaylandOutput::OnName(const char* name) {
    name_ = name ? name : "";
}

void WaylandOutput::OnLogicalPosition(int x, int y) {
    // Place and size come in separate events, so each keeps the other's half of the rectangle.
    logical_ = Rect::FromSize(x, y, logical_.Width(), logical_.Height());
}

void WaylandOutput::OnLogicalSize(int w, int h) {
    logical_ = Rect::FromSize(logical_.x0, logical_.y0, w, h);
    haveLogical_ = w > 0 && h > 0;
}

// xdg-output before version 3 ends its own batch; from version 3 wl_output's
// done ends both.
void WaylandOutput::OnXdgDone() {
    if (xdg_ && zxdg_output_v1_get_version(xdg_) < 3) {
        OnDone();
    }
}

void WaylandOutput::OnDone() {
    if (xdg_ && !haveLogical_) {
        return; // xdg-output's part comes yet
    }
    // Set before the driver is told, so that OutputChanged already finds the new answer in
    // Described().
    described_ = Logical().Width() > 0 && Logical().Height() > 0;
    if (surface_ && !viewport_) {
        DamageAll(); // a new integer scale: new buffers
    }
    events_.OutputChanged(*this);
}

// ---- the surface -----------------------------------------------------------------

void WaylandOutput::Show() {
    if (surface_) {
        return;
    }
    closed_ = false;
    configured_ = false;
    surface_ = wl_compositor_create_surface(g_.compositor);
    // Both globals are needed: a buffer at a fractional scale fits the surface only through a
    // viewport. A null viewport_ later stands for whole scales.
    if (g_.viewporter && g_.fractional) {
        viewport_ = wp_viewporter_get_viewport(g_.viewporter, surface_);
        fraction_ = wp_fractional_scale_manager_v1_get_fractional_scale(g_.fractional, surface_);
        wp_fractional_scale_v1_add_listener(fraction_, &kFraction, this);
    }
    layer_ = zwlr_layer_shell_v1_get_layer_surface(
        g_.layerShell, surface_, output_, ZWLR_LAYER_SHELL_V1_LAYER_BACKGROUND, "wallpaper");
    zwlr_layer_surface_v1_add_listener(layer_, &kLayer, this);
    // The protocol allows a size of 0 only along an axis anchored to both of its edges, so this
    // and the anchor below belong together, ahead of the commit.
    zwlr_layer_surface_v1_set_size(layer_, 0, 0);
    zwlr_layer_surface_v1_set_anchor(
        layer_, ZWLR_LAYER_SURFACE_V1_ANCHOR_TOP | ZWLR_LAYER_SURFACE_V1_ANCHOR_BOTTOM |
                    ZWLR_LAYER_SURFACE_V1_ANCHOR_LEFT | ZWLR_LAYER_SURFACE_V1_ANCHOR_RIGHT);
    zwlr_layer_surface_v1_set_exclusive_zone(layer_, -1);
    // Keyboard focus as the compositor gives it to other surfaces (a click,
    // on most): without it no modifier state reaches us, and Shift with the
    // right button could not be told from the right button alone.
    zwlr_layer_surface_v1_set_keyboard_interactivity(
        layer_, g_.layerShellVersion >= 4 ? ZWLR_LAYER_SURFACE_V1_KEYBOARD_INTERACTIVITY_ON_DEMAND
                                          : ZWLR_LAYER_SURFACE_V1_KEYBOARD_INTERACTIVITY_NONE);
    wl_surface_commit(surface_); // the first commit, bufferless: the compositor configures
}

void WaylandOutput::Hide() {
    Destroy();
}

// What hangs on the surface goes before the surface, as the layer-shell and viewport protocols
// require. The callback goes too, so no OnFrame comes for a surface that is gone and a later Show
// can draw at once. Every pointer is cleared, which makes a second call harmless.
void WaylandOutput::Destroy() {
    if (callback_) {
        wl_callback_destroy(callback_);
        callback_ = nullptr;
    }
    for (ShmBuffer& b : buffers_) {
        b.Free();
    }
    if (fraction_) {
        wp_fractional_scale_v1_destroy(fraction_);
        fraction_ = nullptr;
    }
    if (viewport_) {
        wp_viewport_destroy(viewport_);
        viewport_ = nullptr;
    }
    if (layer_) {
        zwlr_layer_surface_v1_destroy(layer_);
        layer_ = nullptr;
    }
    if (surface_) {
        wl_surface_destroy(surface_);
        surface_ = nullptr;
    }
    configured_ = false;
}

void WaylandOutput::OnConfigure(std::uint32_t serial, int w, int h) {
    // The ack has to precede the commit that answers the configure. Draw refuses until configured_
    // is set below, so the first buffer comes after it.
    zwlr_layer_surface_v1_ack_configure(layer_, serial);
    const Rect l = Logical();
    // A 0 leaves that side to us, and the output's logical size fills it in.
    const Point size{w > 0 ? w : l.Width(), h > 0 ? h : l.Height()};
    // After a Hide and Show the size may be the same while the surface is new, hence the second
    // test.
    if (size != size_ || !configured_) {
        size_ = size;
        DamageAll();
    }
    configured_ = true;
    events_.SurfaceReady(*this);
}

void WaylandOutput::OnClosed() {
    Destroy();
    // Set after Destroy and before the event: SurfaceReady also reports a configured surface, and
    // Closed() tells the two apart. Show clears it.
    closed_ = true;
    events_.SurfaceReady(*this);
}

void WaylandOutput::OnPreferredScale(std::uint32_t scale120) {
    if (scale120 != scale120_) {
        // Counted in 120ths, so 180 means a scale of 1.5.
        scale120_ = scale120;
        DamageAll();
        events_.SurfaceReady(*this);
    }
}

void WaylandOutput::OnFrame() {
    // A frame callback fires once. It is cleared before FrameDone so that the driver may draw from
    // inside that call.
    wl_callback_destroy(callback_);
    callback_ = nullptr;
    ++frames;
    events_.FrameDone(*this);
}

// ---- drawing ---------------------------------------------------------------------

void WaylandOutput::Place(Point origin) {
    if (origin != origin_) {
        origin_ = origin;
        DamageAll();
    }
}

void WaylandOutput::Damage(const Rect& r) {
    // From screen to output coordinates, cut to the surface. With the origin at x 1920, a change
    // from 1900 to 2000 becomes -20 to 80 and is kept as 0 to 80.
    const Rect local = r.Offset(-origin_.x, -origin_.y).Intersect({0, 0, size_.x, size_.y});
    if (local.Empty()) {
        return;
    }
    // Both buffers miss the change, whichever is drawn next.
    for (auto& list : damage_) {
        AddDamage(list, local);
    }
}

void WaylandOutput::DamageAll() {
    for (ShmBuffer& b : buffers_) {
        b.drawn = false;
    }
}

bool WaylandOutput::NeedsFrame() const {
    if (!configured_) {
        return false;
    }
    // Asks about the buffer whose turn it is. As the two take turns, one change is drawn twice,
    // once into each, before this turns false.
    const int next = 1 - last_;
    return !buffers_[next].drawn || !damage_[next].empty();
}

Point WaylandOutput::BufferSize() const {
    return WaylandBufferSize(size_, scale_, scale120_, viewport_ != nullptr);
}

// Each buffer pel shows the screen pel under its top-left corner
// (wayland_scale.h).
void WaylandOutput::Paint(ShmBuffer& b, const Rect& local) {
    const int bw = b.Width();
    const int bh = b.Height();
    const Rect d = WaylandBufferRect(local, size_, {bw, bh});
    const Staging& s = *screen_;
    for (int by = d.y0; by < d.y1; ++by) {
        std::uint32_t* dst = b.Row(by);
        const int sy = origin_.y + WaylandLogicalPel(by, size_.y, bh);
        if (sy < 0 || sy >= s.Height()) {
            // Rows and pels that fall outside the screen are filled with 0, so nothing stale stays
            // there.
            std::fill(dst + d.x0, dst + d.x1, 0u);
            continue;
        }
        // At scale 2, buffer rows 10 and 11 both show logical row 5, so the second is a copy of
        // the first. The top row of `d` is never copied, because the row above it was not painted
        // in this call and may be stale.
        if (by > d.y0 && origin_.y + WaylandLogicalPel(by - 1, size_.y, bh) == sy) {
            std::memcpy(dst + d.x0, b.Row(by - 1) + d.x0,
                        static_cast<std::size_t>(d.Width()) * sizeof(std::uint32_t));
            continue; // the same screen row as the buffer row above
        }
        const std::uint32_t* src = s.Row(sy);
        for (int bx = d.x0; bx < d.x1; ++bx) {
            const int sx = origin_.x + WaylandLogicalPel(bx, size_.x, bw);
            dst[bx] = sx >= 0 && sx < s.Width() ? src[sx] : 0u;
        }
    }
    wl_surface_damage_buffer(surface_, d.x0, d.y0, d.Width(), d.Height());
}

bool WaylandOutput::Draw(const Staging& screen, wl_shm* shm) {
    // With a callback pending AskFrame would return early, and the buffer attached here would not
    // be committed.
    if (!configured_ || callback_) {
        return false;
    }
    // The buffer not shown last is preferred; the last one serves if it is free and the other is
    // still held. With both held there is no draw, and the damage waits.
    const int i = buffers_[1 - last_].busy ? last_ : 1 - last_;
    ShmBuffer& b = buffers_[i];
    if (b.busy) {
        return false;
    }
    const Point want = BufferSize();
    if (b.Width() != want.x || b.Height() != want.y) {
        if (!b.Make(shm, want.x, want.y)) {
            return false;
        }
    }
    screen_ = &screen;
    if (!b.drawn) {
        Paint(b, {0, 0, size_.x, size_.y});
    } else {
        for (const Rect& r : damage_[i]) {
            Paint(b, r);
        }
    }
    screen_ = nullptr;
    // Only this buffer has caught up; the other's list stays for its own turn.
    damage_[i].clear();
    b.drawn = true;
    b.busy = true;
    last_ = i;
    ++drawn;
    // The viewport stretches the buffer to the logical size, so the buffer scale must be 1. Until
    // a preferred scale has come, the whole scale is used even with a viewport.
    if (viewport_ && scale120_) {
        wl_surface_set_buffer_scale(surface_, 1);
        wp_viewport_set_destination(viewport_, size_.x, size_.y);
    } else {
        wl_surface_set_buffer_scale(surface_, scale_);
    }
    wl_surface_attach(surface_, b.Buffer(), 0, 0);
    // This commits too: the damage from Paint, the scale, the buffer and the callback take effect
    // together.
    AskFrame();
    return true;
}

void WaylandOutput::AskFrame() {
    if (!surface_ || callback_) {
        return;
    }
    // The callback belongs to the next commit, so it is requested before it. Called with no buffer
    // attached, the commit leaves the picture as it is.
    callback_ = wl_surface_frame(surface_);
    wl_callback_add_listener(callback_, &kFrame, this);
    askedAt_ = WaylandClock::now();
    wl_surface_commit(surface_);
}

} // namespace pm::host
