// What the entry field, the list box and the scroll bar share: the pieces of
// their look that match the buttons and frames (sunken edges, the dotted
// focus frame, arrows), and where their notifications go.
#pragma once

#include <string>

#include "platform/win/controls/control.h"

namespace pm::win {

// A one-pel sunken edge just inside r: dark above and on the left, light
// below and on the right.
void DrawSunkenEdge(HPS hps, const RECTL& r);
// A dotted one-pel frame just inside r, as the buttons show the focus.
void DrawFocusDots(HPS hps, const RECTL& r);

enum class ArrowWay { Left, Right, Up, Down };
// A filled triangle pointing `way`, centred in r, in `color`.
void DrawArrow(HPS hps, const RECTL& r, ArrowWay way, LONG color);

// Where a control's notifications go: its owner, or without one its parent,
// but never the desktop or the object window (0 then).
HWND NotifyTarget(HWND hwnd);

// The window text. Lock NOT held.
std::string WindowText(HWND hwnd);

// Timer ids of the controls' own timers (auto-repeat, scrolling while
// dragging), on the control's window. Ours, above any id a program uses for
// its own windows' timers.
inline constexpr ULONG TID_CONTROLREPEAT = 0xFFF0;
// Auto-repeat of a held scroll arrow or trough: the first repeat after this
// many milliseconds, then one every TIMER_REPEAT_MS.
inline constexpr ULONG TIMER_REPEATDELAY_MS = 320;
inline constexpr ULONG TIMER_REPEAT_MS = 2 * TIMER_TICK_MS;

} // namespace pm::win
