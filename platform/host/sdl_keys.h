// How a key pressed in the SDL window becomes one of our keys (keys.h).
// Free of SDL types so that the table can be tested on its own: `keycode`
// is SDL's key code (for the printable keys, the key's character as the
// host's layout has it; Shift is then applied as on a US layout).
#pragma once

#include <cstdint>

#include "platform/host/keys.h"

namespace pm::host {

struct HostModifiers {
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
    bool caps = false; // Caps Lock turns letters upper case (Shift back)
    bool num = false;  // Num Lock: keypad digits type digits, else move
};

// False for keys we do not deliver (the modifier keys themselves, which the
// driver sends as VK_SHIFT / VK_CTRL / VK_ALT, and keys we have no name for).
bool TranslateSdlKey(std::int32_t keycode, const HostModifiers& mods, KeyStroke& out);

} // namespace pm::host
