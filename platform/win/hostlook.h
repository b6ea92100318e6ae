// What the host window shows of the window system besides the screen's pels:
// the pointer's shape, the title of the active program and its icon. The
// window system publishes them as they change; a host driver takes them when
// its listener tells it to. With screen.h and input.h this is all a host
// driver sees of the window system: it knows no windows.
//
// Lock rules: the values live under a mutex of their own, a leaf lock. It is
// held only while a value is stored or copied, never while anything else is
// taken, so the window system publishes with or without the window-system
// lock held and the host reads without it. The listener runs with that mutex
// held, on whichever thread published: like the screen's dirty listener it
// may only wake the host (set a flag, push an event); it must neither
// publish, read, nor take the window-system lock.
//
// The values are process-wide and outlive a window system; StartSystem puts
// them back to their start.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace pm::win {

enum class PointerShape {
    Arrow,    // the normal arrow, everywhere but the sizing border
    SizeWE,   // over a left or right sizing border: sizes across
    SizeNS,   // over a top or bottom sizing border: sizes up and down
    SizeNWSE, // over the top-left or bottom-right corner
    SizeNESW, // over the top-right or bottom-left corner
    Move,     // a frame moved by the keyboard, or waiting for the edge to size
};

// An icon as the host shows it: rows from the top, 0xAARRGGBB pels whose
// alpha is 0 (transparent) or 255.
struct HostIcon {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> argb;
};

// In the program window (programwindow.h), what the host window has to show:
// nothing yet, the program's frame, or a message box that came before it.
enum class HostStage { Waiting, Program, Box };

// What the program asked of its frame that the host window does instead.
enum class HostAsk { None, Minimize, Maximize, Restore, LeaveFullScreen };

struct HostLook {
    PointerShape pointer = PointerShape::Arrow;
    std::string title;                    // UTF-8; empty until a frame was active
    std::shared_ptr<const HostIcon> icon; // null until a frame with an icon existed
    HostStage stage = HostStage::Waiting;
    int boxWidth = 0; // Box: the screen the box fills, in screen pels
    int boxHeight = 0;
    // The smallest screen the program's dialogs fit on; 0: any. The host
    // lowers it to the screen asked for and to the monitor.
    int minWidth = 0;
    int minHeight = 0;
    HostAsk ask = HostAsk::None;
    unsigned asked = 0; // counts the asks, so the same one twice is seen
};

// The window system's side. A value equal to the one published before
// changes nothing and calls no listener.
void PublishPointer(PointerShape shape);
void PublishTitle(const std::string& utf8);
void PublishIcon(std::shared_ptr<const HostIcon> icon);
void PublishStage(HostStage stage, int boxWidth, int boxHeight);
void PublishMinimum(int width, int height);
void PublishAsk(HostAsk ask);

// The host's side: a copy of what is published now, and the listener called
// after each change (null removes it; once this returns, the old listener
// is not running and will not run again).
HostLook CurrentLook();
void SetLookListener(std::function<void()> listener);

// Everything back to the start; the listener stays.
void ResetLook();

} // namespace pm::win
