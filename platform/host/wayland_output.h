// One output of the Wayland wallpaper: what the compositor says of it (its
// name and logical place, from xdg-output where offered, and its scale), and
// the background-layer surface that shows its rectangle of the screen.
//
// The surface is anchored to the four edges with no size of its own, so the
// compositor makes it the output's size, and with exclusive zone -1, so
// panels do not push it aside. Its pels go in two wl_shm buffers at the
// output's scale (or the fractional scale the compositor prefers, through a
// viewport); a frame is drawn into whichever buffer the compositor has
// released, repainting what changed since that buffer was last shown, and
// damages only that.
//
// Keyboard focus comes on demand (layer-shell 4): as the compositor gives it
// to other surfaces, most often on a click.
//
// A frame is drawn only once the compositor's last frame callback came: an
// output that nobody sees never calls back, and then costs nothing more.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/base/geometry.h"
#include "platform/host/staging.h"
#include "platform/host/wayland_shm.h"

struct wl_callback;
struct wl_compositor;
struct wl_output;
struct wl_shm;
struct wl_surface;
struct wp_fractional_scale_manager_v1;
struct wp_fractional_scale_v1;
struct wp_viewport;
struct wp_viewporter;
struct zwlr_layer_shell_v1;
struct zwlr_layer_surface_v1;
struct zxdg_output_manager_v1;
struct zxdg_output_v1;

namespace pm::host {

using WaylandClock = std::chrono::steady_clock;

class WaylandOutput;

// What the outputs tell the driver, on the Wayland thread.
class OutputEvents {
  public:
    virtual void OutputChanged(WaylandOutput& o) = 0; // its name, place or scale
    virtual void FrameDone(WaylandOutput& o) = 0;
    virtual void SurfaceReady(WaylandOutput& o) = 0; // configured, or closed

  protected:
    ~OutputEvents() = default;
};

// The globals a surface is made with; the optional ones may be null.
struct WaylandGlobals {
    wl_compositor* compositor = nullptr;
    wl_shm* shm = nullptr;
    zwlr_layer_shell_v1* layerShell = nullptr;
    std::uint32_t layerShellVersion = 0;
    zxdg_output_manager_v1* xdgOutputs = nullptr;
    wp_viewporter* viewporter = nullptr;
    wp_fractional_scale_manager_v1* fractional = nullptr;
};

class WaylandOutput {
  public:
    WaylandOutput(std::uint32_t id, wl_output* output, const WaylandGlobals& g,
                  OutputEvents& events);
    ~WaylandOutput();
    WaylandOutput(const WaylandOutput&) = delete;
    WaylandOutput& operator=(const WaylandOutput&) = delete;

    std::uint32_t Id() const { return id_; }
    const std::string& Name() const { return name_; }
    // Known once the compositor has described the output.
    bool Described() const { return described_; }
    Rect Logical() const;

    // ---- the surface ---------------------------------------------------------

    // Makes the background surface (once; again after a `closed`).
    void Show();
    void Hide();
    bool Showing() const { return surface_ != nullptr; }
    bool Shows(const wl_surface* s) const { return s && s == surface_; }
    bool Configured() const { return configured_; }
    bool Closed() const { return closed_; }

    // Where the output's rectangle begins on the screen (top-down).
    void Place(Point origin);
    Point Origin() const { return origin_; }
    // The screen pels in `r` (top-down, screen coordinates) changed.
    void Damage(const Rect& r);
    void DamageAll();
    bool NeedsFrame() const;
    // A frame callback is on its way.
    bool Waiting() const { return callback_ != nullptr; }
    WaylandClock::time_point AskedAt() const { return askedAt_; }
    // Draws what changed from `screen` and commits it, with a frame callback;
    // false when no buffer is free (the next release or callback brings the
    // next try).
    bool Draw(const Staging& screen, wl_shm* shm);
    // Commits nothing new, only asks for a frame callback.
    void AskFrame();

    std::uint64_t frames = 0; // frame callbacks come, for the statistics
    std::uint64_t drawn = 0;  // commits with a buffer, for the statistics

    // For the listeners.
    void OnGeometry(int x, int y);
    void OnMode(int w, int h, bool current);
    void OnScale(int scale);
    void OnDone();
    void OnName(const char* name);
    void OnLogicalPosition(int x, int y);
    void OnLogicalSize(int w, int h);
    void OnXdgDone();
    void OnConfigure(std::uint32_t serial, int w, int h);
    void OnClosed();
    void OnPreferredScale(std::uint32_t scale120);
    void OnFrame();

  private:
    void Destroy();
    Point BufferSize() const;
    void Paint(ShmBuffer& b, const Rect& local);

    const std::uint32_t id_;
    wl_output* output_;
    const WaylandGlobals& g_;
    OutputEvents& events_;
    zxdg_output_v1* xdg_ = nullptr;

    std::string name_;
    bool described_ = false;
    bool haveLogical_ = false; // from xdg-output
    Point geometry_{};         // wl_output's place, without xdg-output
    Point mode_{};
    int scale_ = 1;
    Rect logical_{};

    wl_surface* surface_ = nullptr;
    zwlr_layer_surface_v1* layer_ = nullptr;
    wp_viewport* viewport_ = nullptr;
    wp_fractional_scale_v1* fraction_ = nullptr;
    wl_callback* callback_ = nullptr;
    bool configured_ = false;
    bool closed_ = false;
    Point size_{};               // the surface's, in logical pels
    std::uint32_t scale120_ = 0; // the preferred fractional scale, 0 unless told
    Point origin_{};
    const Staging* screen_ = nullptr; // while drawing

    ShmBuffer buffers_[2];
    int last_ = 1;                // the buffer last committed
    std::vector<Rect> damage_[2]; // local logical pels, since each buffer was shown
    WaylandClock::time_point askedAt_{};
};

} // namespace pm::host
