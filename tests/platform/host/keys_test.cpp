// Key names, typed characters and the SDL window's key table.
#include <gtest/gtest.h>

#include <string>

#include "platform/host/keys.h"
#include "platform/host/sdl_keys.h"
#include "platform/win/win.h"

namespace pm::host {
namespace {

// Three ways into a KeyStroke are checked against tables: key names through ParseKey, single
// characters through KeyForChar, and SDL key codes with modifier state through TranslateSdlKey.
// They share one result form, written {virtual key, character, KC_* modifiers}, with 0 for a part
// that does not apply. The character is the finished one, with Shift already applied, so "shift+2"
// gives '@' together with KC_SHIFT. Failures are part of the contract too, and ParseKey must leave
// its output alone when it refuses a name.
TEST(Keys, NamesParse) {
    const struct {
        const char* keyName;
        KeyStroke want;
    } cases[] = {
        {"a", {0, 'a', 0}},
        {"Z", {0, 'z', 0}}, // names are not case-sensitive
        {"shift+z", {0, 'Z', KC_SHIFT}},
        {"0", {0, '0', 0}},
        {"shift+2", {0, '@', KC_SHIFT}},
        {"ctrl+shift+r", {0, 'R', KC_CTRL | KC_SHIFT}},
        {"shift+ctrl+r", {0, 'R', KC_CTRL | KC_SHIFT}},
        {"CTRL+ALT+delete", {VK_DELETE, 0, KC_CTRL | KC_ALT}},
        {"esc", {VK_ESC, 0, 0}},
        {"space", {VK_SPACE, ' ', 0}},
        {"enter", {VK_NEWLINE, '\r', 0}},
        {"kpenter", {VK_ENTER, '\r', 0}},
        {"tab", {VK_TAB, '\t', 0}},
        {"shift+tab", {VK_BACKTAB, 0, KC_SHIFT}},
        {"backspace", {VK_BACKSPACE, 8, 0}},
        {"f1", {VK_F1, 0, 0}},
        {"f9", {VK_F1 + 8, 0, 0}},
        {"f10", {VK_F10, 0, 0}},
        {"f12", {VK_F12, 0, 0}},
        {"f", {0, 'f', 0}},
        {"up", {VK_UP, 0, 0}},
        {"down", {VK_DOWN, 0, 0}},
        {"left", {VK_LEFT, 0, 0}},
        {"right", {VK_RIGHT, 0, 0}},
        {"home", {VK_HOME, 0, 0}},
        {"end", {VK_END, 0, 0}},
        {"pageup", {VK_PAGEUP, 0, 0}},
        {"pagedown", {VK_PAGEDOWN, 0, 0}},
        {"insert", {VK_INSERT, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keyName);
        KeyStroke got;
        std::string error;
        ASSERT_TRUE(ParseKey(c.keyName, got, error)) << error;
        EXPECT_EQ(got, c.want);
    }
}

// The last part after a '+' is the key and everything before it must be a modifier. That is why
// "esc+a" and "+" complain about a modifier, while "ctrl+" has no key at all. Function keys run
// from f1 to f12 without leading zeros.
TEST(Keys, BadNamesSayWhy) {
    const struct {
        const char* keyName;
        const char* mentions;
    } cases[] = {
        {"", "no key"},         {"ctrl+", "no key"},    {"f0", "unknown key"},
        {"f13", "unknown key"}, {"f01", "unknown key"}, {"ab", "unknown key"},
        {"!", "unknown key"},   {"meta+a", "modifier"}, {"ctrl+ctrl+a", "twice"},
        {"+", "modifier"},      {"ctrl++", "modifier"}, {"esc+a", "modifier"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keyName);
        // Arbitrary non-zero values, so that any write to the result during a failed parse is
        // noticed.
        KeyStroke got{1, 2, 3};
        std::string error;
        EXPECT_FALSE(ParseKey(c.keyName, got, error));
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
        EXPECT_EQ(got, (KeyStroke{1, 2, 3})); // untouched
    }
}

// Capitals and shifted signs come back with KC_SHIFT, since that is how they are typed. Control
// characters other than tab and line feed, DEL and bytes above ASCII have no key.
TEST(Keys, CharactersMapToKeysOfAUsLayout) {
    const struct {
        char c;
        KeyStroke want;
        bool ok;
    } cases[] = {
        {'a', {0, 'a', 0}, true},
        {'A', {0, 'A', KC_SHIFT}, true},
        {'5', {0, '5', 0}, true},
        {'%', {0, '%', KC_SHIFT}, true},
        {'/', {0, '/', 0}, true},
        {'?', {0, '?', KC_SHIFT}, true},
        {'"', {0, '"', KC_SHIFT}, true},
        {'~', {0, '~', KC_SHIFT}, true},
        {' ', {VK_SPACE, ' ', 0}, true},
        {'\n', {VK_NEWLINE, '\r', 0}, true},
        {'\t', {VK_TAB, '\t', 0}, true},
        {'\x01', {}, false},
        {'\x7f', {}, false},
        {'\xe9', {}, false},
    };
    for (const auto& c : cases) {
        // Goes through unsigned char so that '\xe9' is traced as 233 and not as a negative number
        // where char is signed.
        SCOPED_TRACE(static_cast<int>(static_cast<unsigned char>(c.c)));
        KeyStroke got;
        ASSERT_EQ(KeyForChar(c.c, got), c.ok);
        // For a character without a key only the result of the call is checked, not what is left
        // in the stroke.
        if (c.ok) {
            EXPECT_EQ(got, c.want);
        }
    }
}

// Key codes of the SDL window. The printable ones are their characters; the
// others are SDL's scancode-based codes (SDLK_F1 is scancode 58 | 1 << 30).
constexpr std::int32_t kSdlF1 = 58 | (1 << 30);
// The same scheme as above: scancode 89 with bit 30 set, which is 0x40000059. The bit keeps these
// codes apart from the printable characters.
constexpr std::int32_t kSdlKp1 = 89 | (1 << 30);
constexpr std::int32_t kSdlKpEnter = 88 | (1 << 30);
constexpr std::int32_t kSdlLeft = 80 | (1 << 30);
constexpr std::int32_t kSdlLShift = 225 | (1 << 30);

// Caps Lock affects letters only, so '1' stays '1', and Shift undoes it, so caps and shift with
// 'a' give a small 'a' that still carries KC_SHIFT. Num Lock decides whether keypad 1 is the digit
// or VK_END.
TEST(Keys, SdlKeysTranslate) {
    HostModifiers none;
    HostModifiers shift;
    shift.shift = true;
    HostModifiers caps;
    caps.caps = true;
    // Copied from caps, so both states are on.
    HostModifiers capsShift = caps;
    capsShift.shift = true;
    HostModifiers ctrl;
    ctrl.ctrl = true;
    HostModifiers num;
    num.num = true;
    const struct {
        const char* what;
        std::int32_t key;
        HostModifiers mods;
        KeyStroke want;
    } cases[] = {
        {"a", 'a', none, {0, 'a', 0}},
        {"shift a", 'a', shift, {0, 'A', KC_SHIFT}},
        {"caps a", 'a', caps, {0, 'A', 0}},
        {"caps shift a", 'a', capsShift, {0, 'a', KC_SHIFT}},
        {"caps 1", '1', caps, {0, '1', 0}},
        {"shift 1", '1', shift, {0, '!', KC_SHIFT}},
        {"shift ;", ';', shift, {0, ':', KC_SHIFT}},
        {"ctrl r", 'r', ctrl, {0, 'r', KC_CTRL}},
        {"return", '\r', none, {VK_NEWLINE, '\r', 0}},
        {"escape", 0x1b, none, {VK_ESC, 0, 0}},
        {"backspace", '\b', none, {VK_BACKSPACE, 8, 0}},
        {"tab", '\t', none, {VK_TAB, '\t', 0}},
        {"shift tab", '\t', shift, {VK_BACKTAB, 0, KC_SHIFT}},
        {"space", ' ', none, {VK_SPACE, ' ', 0}},
        {"f1", kSdlF1, none, {VK_F1, 0, 0}},
        {"f12", kSdlF1 + 11, none, {VK_F12, 0, 0}},
        {"left", kSdlLeft, none, {VK_LEFT, 0, 0}},
        {"keypad enter", kSdlKpEnter, none, {VK_ENTER, '\r', 0}},
        {"keypad 1 num lock", kSdlKp1, num, {0, '1', 0}},
        {"keypad 1", kSdlKp1, none, {VK_END, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        KeyStroke got;
        ASSERT_TRUE(TranslateSdlKey(c.key, c.mods, got));
        EXPECT_EQ(got, c.want);
    }
    KeyStroke got;
    EXPECT_FALSE(TranslateSdlKey(kSdlLShift, none, got)); // sent as VK_SHIFT by the driver
    // A key code of 0 stands for no known key and is refused like the lone Shift above.
    EXPECT_FALSE(TranslateSdlKey(0, none, got));
}

} // namespace
} // namespace pm::host
