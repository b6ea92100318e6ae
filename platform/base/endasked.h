// The user asked the process to end (a signal) before the program could be
// told through its windows. Waits that the start-up makes before the program
// has a window, the start-up lock's above all, look at it and give up, so a
// signal never waits out their limit. Set once, never cleared.
#pragma once

namespace pm {

void AskEnd();
bool EndAsked();

} // namespace pm
