// The system input queue, as a host driver feeds it: pointer moves, button
// presses and releases, turns of the mouse wheel, keys, a new host size, the
// host window going full screen or back (`down` says which), and the request
// to close every program (the host window was closed). Coordinates are screen coordinates,
// origin bottom-left. Times are milliseconds on the host's clock; 0 means
// "now". The window system, not the host, decides what makes a double click.
#pragma once

#include <chrono>

#include "platform/base/pmdef.h"

namespace pm::win {

struct InputEvent {
    enum class Kind {
        Move,
        Button,
        Wheel,
        Key,
        HostSize,
        HostFullScreen,
        CloseAll
    } kind = Kind::Move;
    int x = 0;
    int y = 0;
    int button = 0;    // 1 left, 2 right, 3 middle
    bool down = false; // button or key; HostFullScreen: full screen now
    int notches = 0;   // Wheel, where the pointer is: + away from the user, - towards
    USHORT vkey = 0;   // VK_* or 0
    USHORT ch = 0;     // the character, or 0
    USHORT shift = 0;  // KC_SHIFT, KC_CTRL, KC_ALT as held with a key
    UCHAR scan = 0;
    int width = 0; // HostSize
    int height = 0;
    ULONG time = 0;
    unsigned tag = 0; // the driver's own mark, given back with a press nobody took
};

// Host side of the system input queue. All calls are thread-safe.
void PostInput(const InputEvent& event);

// Waits until some program (a thread other than the desktop's) has a queue,
// every queue is empty, no paint is pending, no input is waiting and every
// thread with a queue is waiting for messages; false on timeout. A script
// that starts with `idle` therefore waits for the program to be up.
bool WaitIdle(std::chrono::milliseconds timeout);

// The newest message box on the screen (the box's frame), or 0. Handles only
// grow, so a later box has a greater one.
HWND NewestMessageBox();

} // namespace pm::win
