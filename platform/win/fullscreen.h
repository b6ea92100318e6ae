// Full screen in the program window (programwindow.h). The host driver says
// when its window went full screen and back (InputEvent::HostFullScreen).
// Full screen, the program's frame puts its menu bar above the screen with
// the title bar, so that the client alone fills it, until the menu bar is
// called in:
//   - while menu mode runs on the bar (F10, a lone Alt, Alt with a mnemonic
//     letter), from its start, so the menu opens on the screen;
//   - when the pointer rests on the screen's top row for kMenuBarRest; it
//     stays in while the pointer is over it.
// When menu mode ends with the pointer off the bar, or the pointer leaves the
// bar, the bar goes back out. Leaving full screen gives the frame its normal
// cover again. A frame whose program placed it larger than its cover
// (Background Mode's placement) is left as it is.
//
// Esc with no menu open while the program's frame is active is the host's:
// it asks the host to leave full screen (HostAsk::LeaveFullScreen). In a
// menu or a dialog it keeps its meaning.
#pragma once

#include <chrono>

#include "platform/win/input.h"
#include "platform/win/internal.h"

namespace pm::win {

inline constexpr std::chrono::milliseconds kMenuBarRest{500};
// The program's menu bar's timer: the pointer rested on the top row, or
// left the bar.
inline constexpr ULONG TID_MENUBARCALL = 0xFFF1;

// The host's notice. Lock NOT held.
void SetHostFullScreen(System& sys, bool on);
// After the pointer moved to sys.pointer. Lock held.
void NotePointerForMenuBar(System& sys);
// Menu mode begins (held) or ends on bar. Lock NOT held.
void HoldMenuBarIn(HWND bar, bool held);
// The bar's TID_MENUBARCALL timer went off. Lock NOT held.
void MenuBarTimer(HWND bar);
// Before a key is routed: true when it is the host's (Esc leaving full
// screen) and goes to no window. Lock held.
bool FullScreenKey(System& sys, const InputEvent& e);

} // namespace pm::win
