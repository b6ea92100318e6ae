// Where the host shows the screen: in its window, or as the real desktop's
// wallpaper (SV_HOSTWALLPAPER, which Background Mode sets). The window
// system asks and waits; a host driver that can move the screen watches for
// the question, carries it out on its own thread and answers with the
// screen size it now shows (in screen pels), or with a refusal. Only one
// question is open at a time; a host that stops answers every open one with
// a refusal.
//
// Lock rules: the question and its answer live under a leaf mutex of their
// own. The listener runs with it held, on the asking thread: like the look's
// listener it may only wake the host. The asking side waits without any
// other lock held, so the host may take the window-system lock meanwhile.
#pragma once

#include <chrono>
#include <functional>
#include <string>

#include "platform/base/geometry.h"

namespace pm::win {

enum class Presentation { Window, Wallpaper };

struct PresentationAnswer {
    bool granted = false;
    Point screen; // granted: the screen's new size
};

// The window system's side: asks for `want` and waits up to `timeout` for
// the answer. A refusal without a host to ask, or with no answer in time.
PresentationAnswer AskPresentation(Presentation want, std::chrono::milliseconds timeout);

// The host's side. `asked` is called when a question comes (null: this host
// offers no move any more, and the open question is refused).
void WatchPresentation(std::function<void()> asked);
// The open question, if any: its number (0 for none) and what it wants.
struct PresentationQuestion {
    unsigned number = 0;
    Presentation want = Presentation::Window;
};
PresentationQuestion OpenPresentationQuestion();
// False when the question was given up on meanwhile: the host then puts
// the screen back where it was.
bool AnswerPresentation(unsigned number, const PresentationAnswer& answer);

class System;
// WinSetSysValue's SV_HOSTWALLPAPER: asks the host and, once it answers,
// gives the screen the size it now shows. Lock NOT held.
bool SetHostWallpaper(System& sys, bool on);

} // namespace pm::win
