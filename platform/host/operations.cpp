/*
 * Turns the actions of a scripted user into input events and posts them through the port. Each
 * method that feeds input takes mutex_ once for its whole sequence, so calls from several threads
 * cannot mix their events. The button methods meet in Presses, the key methods in KeyLocked, and
 * both post through PostLocked, which drops events once stopped_ is set. The remembered pointer
 * position and the Shift hold carry over from one call to the next. Waiting and taking pictures do
 * not lock mutex_, so a long wait does not hold up input from another thread.
 */
#include "platform/host/operations.h"

#include <cstring>
#include <thread>
#include <vector>

#include "platform/gpi/png.h"

namespace pm::host {

namespace {

using Kind = InputEvent::Kind;

bool ValidButton(int button) {
    return button >= 1 && button <= 3;
}

InputEvent ModifierEvent(USHORT vkey, bool down) {
    InputEvent e;
    e.kind = Kind::Key;
    e.vkey = vkey;
    e.down = down;
    return e;
}

} // namespace

void Operations::PostLocked(const InputEvent& e) {
    // Stop sets the flag without taking mutex_, so it is tested again for every event; the caller
    // holds mutex_.
    if (!stopped_.load()) {
        port_.Post(e);
    }
}

void Operations::Move(int x, int y) {
    std::lock_guard guard(mutex_);
    x_ = x;
    y_ = y;
    InputEvent e;
    e.kind = Kind::Move;
    e.x = x;
    e.y = y;
    PostLocked(e);
}

bool Operations::Down(int button) {
    // No point and zero clicks select the single press or release at the remembered position.
    return Presses(button, nullptr, 0, true);
}

bool Operations::Up(int button) {
    return Presses(button, nullptr, 0, false);
}

bool Operations::Click(int button, int x, int y) {
    const Point at{x, y};
    return Presses(button, &at, 1, true);
}

bool Operations::DoubleClick(int button, int x, int y) {
    const Point at{x, y};
    return Presses(button, &at, 2, true);
}

void Operations::Wheel(int notches) {
    std::lock_guard guard(mutex_);
    InputEvent e;
    e.kind = Kind::Wheel;
    e.notches = notches;
    PostLocked(e);
}

// `clicks` presses with their releases at `at` (after a move there); with no
// clicks, one press (down) or release (!down) where the pointer is.
bool Operations::Presses(int button, const Point* at, int clicks, bool down) {
    // Refused before x_ and y_ change, so a bad button number does not move the pointer either.
    if (!ValidButton(button) || stopped_.load()) {
        return false;
    }
    std::lock_guard guard(mutex_);
    InputEvent e;
    if (at) {
        // The position is kept so that a later Down, Up or Presses without a point acts here.
        x_ = at->x;
        y_ = at->y;
        e.kind = Kind::Move;
        e.x = x_;
        e.y = y_;
        PostLocked(e);
    }
    e.kind = Kind::Button;
    e.x = x_;
    e.y = y_;
    e.button = button;
    if (clicks == 0) {
        e.down = down;
        PostLocked(e);
        return true;
    }
    for (int i = 0; i < clicks; ++i) {
        e.down = true;
        PostLocked(e);
        e.down = false;
        PostLocked(e);
    }
    return true;
}

void Operations::KeyLocked(const KeyStroke& key) {
    const bool ctrl = key.shift & KC_CTRL;
    // Shift that HoldShift already pressed is not pressed again, and so not released below, which
    // would end the hold early.
    const bool shift = (key.shift & KC_SHIFT) && !shiftHeld_;
    const bool alt = key.shift & KC_ALT;
    if (ctrl) {
        PostLocked(ModifierEvent(VK_CTRL, true));
    }
    if (shift) {
        PostLocked(ModifierEvent(VK_SHIFT, true));
    }
    if (alt) {
        PostLocked(ModifierEvent(VK_ALT, true));
    }
    InputEvent e;
    e.kind = Kind::Key;
    e.vkey = key.vkey;
    e.ch = key.ch;
    // Under a hold the key still reports Shift: 'a' from Type goes out as character 'a' with
    // KC_SHIFT set.
    e.shift = static_cast<USHORT>(key.shift | (shiftHeld_ ? KC_SHIFT : 0));
    e.down = true;
    PostLocked(e);
    e.down = false;
    PostLocked(e);
    // Released in reverse order: ctrl+shift+r gives Ctrl down, Shift down, R down, R up, Shift up,
    // Ctrl up.
    if (alt) {
        PostLocked(ModifierEvent(VK_ALT, false));
    }
    if (shift) {
        PostLocked(ModifierEvent(VK_SHIFT, false));
    }
    if (ctrl) {
        PostLocked(ModifierEvent(VK_CTRL, false));
    }
}

bool Operations::Key(std::string_view keyName, std::string* error) {
    if (stopped_.load()) {
        return false;
    }
    KeyStroke key;
    std::string problem;
    if (!ParseKey(keyName, key, problem)) {
        if (error) {
            *error = problem;
        }
        return false;
    }
    Key(key);
    return true;
}

void Operations::Key(const KeyStroke& key) {
    std::lock_guard guard(mutex_);
    // With Shift held a key types as a shifted one, as on a keyboard.
    KeyLocked(shiftHeld_ ? Shifted(key) : key);
}

bool Operations::Type(std::string_view text) {
    if (stopped_.load()) {
        return false;
    }
    // The whole text is translated before anything is posted, so one character without a key
    // leaves the queue untouched.
    std::vector<KeyStroke> keys;
    keys.reserve(text.size());
    for (char c : text) {
        KeyStroke k;
        if (!KeyForChar(c, k)) {
            return false;
        }
        keys.push_back(k);
    }
    std::lock_guard guard(mutex_);
    for (const KeyStroke& k : keys) {
        KeyLocked(k);
    }
    return true;
}

void Operations::HoldShift() {
    std::lock_guard guard(mutex_);
    // Holds do not nest: a second call posts nothing, and one ReleaseShift ends the hold.
    if (!shiftHeld_) {
        shiftHeld_ = true;
        PostLocked(ModifierEvent(VK_SHIFT, true));
    }
}

void Operations::ReleaseShift() {
    std::lock_guard guard(mutex_);
    if (shiftHeld_) {
        shiftHeld_ = false;
        PostLocked(ModifierEvent(VK_SHIFT, false));
    }
}

void Operations::HostSize(int width, int height) {
    std::lock_guard guard(mutex_);
    InputEvent e;
    e.kind = Kind::HostSize;
    e.width = width;
    e.height = height;
    PostLocked(e);
}

void Operations::Quit() {
    std::lock_guard guard(mutex_);
    // CloseEveryFrame does not pass through PostLocked, so the flag needs its own test here.
    if (!stopped_.load()) {
        CloseEveryFrame();
    }
}

bool Operations::WaitIdle(std::chrono::milliseconds timeout) {
    return !stopped_.load() && port_.WaitIdle(timeout);
}

HWND Operations::WaitMessageBox(HWND after, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!stopped_.load()) {
        // Newer boxes are taken to have greater handles. The test comes before the deadline, so a
        // zero timeout still looks once.
        if (const HWND box = port_.NewestMessageBox(); box > after) {
            return box;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return 0;
}

PixelBuffer Operations::Shot() {
    if (stopped_.load()) {
        return {};
    }
    return port_.CopyScreen();
}

bool Operations::SavePng(const std::string& path) {
    PixelBuffer shot = Shot();
    // After Stop the shot is empty with width 0, and no file is written.
    return shot.Width() > 0 && gpi::WritePng(path.c_str(), shot.View());
}

bool Operations::Dump(const std::string& path) {
    return !stopped_.load() && port_.WriteWindowList(path);
}

} // namespace pm::host
