/*
 * Requests are numbered by a counter under one mutex: a caller takes the next number, wakes the
 * other thread and sleeps until the served count reaches it, so one answer settles every request
 * made up to then.
 */
#include "platform/host/sdl_raise.h"

#include <SDL.h>

#include <mutex>

#include "platform/host/x11_raise.h"

namespace pm::host {

bool SdlRaise::Ask(std::chrono::milliseconds limit) {
    std::unique_lock lock(mutex_);
    if (closed_) {
        return false;
    }
    const std::uint64_t mine = ++asked_;
    wake_();
    cv_.wait_for(lock, limit, [&] { return closed_ || served_ >= mine; });
    return !closed_ && served_ >= mine && ok_;
}

void SdlRaise::Serve(SDL_Window* window, bool canRaise) {
    std::uint64_t asked;
    {
        std::lock_guard lock(mutex_);
        if (served_ == asked_) {
            return;
        }
        // The count is copied so that the window calls run without the mutex; a request made
        // meanwhile gets a higher number and stays for the next Serve.
        asked = asked_;
    }
    const Uint32 flags = window ? SDL_GetWindowFlags(window) : 0;
    const bool ok = window && canRaise && !(flags & SDL_WINDOW_HIDDEN);
    if (ok) {
        if (flags & SDL_WINDOW_MINIMIZED) {
            SDL_RestoreWindow(window);
        }
        SDL_RaiseWindow(window);
        AskToActivate(window);
    }
    {
        std::lock_guard lock(mutex_);
        served_ = asked;
        ok_ = ok;
    }
    cv_.notify_all();
}

void SdlRaise::Close() {
    {
        std::lock_guard lock(mutex_);
        closed_ = true;
    }
    cv_.notify_all();
}

} // namespace pm::host
