// Keys as a host types them: the key names of scripts and of the test API,
// and the characters of a US keyboard layout. Shared by every driver, so a
// key typed in the SDL window and the same key named in a script arrive as
// the same WM_CHAR.
//
// What a key carries (our choice, fixed):
//   letters, digits, punctuation   vkey 0 and the character, Shift applied as
//                                  on a US layout; with Ctrl or Alt still the
//                                  character (Ctrl+R 'r', Ctrl+Shift+R 'R')
//   space      VK_SPACE      ' '      enter      VK_NEWLINE    '\r'
//   kpenter    VK_ENTER      '\r'     tab        VK_TAB        '\t'
//   shift+tab  VK_BACKTAB    0        backspace  VK_BACKSPACE  8
//   esc        VK_ESC        0
//   delete, insert, home, end, pageup, pagedown, up, down, left, right,
//   f1 .. f12 (VK_F1 + n - 1): their VK_*, character 0

#pragma once

#include <string>
#include <string_view>

#include "platform/base/pmdef.h"

namespace pm::host {

struct KeyStroke {
    USHORT vkey = 0;
    USHORT ch = 0;
    USHORT shift = 0; // KC_SHIFT | KC_CTRL | KC_ALT held with the key
    friend bool operator==(const KeyStroke&, const KeyStroke&) = default;
};

// Parses "[ctrl+][shift+][alt+]NAME" (case-insensitive; the modifiers in any
// order, each at most once). NAME is a letter, a digit or one of the names
// above. False, with the problem in `error`, for anything else.
bool ParseKey(std::string_view keyName, KeyStroke& out, std::string& error);

// The key that types the printable ASCII character c (or '\n', '\r', '\t')
// on a US layout: KC_SHIFT set in `shift` when Shift is needed. False for
// characters no key types.
bool KeyForChar(char c, KeyStroke& out);

// The same key with Shift held: KC_SHIFT added, the character shifted as on
// a US layout, Tab turned into Backtab.
KeyStroke Shifted(KeyStroke key);

// The character of a US-layout key with Shift held: 'a' -> 'A', '1' -> '!',
// '/' -> '?'. Other characters are returned unchanged.
char ShiftedChar(char c);

} // namespace pm::host
