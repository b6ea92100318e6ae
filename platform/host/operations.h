// What a test or a script does to the system, as a user at the host would:
// move the pointer, press buttons and keys, type, resize the host window,
// close everything; plus waiting for the system to settle and taking
// pictures of the screen. The headless driver's test API, the script player
// and the SDL driver's script playing all go through this one class, so a
// script and an in-process test feed exactly the same input.
//
// Every call is thread-safe; the events of one call (a click, a key with its
// modifiers) reach the input queue together, never interleaved with another
// call's. Input events carry time 0 ("now"): the window system decides what a
// double click is, so two clicks at one place in quick succession make one,
// just as with a real mouse.
#pragma once

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <string_view>

#include "platform/base/mutex.h"
#include "platform/base/pixels.h"
#include "platform/host/keys.h"
#include "platform/host/port.h"

namespace pm::host {

// What closing the host window does (port.h).
inline void CloseEveryFrame() {
    Port::CloseEveryFrame();
}

class Operations {
  public:
    explicit Operations(Port port) : port_(port) {}
    Operations(const Operations&) = delete;
    Operations& operator=(const Operations&) = delete;

    // Pointer, in screen coordinates (origin bottom-left). Buttons: 1 left,
    // 2 right, 3 middle; Down and Up act where the pointer last moved to.
    // False (nothing posted) for another button number.
    void Move(int x, int y);
    bool Down(int button);
    bool Up(int button);
    bool Click(int button, int x, int y);
    // Press, release, press, release, posted back to back (well inside the
    // double-click time): the window procedure sees WM_BUTTONnDOWN, UP,
    // DBLCLK, UP.
    bool DoubleClick(int button, int x, int y);
    // Turns the wheel where the pointer is: positive notches away from the
    // user (scrolling up), negative towards the user.
    void Wheel(int notches);

    // A key in the script syntax, "ctrl+shift+r" (keys.h): the modifiers
    // down, the key down and up, the modifiers up. False, posting nothing,
    // for an unknown key; `error` (when given) says why.
    bool Key(std::string_view keyName, std::string* error = nullptr);
    void Key(const KeyStroke& key);
    // Types printable ASCII text ('\n' is Enter, '\t' Tab), pressing Shift
    // for the characters that need it. False, posting nothing, when a
    // character cannot be typed.
    bool Type(std::string_view text);
    // Shift stays down (its key-down posted) until ReleaseShift: keys and
    // clicks in between carry KC_SHIFT, and Key gives the shifted character
    // (Type keeps its text as it stands).
    void HoldShift();
    void ReleaseShift();

    // As if the host window were resized to that many screen pels.
    void HostSize(int width, int height);
    // As if the host window were closed: every frame gets WM_CLOSE.
    void Quit();

    // True once every queue is empty, no paint is pending and no input waits;
    // false on timeout.
    bool WaitIdle(std::chrono::milliseconds timeout);
    // Waits until a message box newer than `after` (a box's frame, or 0) is
    // on the screen: that box, or 0 on timeout.
    HWND WaitMessageBox(HWND after, std::chrono::milliseconds timeout);
    // A copy of the whole screen, taken under the window-system lock.
    PixelBuffer Shot();
    // The whole screen as an 8-bit RGB PNG file; false when it cannot be
    // written.
    bool SavePng(const std::string& path);
    // Every window as one JSON line (platform/win/inspect.h) in a file; false
    // when it cannot be written.
    bool Dump(const std::string& path);

    // After Stop nothing touches the screen or the input queue any more:
    // every call does nothing, and those that answer answer false (Shot an
    // empty buffer).
    void Stop() { stopped_.store(true); }
    bool Stopped() const { return stopped_.load(); }

  private:
    void PostLocked(const InputEvent& e);
    bool Presses(int button, const Point* at, int clicks, bool down);
    void KeyLocked(const KeyStroke& key);

    Port port_;
    Mutex<LockRank::Operations> mutex_; // one call's events stay together
    int x_ = 0;
    int y_ = 0;
    bool shiftHeld_ = false;
    std::atomic<bool> stopped_{false};
};

} // namespace pm::host
