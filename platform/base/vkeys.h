// The keys as the window system names them: the shift flags of a WM_CHAR
// and the virtual-key codes. In base, below every layer, because the host
// drivers turn their keyboards' keys into these without knowing the window
// system itself.
#pragma once

#include "platform/base/pmdef.h"

// Key flags: low word of WM_CHAR's mp1 (then the repeat count and the scan
// code bytes); mp2 = MPFROM2SHORT(character, virtual key).
inline constexpr USHORT KC_KEYUP = 0x0001;
inline constexpr USHORT KC_CHAR = 0x0002;
inline constexpr USHORT KC_VIRTUALKEY = 0x0004;
inline constexpr USHORT KC_SCANCODE = 0x0008;
inline constexpr USHORT KC_SHIFT = 0x0010;
inline constexpr USHORT KC_CTRL = 0x0020;
inline constexpr USHORT KC_ALT = 0x0040;
inline constexpr USHORT KC_PREVDOWN = 0x0080;
inline constexpr USHORT KC_LONEKEY = 0x0100;
inline constexpr USHORT KC_NONE = 0x0000;

inline constexpr USHORT VK_ESC = 0x000F;
inline constexpr USHORT VK_BUTTON1 = 0x0101;
inline constexpr USHORT VK_BUTTON2 = 0x0102;
inline constexpr USHORT VK_BUTTON3 = 0x0103;
inline constexpr USHORT VK_SHIFT = 0x0110;
inline constexpr USHORT VK_CTRL = 0x0111;
inline constexpr USHORT VK_ALT = 0x0112;
inline constexpr USHORT VK_BACKSPACE = 0x0120;
inline constexpr USHORT VK_TAB = 0x0121;
inline constexpr USHORT VK_BACKTAB = 0x0122;
inline constexpr USHORT VK_NEWLINE = 0x0123; // the main Enter key
inline constexpr USHORT VK_SPACE = 0x0124;
inline constexpr USHORT VK_ENTER = 0x0125; // the numeric keypad's Enter
inline constexpr USHORT VK_PAGEUP = 0x0130;
inline constexpr USHORT VK_PAGEDOWN = 0x0131;
inline constexpr USHORT VK_END = 0x0132;
inline constexpr USHORT VK_HOME = 0x0133;
inline constexpr USHORT VK_LEFT = 0x0134;
inline constexpr USHORT VK_UP = 0x0135;
inline constexpr USHORT VK_RIGHT = 0x0136;
inline constexpr USHORT VK_DOWN = 0x0137;
inline constexpr USHORT VK_INSERT = 0x0138;
inline constexpr USHORT VK_DELETE = 0x0139;
inline constexpr USHORT VK_F1 = 0x0140; // VK_F1 + n - 1 for Fn, n = 1 .. 12
inline constexpr USHORT VK_F10 = VK_F1 + 9;
inline constexpr USHORT VK_F11 = VK_F1 + 10;
inline constexpr USHORT VK_F12 = VK_F1 + 11;
inline constexpr USHORT VK_MENU = VK_F10;
