/*
 * Translates key names and typed characters into KeyStrokes on a US layout. ParseKey strips the
 * modifiers from a name such as "ctrl+shift+r", lets BaseKey look up what remains, and passes the
 * result through Shifted when Shift was asked for. KeyForChar goes the other way about: it starts
 * from the finished character and works out whether Shift was held. Both describe a character key
 * by `ch` with `vkey` 0, and a named key by its `vkey`.
 */
#include "platform/host/keys.h"

#include <array>
#include <cctype>
#include <charconv>

#include "platform/base/envvalue.h"
#include "platform/base/vkeys.h"

namespace pm::host {

namespace {

// US layout: the unshifted key and the character it gives with Shift.
constexpr std::string_view kPlain = "`1234567890-=[]\\;',./";
// Runs parallel to kPlain: the same index in both is the same key, so an entry added to one needs
// its partner in the other.
constexpr std::string_view kShifted = "~!@#$%^&*()_+{}|:\"<>?";

// `ch` is the character the key types, or 0 when it types none.
struct NamedKey {
    std::string_view name;
    USHORT vkey;
    USHORT ch;
};

constexpr std::array<NamedKey, 16> kNamed{{
    {"esc", VK_ESC, 0},
    {"space", VK_SPACE, ' '},
    {"enter", VK_NEWLINE, '\r'},
    {"kpenter", VK_ENTER, '\r'},
    {"tab", VK_TAB, '\t'},
    {"backspace", VK_BACKSPACE, 8},
    {"delete", VK_DELETE, 0},
    {"insert", VK_INSERT, 0},
    {"home", VK_HOME, 0},
    {"end", VK_END, 0},
    {"pageup", VK_PAGEUP, 0},
    {"pagedown", VK_PAGEDOWN, 0},
    {"up", VK_UP, 0},
    {"down", VK_DOWN, 0},
    {"left", VK_LEFT, 0},
    {"right", VK_RIGHT, 0},
}};

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return out;
}

// The key's own vkey and character, before modifiers.
bool BaseKey(const std::string& name, KeyStroke& out) {
    // Only letters and digits name themselves; punctuation such as "-" is not accepted as a key
    // name. A lone "f" is caught here as a letter, before the function keys.
    if (name.size() == 1 && std::isalnum(static_cast<unsigned char>(name[0]))) {
        out.ch = static_cast<unsigned char>(name[0]);
        return true;
    }
    for (const NamedKey& k : kNamed) {
        if (k.name == name) {
            out.vkey = k.vkey;
            out.ch = k.ch;
            return true;
        }
    }
    // f1 .. f12, without leading zeros.
    if (name.size() >= 2 && name.size() <= 3 && name[0] == 'f' && name[1] != '0') {
        int n = 0;
        const char* end = name.data() + name.size();
        const auto [p, ec] = std::from_chars(name.data() + 1, end, n);
        if (ec == std::errc() && p == end && n >= 1 && n <= 12) {
            // Relies on the function keys' codes being consecutive: f5 is VK_F1 + 4.
            out.vkey = static_cast<USHORT>(VK_F1 + n - 1);
            return true;
        }
    }
    return false;
}

} // namespace

char ShiftedChar(char c) {
    if (c >= 'a' && c <= 'z') {
        return static_cast<char>(c - 'a' + 'A');
    }
    const std::size_t i = kPlain.find(c);
    // '2' is at index 2 and gives '@'; a character outside the table comes back unchanged.
    return i == std::string_view::npos || c == '\0' ? c : kShifted[i];
}

KeyStroke Shifted(KeyStroke key) {
    key.shift |= KC_SHIFT;
    // Shift+Tab is a key of its own and types no character; KC_SHIFT stays set beside it.
    if (key.vkey == VK_TAB) {
        key.vkey = VK_BACKTAB;
        key.ch = 0;
    } else if (key.vkey == 0 && key.ch < 0x80) {
        key.ch = static_cast<unsigned char>(ShiftedChar(static_cast<char>(key.ch)));
    }
    return key;
}

bool ParseKey(std::string_view keyName, KeyStroke& out, std::string& error) {
    KeyStroke k;
    // Case is dropped, so "R" means the same as "r"; a capital needs "shift+r".
    std::string rest = Lower(keyName);
    // Each round takes one modifier off the front: "ctrl+shift+r" leaves "shift+r", then "r".
    // "ctrl+" leaves nothing and is refused after the loop.
    for (;;) {
        // "+" is no key name of ours, so a plus always ends a modifier.
        const std::size_t plus = rest.find('+');
        if (plus == std::string::npos) {
            break;
        }
        const std::string mod = rest.substr(0, plus);
        USHORT flag = 0;
        if (mod == "ctrl") {
            flag = KC_CTRL;
        } else if (mod == "shift") {
            flag = KC_SHIFT;
        } else if (mod == "alt") {
            flag = KC_ALT;
        } else {
            error = "unknown modifier \"" + EscapeForMessage(mod) + "\" (use ctrl+, shift+, alt+)";
            return false;
        }
        if (k.shift & flag) {
            error = "modifier \"" + EscapeForMessage(mod) + "\" given twice";
            return false;
        }
        k.shift |= flag;
        rest.erase(0, plus + 1);
    }
    if (rest.empty()) {
        error = "no key named in \"" + EscapeForMessage(keyName) + "\"";
        return false;
    }
    if (!BaseKey(rest, k)) {
        error = "unknown key \"" + EscapeForMessage(rest) + "\"";
        return false;
    }
    // Shift is applied last, once the base key is known: 'r' with KC_SHIFT becomes 'R'.
    out = (k.shift & KC_SHIFT) ? Shifted(k) : k;
    return true;
}

bool KeyForChar(char c, KeyStroke& out) {
    if (c == '\n' || c == '\r') {
        out = {VK_NEWLINE, '\r', 0};
        return true;
    }
    if (c == '\t') {
        out = {VK_TAB, '\t', 0};
        return true;
    }
    if (c == ' ') {
        out = {VK_SPACE, ' ', 0};
        return true;
    }
    const auto u = static_cast<unsigned char>(c);
    // The blanks with keys of their own were handled above; other control characters and anything
    // beyond ASCII have no key here.
    if (u < 0x21 || u > 0x7e) {
        return false;
    }
    // The character is already the shifted one, so it is stored as it stands and only the flag is
    // added: '?' keeps `ch` '?' with KC_SHIFT. Passing it through Shifted is not needed.
    const bool shifted = (c >= 'A' && c <= 'Z') || kShifted.find(c) != std::string_view::npos;
    out = {0, u, shifted ? KC_SHIFT : USHORT{0}};
    return true;
}

} // namespace pm::host
