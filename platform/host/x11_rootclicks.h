// Clicks on the wallpaper that the program does not use go on to the root
// window, as a desktop's file manager passes them to the window manager, so
// that the manager's own root menu (openbox's on the right button, for
// instance) works beside the wallpaper.
//
// The rule: a press of button 1, 2 or 3 goes on exactly when the window
// system gave it to no window of ours (win/unusedpress.h): on the
// wallpaper, a plain click lands on the desktop window, since the
// Background Mode frame lets every click through but one with Shift held
// (which opens the pop-up menu, or leaves the mode on a double click) and
// one while a button is already down. A press that opens or closes a menu,
// hits a message box or a dialog, or comes while a window of ours holds
// the capture, stays ours. Wheel turns stay ours.
//
// How: SDL's raw X events give the press as the server sent it (its time,
// root position and modifier state); the window system says, from its
// routing thread, which press nobody took; SDL's thread then gives up the
// pointer grab that the press began and sends the press to the root window
// as a button event (which only the window manager selects there), then a
// matching release to our own window, so that SDL and the window system
// count the button up again: the real release goes to whoever grabbed the
// pointer next. Plain Xlib behind this header, which names nothing of X.
#pragma once

#include <SDL.h>

#include <functional>
#include <memory>
#include <vector>

#include "platform/base/mutex.h"
#include "platform/host/port.h"

namespace pm::host {

class RootClicks {
  public:
    // For the wallpaper's window, on SDL's thread; `wake` wakes that thread
    // (it is called with a mutex held and must only push an event). Null
    // when the window is not an X11 one.
    static std::unique_ptr<RootClicks> Start(SDL_Window* window, Port port,
                                             std::function<void()> wake);
    // Stops hearing of unused presses.
    ~RootClicks();

    // SDL's thread: an SDL_SYSWMEVENT.
    void Saw(const SDL_SysWMmsg* msg);
    // SDL's thread: the tag for the press of our button (1 left, 2 right,
    // 3 middle) that SDL reports now, to post with it.
    unsigned TagFor(int button);
    // SDL's thread: passes on the presses that nobody took.
    void Serve();

  private:
    struct X;
    struct Unused {
        Mutex<LockRank::SdlHost> mutex;
        std::vector<unsigned> tags;
        std::function<void()> wake;
    };
    RootClicks(Port port, std::unique_ptr<X> x);

    Port port_;
    std::unique_ptr<X> x_;
    std::shared_ptr<Unused> unused_;
};

} // namespace pm::host
