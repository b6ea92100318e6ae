// Bringing the host window to the front when another process asks for it:
// a second start of the program finds the first and asks it, through the
// per-user registry, to raise and activate its window instead of starting.
// The host driver says how it raises (SetHostRaiser, through the port); the
// registry's listener asks (RaiseHostWindow). A driver that cannot (none,
// headless, a wallpaper below every window) installs nothing or refuses.
//
// Lock rules: a mutex of its own is held across the raiser's call, so once
// SetHostRaiser returns the old raiser is not running and will not run. The
// raiser is called with nothing else of ours held and may take the driver's
// own mutexes; it must take nothing of the window system.
#pragma once

#include <chrono>
#include <functional>

namespace pm::win {

// Raises and activates the host window within `limit`; true when it did.
using HostRaiser = std::function<bool(std::chrono::milliseconds limit)>;

// Installs the driver's raiser; an empty one removes it.
void SetHostRaiser(HostRaiser raiser);
// Asks the installed raiser; false when there is none or it could not.
bool RaiseHostWindow(std::chrono::milliseconds limit);

} // namespace pm::win
