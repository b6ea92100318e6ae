// Another start's request to bring the SDL host window to the front, handed
// from the registry's thread to SDL's: the asker waits, bounded, for SDL's
// thread to raise and activate the window the next time it looks.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>

#include "platform/base/mutex.h"

struct SDL_Window;

namespace pm::host {

class SdlRaise {
  public:
    // `wake` wakes SDL's thread; it is called with the request's mutex held
    // and must only push an event.
    explicit SdlRaise(std::function<void()> wake) : wake_(std::move(wake)) {}

    // Any thread: asks and waits for the answer, at most `limit`; false when
    // the window was not raised by then, or is gone.
    bool Ask(std::chrono::milliseconds limit);
    // SDL's thread: carries out the requests that wait. A window that is
    // hidden, or below every window (`canRaise` false: the wallpaper), is
    // not raised and the requests are refused.
    void Serve(SDL_Window* window, bool canRaise);
    // SDL's thread, as the window goes: every request is refused from now on.
    void Close();

  private:
    Mutex<LockRank::SdlHost> mutex_;
    CondVar cv_;
    std::function<void()> wake_;
    std::uint64_t asked_ = 0;  // requests made
    std::uint64_t served_ = 0; // requests answered, with ok_
    bool ok_ = false;
    bool closed_ = false;
};

} // namespace pm::host
