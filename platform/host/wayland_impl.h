// Inside the Wayland wallpaper driver: the connection, its globals, the
// outputs and the thread that serves them, shared by wayland_driver.cpp (the
// start, the loop, the outputs and the clock) and wayland_input.cpp (the
// seat). Only this folder sees it.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/host/battery.h"
#include "platform/host/operations.h"
#include "platform/host/script.h"
#include "platform/host/staging.h"
#include "platform/host/wayland.h"
#include "platform/host/wayland_output.h"

struct wl_display;
struct wl_keyboard;
struct wl_pointer;
struct wl_registry;
struct wl_seat;
struct wl_surface;

namespace pm::host {

class WaylandWallpaper final : public Driver, public OutputEvents {
  public:
    WaylandWallpaper(Port port, const WaylandOptions& options);
    ~WaylandWallpaper() override;

    bool Start(std::string& error);
    void Stop() override;
    // The screen's size when it started.
    Point FirstScreen() const { return first_; }
    ScriptPlayer* Script() override { return &script_; }

    // For the listeners.
    void OnGlobal(std::uint32_t id, const char* interface, std::uint32_t version);
    void OnGlobalRemove(std::uint32_t id);
    void OnSeatCapabilities(std::uint32_t caps);
    void OnPointerEnter(wl_surface* surface, double x, double y);
    void OnPointerLeave();
    void OnPointerMotion(double x, double y);
    void OnPointerButton(std::uint32_t button, bool down);
    void OnPointerAxis(std::uint32_t axis, double value);
    void OnKey(std::uint32_t key, bool down);
    void OnModifiers(std::uint32_t depressed, std::uint32_t latched, std::uint32_t locked);
    void OnKeyboardLeave();

  private:
    // OutputEvents.
    void OutputChanged(WaylandOutput& o) override;
    void FrameDone(WaylandOutput& o) override;
    void SurfaceReady(WaylandOutput& o) override;

    bool Connect(std::string& error);
    void AddOutput(std::uint32_t id, std::uint32_t version);
    std::vector<WaylandOutput*> InPlaceOrder() const;
    // The outputs PM_MONITOR asks for and the screen they make; false, with
    // the line that lists the outputs there are, when it names none.
    bool Choose(std::vector<WaylandOutput*>& shown, Rect& box, std::string& error) const;
    // Shows the outputs chosen, hides the others, and places them.
    void Arrange();
    void AskScreen(Point size, bool wait);
    void Loop();
    // Takes the screen's changes, ticks the clock, draws and asks for frames.
    void Work();
    void FollowShown(WaylandClock::time_point now);
    int Timeout(WaylandClock::time_point now) const;
    void Report(WaylandClock::time_point now);
    void Wake();
    void Close();
    void BindSeat();
    void PostMove();
    void PostKey(USHORT vkey, USHORT ch, USHORT shift, bool down);
    void ReleaseModifiers();

    Operations ops_;
    ScriptPlayer script_;
    Port port_;
    const WaylandOptions options_;
    std::thread thread_;
    int wakeFd_ = -1;

    std::atomic<bool> quit_{false};
    std::atomic<bool> dirty_{true};
    std::atomic<bool> clockWanted_{false};
    std::atomic<bool> wakeable_{true}; // the loop sleeps with an output free to draw
    int clockWatch_ = 0;
    bool watching_ = false;

    // The Wayland thread's (the starting thread's until it runs).
    wl_display* display_ = nullptr;
    wl_registry* registry_ = nullptr;
    WaylandGlobals g_;
    wl_seat* seat_ = nullptr;
    wl_pointer* pointer_ = nullptr;
    wl_keyboard* keyboard_ = nullptr;
    bool started_ = false; // the first round of globals is in
    std::vector<std::pair<std::uint32_t, std::uint32_t>> earlyOutputs_; // id, version
    std::vector<std::unique_ptr<WaylandOutput>> outputs_;
    Staging staging_;
    std::unique_ptr<BatteryWatch> battery_; // while frames pause on battery
    bool paused_ = false;                   // on battery now
    bool pausedSaid_ = false;               // paused_ as last told to the port
    Point asked_{};
    Point first_{};
    bool shown_ = true;
    bool tickDue_ = false; // the clock's output called back
    bool ticked_ = false;  // the last callback ticked for a waiter
    std::uint32_t clockOutput_ = 0;
    WaylandClock::time_point clockAt_{};
    WaylandOutput* pointerOn_ = nullptr;
    double pointerX_ = 0; // on pointerOn_, in its logical pels
    double pointerY_ = 0;
    double wheel_ = 0;
    bool mods_[3] = {}; // shift, ctrl, alt
    WaylandClock::time_point statsSince_{};
    std::uint64_t statsFrames_ = 0;
    std::uint64_t frames_ = 0; // callbacks from every output
};

} // namespace pm::host
