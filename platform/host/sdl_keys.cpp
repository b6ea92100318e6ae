/*
 * Matches a key code against two constant tables, then the function-key range, then printable
 * ASCII, and the first step that yields a key wins. Nothing is kept between calls: the modifier
 * and lock states come in with each key and end up as shift flags, or decide the character.
 */
#include "platform/host/sdl_keys.h"

#include <SDL.h>

#include "platform/base/vkeys.h"

namespace pm::host {

namespace {

// A zero vkey marks a key that gives only a character, a zero ch one that gives none.
struct Special {
    SDL_Keycode sym;
    USHORT vkey;
    USHORT ch;
};

constexpr Special kSpecial[] = {
    {SDLK_ESCAPE, VK_ESC, 0},
    {SDLK_SPACE, VK_SPACE, ' '},
    {SDLK_RETURN, VK_NEWLINE, '\r'},
    {SDLK_RETURN2, VK_NEWLINE, '\r'},
    {SDLK_KP_ENTER, VK_ENTER, '\r'},
    {SDLK_TAB, VK_TAB, '\t'},
    {SDLK_BACKSPACE, VK_BACKSPACE, 8},
    {SDLK_DELETE, VK_DELETE, 0},
    {SDLK_INSERT, VK_INSERT, 0},
    {SDLK_HOME, VK_HOME, 0},
    {SDLK_END, VK_END, 0},
    {SDLK_PAGEUP, VK_PAGEUP, 0},
    {SDLK_PAGEDOWN, VK_PAGEDOWN, 0},
    {SDLK_UP, VK_UP, 0},
    {SDLK_DOWN, VK_DOWN, 0},
    {SDLK_LEFT, VK_LEFT, 0},
    {SDLK_RIGHT, VK_RIGHT, 0},
    {SDLK_KP_DIVIDE, 0, '/'},
    {SDLK_KP_MULTIPLY, 0, '*'},
    {SDLK_KP_MINUS, 0, '-'},
    {SDLK_KP_PLUS, 0, '+'},
};

// The keypad's digit keys: their digit with Num Lock, else the key printed
// beneath it.
struct Keypad {
    SDL_Keycode sym;
    char digit;
    USHORT vkey;
};

constexpr Keypad kKeypad[] = {
    {SDLK_KP_0, '0', VK_INSERT},   {SDLK_KP_1, '1', VK_END},         {SDLK_KP_2, '2', VK_DOWN},
    {SDLK_KP_3, '3', VK_PAGEDOWN}, {SDLK_KP_4, '4', VK_LEFT},        {SDLK_KP_5, '5', 0},
    {SDLK_KP_6, '6', VK_RIGHT},    {SDLK_KP_7, '7', VK_HOME},        {SDLK_KP_8, '8', VK_UP},
    {SDLK_KP_9, '9', VK_PAGEUP},   {SDLK_KP_PERIOD, '.', VK_DELETE},
};

} // namespace

bool TranslateSdlKey(std::int32_t keycode, const HostModifiers& mods, KeyStroke& out) {
    KeyStroke k;
    k.shift = static_cast<USHORT>((mods.shift ? KC_SHIFT : 0) | (mods.ctrl ? KC_CTRL : 0) |
                                  (mods.alt ? KC_ALT : 0));
    bool found = false;
    for (const Special& s : kSpecial) {
        if (s.sym == keycode) {
            k.vkey = s.vkey;
            k.ch = s.ch;
            found = true;
            break;
        }
    }
    if (!found) {
        for (const Keypad& p : kKeypad) {
            if (p.sym == keycode) {
                if (mods.num) {
                    k.ch = static_cast<unsigned char>(p.digit);
                } else {
                    k.vkey = p.vkey;
                }
                // Keypad 5 without Num Lock leaves both at zero, and as its code lies outside the
                // ranges below, the key is refused.
                found = k.vkey != 0 || k.ch != 0;
                break;
            }
        }
    }
    // SDL numbers F1 to F12 consecutively, so F5 becomes VK_F1 + 4.
    if (!found && keycode >= SDLK_F1 && keycode <= SDLK_F12) {
        k.vkey = static_cast<USHORT>(VK_F1 + (keycode - SDLK_F1));
        found = true;
    }
    if (!found && keycode > 0x20 && keycode < 0x7f) {
        char c = static_cast<char>(keycode);
        const bool letter = c >= 'a' && c <= 'z';
        // Shift and Caps Lock cancel out on letters: with both, 'a' stays 'a'. Caps Lock leaves
        // '1' alone.
        const bool upper = letter ? mods.shift != mods.caps : mods.shift;
        if (upper) {
            c = ShiftedChar(c);
        }
        // Ctrl and Alt don't alter the character: Ctrl+C gives 'c' with KC_CTRL in shift.
        k.ch = static_cast<unsigned char>(c);
        found = true;
    }
    if (!found) {
        return false;
    }
    // Shift+Tab is a key of its own: the '\t' is dropped, the shift flags stay.
    if (k.vkey == VK_TAB && mods.shift) {
        k = {VK_BACKTAB, 0, k.shift};
    }
    // Written only on success; a refused key leaves out untouched.
    out = k;
    return true;
}

} // namespace pm::host
