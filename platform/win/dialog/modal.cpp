// The modal loop: WinGetMsg and WinDispatchMsg on the calling thread's queue
// with the loop's input hook in place.
#include "platform/win/dialog/modal.h"

#include <utility>

namespace pm::win {

bool ModalLoop::Run(const std::function<bool()>& done) {
    System* sys = Current();
    if (!sys) {
        return true;
    }
    Queue* q = nullptr;
    {
        auto lock = LockSystem(*sys);
        q = CurrentQueue(*sys);
    }
    if (!q) {
        return true;
    }
    hmq_ = q->hmq;
    // Only this thread reads or writes its queue's hook.
    auto outer = std::exchange(q->inputHook, hook_);
    const HAB hab = WinInitialize(0);
    QMSG qmsg{};
    bool quit = false;
    while (!ended_ && !(done && done())) {
        if (!WinGetMsg(hab, &qmsg, 0, 0, 0)) {
            quit = true;
            break;
        }
        WinDispatchMsg(hab, &qmsg);
        if (afterDispatch && !ended_) {
            afterDispatch();
        }
    }
    q->inputHook = std::move(outer);
    ended_ = true;
    if (quit) {
        WinPostMsg(0, WM_QUIT, nullptr, nullptr);
    }
    return !quit;
}

void ModalLoop::End() {
    if (ended_) {
        return;
    }
    ended_ = true;
    // The loop may be asleep in WinGetMsg (say, when a message sent from
    // another thread ended it); a WM_NULL wakes it.
    if (hmq_) {
        WinPostQueueMsg(hmq_, WM_NULL, nullptr, nullptr);
    }
}

} // namespace pm::win
