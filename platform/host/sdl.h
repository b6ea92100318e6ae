// The SDL driver: one host window showing the screen, its mouse and keyboard
// feeding the system input queue.
//
// SDL lives on a thread of its own. It pumps host events into the input
// queue and keeps the pace of the display: once per refresh (the display's
// rate, 60 Hz when SDL cannot tell) it presents the changed part of the
// screen, if any, and ticks the display clock (pm::kernel::DisplayTick),
// each deadline stepped from the one before. While the host's window manager
// hides or minimises the window there are neither presents nor ticks, and
// the thread sleeps until an event comes. Drawing threads never wait for it:
// the screen's dirty listener only raises a flag and wakes the thread, which
// takes the window-system lock just to copy the changed pels out
// (staging.h), then presents those rectangles alone (sdl_present.cpp): under
// X11 through the window's own surface, under Wayland through a renderer.
//
// The scale is PM_SCALE, or unset the desktop's (desktop_scale.h): each
// screen pel is scale x scale pels of the window's drawable. Under Wayland
// the drawable has the output's scale of pels per window unit
// (SDL_WINDOW_ALLOW_HIGHDPI), so at scale 2 a screen pel is one window unit.
//
// What the host window does:
//   - mouse positions are turned into screen pels and to the screen's
//     bottom-left origin; buttons 1 left, 2 right, 3 middle; presses and
//     releases are passed raw (the window system decides double clicks);
//   - the mouse wheel's notches are passed on where the pointer is;
//   - keys as sdl_keys.h maps them; Shift, Ctrl and Alt are sent as VK_SHIFT,
//     VK_CTRL, VK_ALT key events of their own and as flags on other keys;
//   - F11 toggles full screen and is not delivered; the window system hears
//     of each change (InputEvent::HostFullScreen), and its ask to leave
//     (HostAsk::LeaveFullScreen, Esc in the program window) is carried out;
//   - the window never starts larger than the display's usable area: a
//     screen that does not fit at the scale is made smaller to fit, with a
//     one-line note on standard error;
//   - resizing the window resizes the screen (its drawable / scale); a screen
//     resized from elsewhere (a script's hostsize) resizes the window;
//   - closing the window sends every frame WM_CLOSE;
//   - the window's title, icon and pointer are what the window system
//     publishes (platform/win/hostlook.h): the active program's title and
//     icon, the sizing arrows over a frame's sizing border.
//   - the window system's clipboard is the system's (sdl_clipboard.h).
//   - in the program window, Background Mode moves the screen onto a
//     wallpaper window as below and
//     hides the host window, which comes back where it was when the mode
//     ends (sdl_background.cpp); natively on Wayland the screen goes onto
//     the background layer (sdl_background_wayland.cpp). Without a window
//     manager, or without layer-shell, it stays in the window with one line
//     on standard error.
//   - with PM_HOST_STATS=1, once a second a line "pmzelk: N presents/s, C pels changed and U
//   uploaded a present" on
//     standard error, for measuring the present path.
//
// As a wallpaper (PM_HOST=wallpaper, hostmode.h) the window is the real
// desktop's background instead: a borderless X11 window of the desktop type
// over its arena (hostmode.h: the bounding box of every monitor, or the one
// `monitor` names; parts of the box on no monitor are drawn but not seen), on
// every workspace, below every other window, out of the task bar and the
// pager (x11_wallpaper.h). The screen takes the arena's size (divided by the
// scale) and follows it when monitors come, go or move; F11 does nothing.
// Besides hiding and minimising, a window fully covered by others, a monitor
// blanked by DPMS, a full-screen window on every monitor of the arena, and
// running on battery (battery.h) unless PM_BATTERY=run stop the presents and
// ticks too; the thread then looks again once a second.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/host/host.h"
#include "platform/host/hostmode.h"
#include "platform/host/operations.h"
#include "platform/host/script.h"

namespace pm::host {

struct SdlOptions {
    int scale = 0;              // PM_SCALE: host pels per screen pel, 1..8; 0 the desktop's
    bool fullscreen = false;    // PM_FULLSCREEN=1
    bool stats = false;         // PM_HOST_STATS=1: presents per second on standard error
    bool wallpaper = false;     // PM_HOST=wallpaper
    MonitorChoice monitor{};    // PM_MONITOR, for the wallpaper
    bool pauseOnBattery = true; // the wallpaper's frames pause on battery (battery.h)
    // The program window (PM_DESKTOP unset, platform/win/programwindow.h):
    // the window shows once the program's frame or a message box before it
    // does, sized to that box; the program's minimise, maximise and restore
    // are the window's; full screen, Esc with no menu open leaves it.
    bool programWindow = false;
};

// Reads PM_SCALE, PM_FULLSCREEN, PM_HOST_STATS and PM_DESKTOP; false, with a one-line message, for
// a value that is neither unset nor valid.
bool SdlOptionsFromEnvironment(SdlOptions& out, std::string& error);

// What the window showed at its last present, read back from its surface:
// top-down rows of host pels (0x00RRGGBB), for tests of the present path.
struct HostFrame {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pels;
    std::uint32_t At(int x, int y) const {
        return pels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                    static_cast<std::size_t>(x)];
    }
};

class Sdl final : public Driver {
  public:
    ~Sdl() override;

    // The script player and operations, as the headless driver has them.
    Operations& Ops();
    bool PlayScript(const std::string& path);
    ScriptPlayer* Script() override;

    // Stops the script, closes the window and ends SDL's thread.
    void Stop() override;

    // How many frames have been presented so far.
    std::uint64_t PresentCount() const;
    // Presents a frame now and reads it back; false on timeout or when the
    // renderer cannot read its pels.
    bool ReadBack(HostFrame& out, std::chrono::milliseconds timeout);

    class Impl;

  private:
    friend std::unique_ptr<Sdl> StartSdl(Port, const SdlOptions&, std::string&);
    explicit Sdl(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

// Opens the window on SDL's own thread; null, with a one-line message in
// `error`, when SDL cannot start (no display it can reach, for instance).
std::unique_ptr<Sdl> StartSdl(Port port, const SdlOptions& options, std::string& error);

} // namespace pm::host
