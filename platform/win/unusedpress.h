// Presses that no window took. A press goes to the window that hit testing
// picks; when every window under the pointer lets it through (HT_TRANSPARENT,
// as the Background Mode frame does for a plain click) or none is there, and
// nothing holds the capture, it lands on the desktop window itself, which
// does nothing with it. That is a press the program did not use: a driver
// that shows the screen as the real desktop's wallpaper passes it on to the
// real desktop (the window manager's root menu), and learns of it here.
//
// The listener is called on the thread that routed the press, with a mutex
// of its own held and nothing of the window system: like the screen's dirty
// listener it may only note the press (its tag says which) and wake its
// driver. Once SetUnusedPressListener returns, the old listener is not
// running and will not run.
#pragma once

#include <functional>

#include "platform/win/input.h"

namespace pm::win {

void SetUnusedPressListener(std::function<void(const InputEvent& press)> listener);
// Inside the window manager, lock NOT held.
void NotifyUnusedPress(const InputEvent& press);

} // namespace pm::win
