// Inside the SDL driver: the state of SDL's thread, shared by sdl.cpp
// (start, stop, the loop and presenting) and sdl_events.cpp (host events into
// the input queue). Only this folder sees it.
#pragma once

#include <SDL.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/base/mutex.h"
#include "platform/host/battery.h"
#include "platform/host/sdl.h"
#include "platform/host/sdl_clipboard.h"
#include "platform/host/sdl_raise.h"
#include "platform/host/sdl_shm.h"
#include "platform/host/staging.h"
#include "platform/host/x11_rootclicks.h"
#include "platform/host/x11_wallpaper.h"

namespace pm::host {

using SdlClock = std::chrono::steady_clock;

constexpr int kMinScreen = 32; // the smallest screen a window resize may ask for

// What SDL says went wrong, after `what`.
std::string SdlError(const char* what);

class Sdl::Impl {
  public:
    Impl(Port port, const SdlOptions& options)
        : ops(port), script(ops), port_(port), options_(options) {}

    Operations ops;
    ScriptPlayer script;

    bool Start(std::string& error);
    void Stop();
    std::uint64_t Presents() const { return presents_.load(); }
    bool ReadBack(HostFrame& out, std::chrono::milliseconds timeout);

  private:
    // On SDL's thread.
    void Main();
    bool Open(std::string& error);
    bool OpenWallpaper(std::string& error);
    // The wallpaper's screen over `box`, and following the monitors as they
    // change (sdl_wallpaper.cpp).
    Point WallpaperScreen(const Monitor& box) const;
    // The watches a wallpaper window has, over `arena`: whether it can be
    // seen, clicks for the root window, the battery; `arena_` is its box.
    void WatchWallpaper(const Arena& arena);
    void FollowMonitors();
    bool OpenSurface(std::string& error);
    void Close();
    void Loop();
    void Handle(const SDL_Event& ev);
    void HandleWindow(const SDL_WindowEvent& ev);
    void HandleKey(const SDL_KeyboardEvent& ev, bool down);
    bool HandleModifier(SDL_Keycode sym, bool down);
    void ReleaseModifiers();
    void PostKey(USHORT vkey, USHORT ch, USHORT shift, UCHAR scan, bool down);
    void PostButton(const SDL_MouseButtonEvent& ev, bool down);
    // The present path (sdl_present.cpp): the window's surface or a
    // renderer, by SDL's video driver.
    bool OpenPresent(std::string& error);
    void ClosePresent();
    void Frame();
    void FrameSurface(bool forced);
    void FrameTexture(bool forced);
    void FrameShm(bool forced);
    Staging::Update TakeChanges();
    void Count(const Staging::Update& u, bool whole);
    bool ReadAsked();
    void Refresh();
    void FollowVisibility();
    void ReportPresents(SdlClock::time_point now);
    // Counts a present; with the statistics on, the first ones' times too.
    void NotePresent();
    static constexpr std::uint64_t kPresentsTimed = 30;
    void ScreenResized(Point size);
    // With the window surface locked: copies the staging rectangle r (scaled)
    // into it and adds the host rectangle to `updated`.
    void Blit(SDL_Surface* s, const Rect& r, std::vector<SDL_Rect>& updated);
    void Answer(HostFrame&& f, bool ok);
    void ToggleFullscreen();
    bool ProgramWindow() const { return options_.programWindow && !options_.wallpaper; }
    // The program window's: what the window shows (the frame, a box before
    // it), what the program asked of the window, its smallest size
    // (sdl_look.cpp).
    void ApplyStage(const HostLook& look);
    // As if the user had given the window that size (in screen pels).
    void TakeSize(Point size);
    // A window destroyed by somebody else closes the program
    // (sdl_x11window.cpp).
    // Before SDL starts, so that its own end passes errors to ours too.
    static void WatchXErrors();
    void WatchWindowLoss();
    void NoteSystemEvent(const SDL_SysWMmsg* msg);
    bool WindowLost() const;
    // False when SDL must not be asked to end: the window went under it.
    bool DestroyWindow();
    // Background Mode on the real desktop's wallpaper and back
    // (sdl_background.cpp).
    void OfferBackground();
    void MovePresentation();
    bool ToWallpaper(Point& screen, std::string& why);
    void ToWindow(Point& screen);
    void ShowOn(SDL_Window* window);
    void Expect(Point screen);
    void CloseBackground();
    // On Wayland: the layer-shell wallpaper of wayland.h shows the screen
    // while the window is hidden (sdl_background_wayland.cpp).
    bool ToLayer(Point& screen, std::string& why);
    void FromLayer(Point& screen);
    // The listeners of the screen's changes and of the clock's waiters.
    void WatchChanges();
    // The pointer's shape, the title and the icon the window system
    // published (sdl_look.cpp).
    void ApplyLook();
    void FreeLook();
    void QueryRefresh();
    // The largest size up to `size` whose window fits in the display's usable
    // area at our scale.
    Point FitDisplay(Point size) const;
    // Asks the window system for a smaller screen and waits for it.
    void AskScreen(Point size);
    Point ToScreen(int x, int y) const;
    // The scale (sdl_scale.cpp): a length of screen pels in window units and
    // back, and following the drawable's pels per window unit.
    int ToWindowUnits(int screen) const { return screen * scale_ / ratio_; }
    int FromWindowUnits(int window) const { return window * ratio_ / scale_; }
    void ChooseScale();
    bool FollowPixelRatio();

