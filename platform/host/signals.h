// SIGINT, SIGTERM and SIGHUP end the program the way closing its host window
// does: every frame gets WM_CLOSE, so the program ends through its normal
// path, with its normal exit status and last words. A second signal ends the
// process at once, by the signal's default action, for a program that does
// not answer.
//
// The handler only counts the signal and writes its number into a pipe; a
// thread of ours ("signals") reads the pipe and does the closing, so nothing
// but async-signal-safe work happens inside the handler.
//
// A screen saver's module ends at once instead, with status 0: the screen
// saver stops it with SIGTERM when the user comes back and wants the screen
// at that moment, and a module has nothing to save.
#pragma once

#include <memory>

namespace pm::host {

class SignalWatch {
  public:
    virtual ~SignalWatch() = default;
};

// Installs the handlers and starts the thread; the returned object puts the
// previous handlers back and ends the thread when it is destroyed. Null, with
// the handlers untouched, when the pipe or the thread cannot be made (the
// signals then keep their default meaning). One watch at a time.
std::unique_ptr<SignalWatch> WatchSignals(bool fEndAtOnce = false);

} // namespace pm::host
