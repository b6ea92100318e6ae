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

#include "platform/host/sdl.h"
#include "platform/host/sdl_clipboard.h"
#include "platform/host/staging.h"

namespace pm::host {

using SdlClock = std::chrono::steady_clock;

class Sdl::Impl {
  public:
    Impl(win::Screen& screen, const SdlOptions& options)
        : ops(screen), script(ops), screen_(screen), options_(options) {}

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
    void Close();
    void Loop();
    void Handle(const SDL_Event& ev);
    void HandleWindow(const SDL_WindowEvent& ev);
    void HandleKey(const SDL_KeyboardEvent& ev, bool down);
    bool HandleModifier(SDL_Keycode sym, bool down);
    void ReleaseModifiers();
    void PostKey(USHORT vkey, USHORT ch, USHORT shift, UCHAR scan, bool down);
    void PostButton(const SDL_MouseButtonEvent& ev, bool down);
    void Frame();
    void Refresh();
    void FollowVisibility();
    void ScreenResized();
    bool ReadIfAsked(HostFrame& f, bool& ok);
    void Answer(HostFrame&& f, bool ok);
    void ToggleFullscreen();
    void QueryRefresh();
    // The largest size up to `size` whose window fits in the display's usable
    // area at our scale.
    Point FitDisplay(Point size) const;
    // Asks the window system for a smaller screen and waits for it.
    void ShrinkScreen(Point size);
    Point ToScreen(int x, int y) const;

    // Any thread.
    void Wake();

    win::Screen& screen_;
    const SdlOptions options_;
    std::thread thread_;

    std::atomic<bool> dirty_{true};
    std::atomic<bool> quit_{false};
    std::atomic<bool> forceFrame_{false};
    std::atomic<Uint32> wakeEvent_{0};
    std::atomic<std::uint64_t> presents_{0};

    // Guarded by mutex_: the start handshake and read-back requests.
    std::mutex mutex_;
    std::condition_variable cv_;
    bool openDone_ = false;
    bool openOk_ = false;
    std::string openError_;
    bool readAsked_ = false;
    bool readDone_ = false;
    bool readOk_ = false;
    HostFrame read_;

    // SDL's thread only.
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    Staging staging_;
    std::shared_ptr<SdlClipboard> clipboard_; // installed while SDL runs
    bool needPresent_ = true;
    bool fullscreen_ = false;
    bool shown_ = true; // neither hidden nor minimised by the host's window manager
    SdlClock::time_point nextRefresh_{};
    std::chrono::microseconds interval_{16667};
    Point asked_;               // the screen size last asked for or adopted
    std::deque<Point> pending_; // HostSize events posted, not yet seen
    bool modDown_[3][2] = {};   // shift, ctrl, alt; left and right
};

} // namespace pm::host