    // Whether the loop has anything to do at the next refresh.
    bool Busy() const;

    // Any thread.
    void Wake();
    // The listeners': wakes the loop only when it sleeps without a deadline,
    // so that at pace the refresh's own deadline is the one wake-up.
    void WakeIfSleeping();

    Port port_;
    const SdlOptions options_;
    std::thread thread_;

    std::atomic<bool> dirty_{true};
    std::atomic<bool> quit_{false};
    std::atomic<bool> forceFrame_{false};
    std::atomic<Uint32> wakeEvent_{0};
    std::atomic<std::uint64_t> presents_{0};
    std::atomic<bool> lookChanged_{true};  // raised by the look's listener
    std::atomic<bool> clockWanted_{false}; // a thread started to wait for the clock
    std::atomic<bool> sleeping_{false};    // the loop waits without a deadline
    std::atomic<bool> showFrame_{false};   // the frame ticked for at a show goes out when drawn

    // Guarded by mutex_: the start handshake and read-back requests.
    Mutex<LockRank::SdlHost> mutex_;
    // Held while a wake-up is pushed, and while SDL is marked as ended: a
    // thread that wakes the host as it ends must not push into an SDL that
    // SDL_Quit is taking apart.
    Mutex<LockRank::SdlWake> wakeMutex_;
    bool sdlEnded_ = false; // guarded by wakeMutex_
    CondVar cv_;
    bool openDone_ = false;
    bool openOk_ = false;
    std::string openError_;
    bool readAsked_ = false;
    bool readDone_ = false;
    bool readOk_ = false;
    HostFrame read_;

    // SDL's thread only.
    SDL_Window* window_ = nullptr;
    int desktopScale_ = 1; // desktop_scale.h: what the desktop asks, PM_SCALE unset
    int scale_ = 1;        // drawable pels per screen pel
    int ratio_ = 1;        // drawable pels per window unit: the output's scale on Wayland
    std::unique_ptr<ShmPresent> shm_;  // on Wayland
    SDL_Renderer* renderer_ = nullptr; // on Wayland without wl_shm, with a texture of the screen
    SDL_Texture* texture_ = nullptr;
    Point textureSize_;
    Point drawnSize_;
    SDL_Surface* surface_ = nullptr; // the window surface last drawn into
    Point surfaceSize_;
    std::vector<SDL_Rect> updated_;
    std::vector<std::uint32_t> rowScaled_;
    Staging staging_; // on X11 and with a renderer: the wl_shm buffers copy from the screen
    Point screen_;    // the screen's size, as the last copy of its pels found it
    std::shared_ptr<SdlClipboard> clipboard_; // installed while SDL runs
    SdlRaise raise_{[this] { Wake(); }};      // another start's requests
    bool needPresent_ = true;
    bool showRefresh_ = false; // the refresh due is the one at once when the window shows
    bool fullscreen_ = false;
    bool shown_ = true;      // neither hidden nor minimised by the host's window manager
    bool wasHidden_ = true;  // SDL_WINDOW_HIDDEN when visibility was last followed
    bool shownSaid_ = false; // shown_ has been told to the port
    bool lostSaid_ = false;  // the window was destroyed under us, and the program told
    bool ticked_ = false;    // the last refresh ticked the clock for a waiter
    int clockWatch_ = 0;
    std::unique_ptr<WallpaperWatch> watch_;  // the wallpaper's: covered, blanked
    std::unique_ptr<RootClicks> rootClicks_; // the wallpaper's: clicks we do not use
    std::unique_ptr<BatteryWatch> battery_;  // the wallpaper's, unless PM_BATTERY=run
    Monitor arena_;                          // the wallpaper's: where its window is
    std::unique_ptr<Driver> layer_;          // on Wayland, the wallpaper that shows the screen
    SDL_Window* hidden_ = nullptr;           // the host window while the screen is on the wallpaper
    SDL_Point hiddenAt_{};                   // and where it was
    bool hiddenPlaced_ = false;              // it was shown there
    std::atomic<bool> presentationAsked_{false};
    SdlClock::time_point nextRefresh_{};
    std::chrono::microseconds interval_{16667};
    Point asked_;                          // the screen size last asked for or adopted
    std::deque<Point> pending_;            // HostSize events posted, not yet seen
    Point madeFor_;                        // the screen the window was made for
    bool screenSeen_ = false;              // a frame has taken the screen's size
    bool modDown_[3][2] = {};              // shift, ctrl, alt; left and right
    HostLook lookShown_;                   // what ApplyLook last gave the window
    HostStage stage_ = HostStage::Waiting; // what the program window shows
    Point normal_;                         // its size in window units, outside a box
    unsigned askSeen_ = 0;                 // the program's asks carried out
    bool lookApplied_ = false;
    SDL_Cursor* cursors_[6] = {};       // by PointerShape, made when first shown
    SdlClock::time_point statsSince_{}; // PM_HOST_STATS: the last report
    std::uint64_t statsPresents_ = 0;
    std::uint64_t pelsChanged_ = 0; // since the last report
    std::uint64_t pelsUploaded_ = 0;
};

} // namespace pm::host
