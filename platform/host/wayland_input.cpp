// The Wayland wallpaper's seat: the pointer and the keys into the system
// input queue, as the other drivers post them. The pointer's place is the
// screen's pel under it on whichever output it is; keys are read by their
// place on a US layout (keys.h), and Shift, Ctrl and Alt from the
// compositor's modifier state.
#include <linux/input-event-codes.h>
#include <unistd.h>
#include <wayland-client.h>

#include <cmath>

#include "platform/host/keys.h"
#include "platform/host/wayland_impl.h"

namespace pm::host {

namespace {

using Kind = InputEvent::Kind;

// `data` is the driver that BindSeat and OnSeatCapabilities hand over with each listener, so the
// driver has to outlive the seat, pointer and keyboard objects.
WaylandWallpaper& Of(void* data) {
    return *static_cast<WaylandWallpaper*>(data);
}

const wl_seat_listener kSeat = {
    .capabilities = [](void* d, wl_seat*, uint32_t caps) { Of(d).OnSeatCapabilities(caps); },
    .name = [](void*, wl_seat*, const char*) {},
};

// The empty handlers are needed: libwayland aborts when an event arrives whose slot in the
// listener is null. Which of them arrive depends on the version the seat was bound with.
const wl_pointer_listener kPointer = {
    .enter =
        [](void* d, wl_pointer*, uint32_t, wl_surface* s, wl_fixed_t x, wl_fixed_t y) {
            Of(d).OnPointerEnter(s, wl_fixed_to_double(x), wl_fixed_to_double(y));
        },
    .leave = [](void* d, wl_pointer*, uint32_t, wl_surface*) { Of(d).OnPointerLeave(); },
    .motion =
        [](void* d, wl_pointer*, uint32_t, wl_fixed_t x, wl_fixed_t y) {
            Of(d).OnPointerMotion(wl_fixed_to_double(x), wl_fixed_to_double(y));
        },
    .button =
        [](void* d, wl_pointer*, uint32_t, uint32_t, uint32_t button, uint32_t state) {
            Of(d).OnPointerButton(button, state == WL_POINTER_BUTTON_STATE_PRESSED);
        },
    .axis = [](void* d, wl_pointer*, uint32_t, uint32_t axis,
               wl_fixed_t value) { Of(d).OnPointerAxis(axis, wl_fixed_to_double(value)); },
    .frame = [](void*, wl_pointer*) {},
    .axis_source = [](void*, wl_pointer*, uint32_t) {},
    .axis_stop = [](void*, wl_pointer*, uint32_t, uint32_t) {},
    .axis_discrete = [](void*, wl_pointer*, uint32_t, int32_t) {},
    .axis_value120 = [](void*, wl_pointer*, uint32_t, int32_t) {},
};

// Each keymap event hands over a file descriptor that is ours to close, or one would leak with
// every keymap. The map itself is not read, since KeyName goes by key codes.
const wl_keyboard_listener kKeyboard = {
    .keymap = [](void*, wl_keyboard*, uint32_t, int32_t fd, uint32_t) { close(fd); },
    .enter = [](void*, wl_keyboard*, uint32_t, wl_surface*, wl_array*) {},
    .leave = [](void* d, wl_keyboard*, uint32_t, wl_surface*) { Of(d).OnKeyboardLeave(); },
    .key = [](void* d, wl_keyboard*, uint32_t, uint32_t, uint32_t key,
              uint32_t state) { Of(d).OnKey(key, state == WL_KEYBOARD_KEY_STATE_PRESSED); },
    .modifiers = [](void* d, wl_keyboard*, uint32_t, uint32_t depressed, uint32_t latched,
                    uint32_t locked, uint32_t) { Of(d).OnModifiers(depressed, latched, locked); },
    .repeat_info = [](void*, wl_keyboard*, int32_t, int32_t) {},
};

// The keys by their place on the keyboard (the kernel's key codes), named as
// scripts name them.
const char* KeyName(std::uint32_t code) {
    // Inside a row the kernel's codes run on without a gap, so the distance from the row's start
    // is the index of the letter. KEY_E is 18, and 18 - 16 = 2 picks the "e" of "qwertyuiop".
    static constexpr const char* kRows[] = {
        // KEY_1 (2) to KEY_0 (11), KEY_Q (16) to KEY_P (25), KEY_A (30) to
        // KEY_L (38), KEY_Z (44) to KEY_M (50).
        "1234567890", "qwertyuiop", "asdfghjkl", "zxcvbnm"};
    static constexpr std::uint32_t kStarts[] = {KEY_1, KEY_Q, KEY_A, KEY_Z};
    // The next call overwrites this buffer, so a caller must copy the name before asking for
    // another, as OnKey does by building a string at once. The second char stays 0 and ends the
    // string.
    static char one[2] = {};
    for (int row = 0; row < 4; ++row) {
        const std::string_view keys(kRows[row]);
        if (code >= kStarts[row] && code < kStarts[row] + keys.size()) {
            one[0] = keys[code - kStarts[row]];
            return one;
        }
    }
    static constexpr struct {
        std::uint32_t code;
        const char* name;
    } kNamed[] = {{KEY_ESC, "esc"},
                  {KEY_ENTER, "enter"},
                  {KEY_KPENTER, "kpenter"},
                  {KEY_TAB, "tab"},
                  {KEY_BACKSPACE, "backspace"},
                  {KEY_SPACE, "space"},
                  {KEY_DELETE, "delete"},
                  {KEY_INSERT, "insert"},
                  {KEY_HOME, "home"},
                  {KEY_END, "end"},
                  {KEY_PAGEUP, "pageup"},
                  {KEY_PAGEDOWN, "pagedown"},
                  {KEY_UP, "up"},
                  {KEY_DOWN, "down"},
                  {KEY_LEFT, "left"},
                  {KEY_RIGHT, "right"},
                  {KEY_F1, "f1"},
                  {KEY_F2, "f2"},
                  {KEY_F3, "f3"},
                  {KEY_F4, "f4"},
                  {KEY_F5, "f5"},
                  {KEY_F6, "f6"},
                  {KEY_F7, "f7"},
                  {KEY_F8, "f8"},
                  {KEY_F9, "f9"},
                  {KEY_F10, "f10"},
                  {KEY_F11, "f11"},
                  {KEY_F12, "f12"}};
    for (const auto& k : kNamed) {
        if (k.code == code) {
            return k.name;
        }
    }
    // Shift, Ctrl and Alt end here too: their own key events are dropped by OnKey, and OnModifiers
    // posts them instead.
    return nullptr;
}

} // namespace

void WaylandWallpaper::BindSeat() {
    wl_seat_add_listener(seat_, &kSeat, this);
}

// The compositor sends the whole set again on a change, so it is compared with the objects held.
// Only a device that came or went is acted on, and a repeated set makes no second pointer or
// keyboard.
void WaylandWallpaper::OnSeatCapabilities(std::uint32_t caps) {
    const bool pointer = caps & WL_SEAT_CAPABILITY_POINTER;
    const bool keyboard = caps & WL_SEAT_CAPABILITY_KEYBOARD;
    if (pointer && !pointer_) {
        pointer_ = wl_seat_get_pointer(seat_);
        wl_pointer_add_listener(pointer_, &kPointer, this);
    } else if (!pointer && pointer_) {
        wl_pointer_destroy(pointer_);
        pointer_ = nullptr;
        // A destroyed pointer sends no leave event, so the output under it is forgotten here.
        pointerOn_ = nullptr;
    }
    if (keyboard && !keyboard_) {
        keyboard_ = wl_seat_get_keyboard(seat_);
        wl_keyboard_add_listener(keyboard_, &kKeyboard, this);
    } else if (!keyboard && keyboard_) {
        // Once the keyboard is gone no modifier event can come, so the modifiers still held are
        // let go first. Otherwise they would stay down in the input queue.
        ReleaseModifiers();
        wl_keyboard_destroy(keyboard_);
        keyboard_ = nullptr;
    }
}

// ---- the pointer -----------------------------------------------------------------

void WaylandWallpaper::OnPointerEnter(wl_surface* surface, double x, double y) {
    // Stays null when the surface belongs to none of the outputs, and then moves, buttons and the
    // wheel post nothing.
    pointerOn_ = nullptr;
    for (const auto& o : outputs_) {
        if (o->Shows(surface)) {
            pointerOn_ = o.get();
        }
    }
    // The enter event carries a place, and no motion need follow it. Taking it as a motion gives a
    // click straight after it the right place.
    OnPointerMotion(x, y);
}

void WaylandWallpaper::OnPointerLeave() {
    pointerOn_ = nullptr;
}

void WaylandWallpaper::OnPointerMotion(double x, double y) {
    // Kept because button events carry no place of their own: OnPointerButton uses the last one
    // stored here.
    pointerX_ = x;
    pointerY_ = y;
    PostMove();
}

void WaylandWallpaper::PostMove() {
    // Without a height there is no bottom row to count y from, and the sum below would give a
    // negative place.
    if (!pointerOn_ || staging_.Height() == 0) {
        return;
    }
    const Point o = pointerOn_->Origin();
    InputEvent e;
    e.kind = Kind::Move;
    e.x = o.x + static_cast<int>(std::floor(pointerX_));
    // Outputs are placed top-down but events count y from the bottom row. On a screen 1080 high
    // with the origin at 0, a pointer at y 10.7 floors to 10 and posts 1080 - 1 - 10 = 1069, and
    // the top row posts 1079. Floor, unlike a plain cast, takes -0.5 to -1 and not to 0.
    e.y = staging_.Height() - 1 - (o.y + static_cast<int>(std::floor(pointerY_)));
    port_.Post(e);
}

void WaylandWallpaper::OnPointerButton(std::uint32_t button, bool down) {
    if (!pointerOn_ || staging_.Height() == 0) {
        return;
    }
    InputEvent e;
    e.kind = Kind::Button;
    // The queue numbers the buttons 1 left, 2 right, 3 middle; side buttons and others are
    // dropped.
    switch (button) {
        case BTN_LEFT:
            e.button = 1;
            break;
        case BTN_RIGHT:
            e.button = 2;
            break;
        case BTN_MIDDLE:
            e.button = 3;
            break;
        default:
            return;
    }
    const Point o = pointerOn_->Origin();
    e.x = o.x + static_cast<int>(std::floor(pointerX_));
    e.y = staging_.Height() - 1 - (o.y + static_cast<int>(std::floor(pointerY_)));
    e.down = down;
    port_.Post(e);
}

// Axis values come in the compositor's units, about 10 to a notch of the
// wheel; positive is towards the user.
void WaylandWallpaper::OnPointerAxis(std::uint32_t axis, double value) {
    if (!pointerOn_ || axis != WL_POINTER_AXIS_VERTICAL_SCROLL) {
        return;
    }
    // Small steps, as a touchpad sends them, add up until they make a whole notch. Three events of
    // 4 give 12, which posts one notch and leaves 2 for the next event.
    wheel_ += value;
    // The cast cuts towards zero, so both directions need a full 10: -25 gives -2 notches and
    // keeps -5.
    const int notches = static_cast<int>(wheel_ / 10);
    if (notches == 0) {
        return;
    }
    wheel_ -= notches * 10;
    InputEvent e;
    e.kind = Kind::Wheel;
    // The sign turns here: towards the user is positive on Wayland and negative in the queue.
    e.notches = -notches;
    port_.Post(e);
}

// ---- the keys --------------------------------------------------------------------

void WaylandWallpaper::PostKey(USHORT vkey, USHORT ch, USHORT shift, bool down) {
    InputEvent e;
    e.kind = Kind::Key;
    e.vkey = vkey;
    e.ch = ch;
    e.shift = shift;
    e.down = down;
    port_.Post(e);
}

// Shift, Lock, Control and Mod1 (Alt) are the first modifiers of every
// keymap, in that order.
void WaylandWallpaper::OnModifiers(std::uint32_t depressed, std::uint32_t latched, std::uint32_t) {
    // A latched modifier counts as held, a locked one does not. Bit 1, Lock, is missing from the
    // table below, so Caps Lock posts nothing.
    const std::uint32_t held = depressed | latched;
    static constexpr struct {
        std::uint32_t mask;
        USHORT vkey;
    } kMods[] = {{1u << 0, VK_SHIFT}, {1u << 2, VK_CTRL}, {1u << 3, VK_ALT}};
    // The table's order must stay that of mods_ (shift, ctrl, alt), because OnKey reads the same
    // indexes.
    for (int i = 0; i < 3; ++i) {
        const bool down = held & kMods[i].mask;
        // Only changes are posted. Going from nothing to a mask of 5 (1 + 4) posts Shift and Ctrl
        // down; a following mask of 4 posts Shift up alone.
        if (down != mods_[i]) {
            mods_[i] = down;
            PostKey(kMods[i].vkey, 0, 0, down);
        }
    }
}

void WaylandWallpaper::ReleaseModifiers() {
    OnModifiers(0, 0, 0);
}

// While the focus is elsewhere, the release of a modifier is not reported here, so all that are
// held go up now.
void WaylandWallpaper::OnKeyboardLeave() {
    ReleaseModifiers();
}

void WaylandWallpaper::OnKey(std::uint32_t key, bool down) {
    const char* name = KeyName(key);
    if (!name) {
        return;
    }
    // Builds the spelling ParseKey reads: with Shift and Ctrl held, KEY_Q becomes "ctrl+shift+q".
    std::string asked = std::string(mods_[1] ? "ctrl+" : "") + (mods_[0] ? "shift+" : "") +
                        (mods_[2] ? "alt+" : "") + name;
    KeyStroke k;
    std::string error;
    // A combination ParseKey refuses is dropped without a word; the text in `error` goes unused.
    if (ParseKey(asked, k, error)) {
        PostKey(k.vkey, k.ch, k.shift, down);
    }
}

} // namespace pm::host
