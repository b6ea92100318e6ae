// The one modal loop of the window system. Dialogs, the message box, menu
// mode and the interactive move and size of a frame all run their thread's
// messages through it while they are up, so sent messages, posted messages,
// paints and timers of every window of the thread go on as in the program's
// own loop.
#pragma once

#include <functional>

#include "platform/win/system.h"

namespace pm::win {

class ModalLoop {
  public:
    using Hook = std::function<bool(const QMSG&)>;

    // hook sees the thread's pointer and key messages before they are
    // dispatched and returns true for those it consumed. A loop without one
    // suspends the hook of a loop it runs inside (a menu's, a drag's), so that
    // the outer tracker does not take this loop's input.
    explicit ModalLoop(Hook hook = nullptr) : hook_(std::move(hook)) {}

    // Runs until End (also when End came first) or until `done` answers true
    // after a message. Returns false when a WM_QUIT ended it: the WM_QUIT is
    // posted again so that the loop outside sees it too.
    bool Run(const std::function<bool()>& done = nullptr);

    // Ends the loop; from anywhere on the loop's thread, also from inside a
    // message sent from another thread while the loop waits.
    void End();
    bool Ended() const { return ended_; }

    // Called after each dispatched message (the dialog manager's default
    // emphasis follows the focus this way).
    std::function<void()> afterDispatch;

  private:
    Hook hook_;
    HMQ hmq_ = 0;
    bool ended_ = false;
};

} // namespace pm::win
