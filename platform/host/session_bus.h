// The desktop's message bus as the libraries under the SDL host reach it.
//
// SDL asks the session bus for input methods and the screen saver's
// inhibition. Where no session bus is named (no DBUS_SESSION_BUS_ADDRESS,
// no bus socket in XDG_RUNTIME_DIR: a bare X server, a test's Xvfb),
// libdbus would start one for the display by forking its launcher from
// our process, which by then runs several threads. A child forked from a
// threaded process may hang before it runs the launcher (a lock another
// thread held at the fork), and SDL_Init then waits on it for ever, deaf
// to SIGTERM. A desktop session always names its bus, so nothing is lost:
// without one the process says so to libdbus ("disabled:", an address it
// refuses at once) and never forks.
#pragma once

namespace pm::host {

// Run before the process starts any thread: it may set the variable.
void KeepToTheSessionBus();

} // namespace pm::host
