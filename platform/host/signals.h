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
//
// The handlers go in before anything else of the start-up, so that no
// signal finds the process with its default meaning. Until the host runs
// there is no window to close: a signal then only says that an end was
// asked (base/endasked.h), so that the start-up lock's wait gives up, and
// the closing happens once the host is ready (Ready).
#pragma once

#include <memory>

namespace pm::host {

class SignalWatch {
  public:
    virtual ~SignalWatch() = default;
    // The host runs: a signal from here on closes every frame (or ends a
    // module at once), and one that came before does so now.
    virtual void Ready(bool fEndAtOnce) = 0;
};

// Installs the handlers and starts the thread; the returned object puts the
// previous handlers back and ends the thread when it is destroyed. Null, with
// the handlers untouched, when the pipe or the thread cannot be made (the
// signals then keep their default meaning). One watch at a time.
std::unique_ptr<SignalWatch> WatchSignals();

} // namespace pm::host
