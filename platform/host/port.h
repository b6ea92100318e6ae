// The port: everything a host driver may know of the window system, and the
// only way it talks to it. A driver shows the screen and feeds the input; to
// do so it uses the five parts of this port and nothing else of win/:
//
//   the screen out    the screen's pels and the region that changed, with a
//                     listener that says when something did (TakeChanges,
//                     WatchScreen), and the size a driver asks the screen to
//                     take when its window changes size (an input event);
//   input in          mouse, keys, a new size, "close everything"
//                     (InputEvent, Post);
//   the look out      what the window system publishes for the host window:
//                     the active program's title and icon, the pointer's
//                     shape (Look, WatchLook), and another start's request
//                     to bring the host window to the front (WatchRaise);
//   the clipboard     the driver provides the system's clipboard
//                     (ProvideClipboard, WithdrawClipboard);
//   the clock         the display clock that the driver keeps while
//                     somebody waits for it (Tick, ClockWanted, WatchClock),
//                     and whether the screen can be seen at all (SetShown).
//
// Start and stop are the driver's side (Driver in host.h): a driver starts
// from its factory with a Port and, once Stop returns, calls nothing of it.
//
// A new driver (another way to present, another window system to present
// on) is one set of files: a factory taking a Port, a Driver with Stop, and
// its own thread that calls TakeChanges when WatchScreen said so, Posts what
// its user did, follows the look, and Ticks once per refresh of what it
// shows. Staging (staging.h) is the copy of the screen a driver that
// presents on its own time keeps.
//
// A driver that takes input also plays scripts (script.h) through
// Operations (operations.h), the scripted user; Operations' test hooks
// (waiting for the system to settle, the window list, the newest message
// box) are the last part of the port, for scripts and tests only.
//
// Every call is thread-safe unless said otherwise.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "platform/base/geometry.h"
#include "platform/base/pixels.h"
#include "platform/base/pmdef.h"
#include "platform/base/vkeys.h"
#include "platform/host/staging.h"
#include "platform/win/clipboard.h"
#include "platform/win/hostlook.h"
#include "platform/win/input.h"
#include "platform/win/presentation.h"

namespace pm::win {
class Screen;
}

namespace pm::host {

// The port's words, which the window system defines.
using InputEvent = win::InputEvent;
using HostLook = win::HostLook;
using HostIcon = win::HostIcon;
using PointerShape = win::PointerShape;
using HostStage = win::HostStage;
using HostAsk = win::HostAsk;
using Clipboard = win::Clipboard;

class Port {
  public:
    // A handle on the screen: cheap to copy, and valid as long as the
    // screen, which lives to the end of the process.
    Port(win::Screen& screen) : screen_(&screen) {} // NOLINT: a handle, made where a screen is

    // ---- the screen out -------------------------------------------------------

    // `changed` is called from a drawing thread, with the window-system lock
    // held, when pels change after the last TakeChanges: it must only note
    // that and wake its driver. Null stops the calls; once this returns no
    // call is running or will come.
    void WatchScreen(std::function<void()> changed) const;
    // The screen's size now.
    Point ScreenSize() const;
    // Copies what changed since the last call into `into` (staging.h), and
    // says which rectangles that was.
    Staging::Update TakeChanges(Staging& into) const;
    // The same for a driver that copies straight into buffers of its own:
    // `copy` is called with the window-system lock held, the screen's pels
    // and the rectangles (bottom-up, not overlapping) that changed since the
    // last call, now clean. It must only copy.
    void
    TakeChanges(const std::function<void(const PixelView&, const std::vector<Rect>&)>& copy) const;
    // A copy of the whole screen, bottom row last (as PixelBuffer keeps it).
    PixelBuffer CopyScreen() const;

    // ---- input in ------------------------------------------------------------

    // Events reach the system's input queue in the order posted; time 0 is
    // "now".
    void Post(const InputEvent& e) const;
    // What closing the host window does: every frame gets WM_CLOSE, so the
    // program ends through its normal path.
    static void CloseEveryFrame();

    // ---- the look out ----------------------------------------------------------

    HostLook Look() const;
    // `changed` is called from any thread when the look changes; it must not
    // call into the window system. Null stops the calls.
    void WatchLook(std::function<void()> changed) const;
    // `raise` is called, on a thread of the window registry, when another
    // start of the program asks for this one's host window: it raises and
    // activates the window within the limit it is given (asking its driver's
    // thread and waiting no longer) and says whether it did. Null stops the
    // calls; once this returns no call is running or will come.
    void WatchRaise(std::function<bool(std::chrono::milliseconds limit)> raise) const;
    // `unused` is called, on the thread that routed it, for a button press
    // that no window took (win/unusedpress.h says when), with the event as
    // the driver posted it, its tag included: it must only note that and
    // wake its driver. Null stops the calls; once this returns no call is
    // running or will come.
    void WatchUnusedPresses(std::function<void(const InputEvent& press)> unused) const;

    // ---- the clipboard ---------------------------------------------------------

    void ProvideClipboard(std::shared_ptr<Clipboard> clipboard) const;
    // Withdraws it, if it is still the system's.
    void WithdrawClipboard(const Clipboard* clipboard) const;

    // ---- the clock -------------------------------------------------------------

    // One refresh of what the driver shows. A driver ticks only while
    // somebody waits for the clock (ClockWanted), and learns that somebody
    // started to from WatchClock's listener, so that nothing wakes for a
    // clock that nobody reads.
    void Tick() const;
    bool ClockWanted() const;
    // `wanted` is called, on the waiting thread, whenever a thread starts to
    // wait for the clock: it must only note that and wake its driver.
    // The number returned stops the calls when given to UnwatchClock.
    int WatchClock(std::function<void()> wanted) const;
    void UnwatchClock(int watch) const;
    // Whether what the driver shows can be seen at all; a loop that draws as
    // fast as it can waits while it cannot.
    void SetShown(bool shown) const;

    // ---- the presentation ------------------------------------------------------

    // For a driver that can move the screen onto the real desktop's
    // wallpaper and back (win/presentation.h): `asked` is called, on the
    // asking thread, when the window system asks; it must only wake the
    // driver. Null: the driver offers no move any more.
    void WatchPresentation(std::function<void()> asked) const;
    win::PresentationQuestion PresentationAsked() const;
    // False when the asker gave up meanwhile: the driver moves back.
    bool AnswerPresentation(unsigned number, const win::PresentationAnswer& answer) const;

    // ---- for scripts and tests -------------------------------------------------

    // True once every queue is empty, no paint is pending and no input waits.
    bool WaitIdle(std::chrono::milliseconds timeout) const;
    // The newest message box's frame, or 0.
    HWND NewestMessageBox() const;
    // Every window as one JSON line in a file; false when it cannot be written.
    bool WriteWindowList(const std::string& path) const;

  private:
    win::Screen* screen_;
};

} // namespace pm::host
