// What every driver that talks to an X server does when the server goes
// away (it ended, or the connection was killed): Xlib would call exit() on
// the thread that noticed, the host's own, while the platform's exit handler
// waits to join that very thread. The handler set here says so in one line
// and ends the process at once with status 1, saving nothing: with no
// display there is nothing left to show, and the profile keeps what the
// last orderly save wrote.
#pragma once

namespace pm::host {

// Sets the handler for the process (Xlib keeps one). Idempotent.
void EndWhenXDisplayGoes();

} // namespace pm::host
