// Message queues, posting and sending, dispatching, timers and the idle test.
//
// A thread gets its queue from WinCreateMsgQueue. Messages sent to a window
// from another thread wait in the owner's queue until the owner is in
// WinGetMsg, WinPeekMsg, a modal loop or a send of its own; the sender
// blocks meanwhile (serving what is sent to it). WinGetMsg takes, in this
// order: messages sent from other threads, posted messages, input, paints,
// then timers.
#include <algorithm>
#include <optional>

#include "platform/base/mutex.h"
#include "platform/kernel/dos.h"
#include "platform/win/internal.h"

namespace pm::win {

bool RouteSystemInput(System& sys, Lock& lock); // input.cpp
bool TranslateAccelerator(QMSG& msg);           // accelerators, lock NOT held

namespace {

MRESULT CallProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    const PFNWP proc = WithWindow(hwnd, PFNWP(nullptr), [](System&, Window& w) { return w.proc; });
    return proc ? proc(hwnd, msg, mp1, mp2) : nullptr;
}

// A null hwndFilter accepts messages for every window, and the range 0 to 0 accepts every message.
// Otherwise both ends count: first = last = WM_CHAR selects just WM_CHAR.
bool Matches(const QMSG& m, HWND hwndFilter, ULONG first, ULONG last) {
    if (hwndFilter && m.hwnd != hwndFilter) {
        return false;
    }
    if (first == 0 && last == 0) {
        return true;
    }
    return m.msg >= first && m.msg <= last;
}

// Takes the oldest match and leaves those it skips in their order. Without remove the message
// stays, so the next call finds it again.
bool TakeFrom(std::deque<QMSG>& from, QMSG& out, HWND hwndFilter, ULONG first, ULONG last,
              bool remove) {
    for (auto it = from.begin(); it != from.end(); ++it) {
        if (Matches(*it, hwndFilter, first, last)) {
            out = *it;
            if (remove) {
                from.erase(it);
            }
            return true;
        }
    }
    return false;
}

// Counts the window itself: 1 for a window without a parent, 2 for its child, 0 for null.
int Depth(const Window* w) {
    int d = 0;
    for (; w; w = w->parent) {
        ++d;
    }
    return d;
}

// The next message for the queue, if one is ready. Serves sent messages and
// routes system input on the way.
bool NextMessage(System& sys, Queue* q, Lock& lock, QMSG& out, HWND hwndFilter, ULONG first,
                 ULONG last, bool remove) {
    // Asking for the next message is the sign that this thread has finished the input it took
    // before. Other threads are woken to look at the system input still waiting.
    if (sys.inputOwner == q) {
        sys.inputOwner = nullptr; // done with its last input message
        if (!sys.systemInput.empty()) {
            for (auto& [tid, other] : sys.queues) {
                other->wake.notify_all();
            }
        }
    }
    // Each call gives up the lock while the message runs, so queue contents may differ afterwards;
    // nothing read earlier is relied on.
    while (ServeSent(sys, q, lock)) {
    }
    if (TakeFrom(q->posted, out, hwndFilter, first, last, remove)) {
        return true;
    }
    // Routes system input until some lands in this queue or there is nothing more to route.
    // Messages sent here meanwhile are served after each step, ahead of the input.
    while (q->input.empty() && RouteSystemInput(sys, lock)) {
        while (ServeSent(sys, q, lock)) {
        }
    }
    if (TakeFrom(q->input, out, hwndFilter, first, last, remove)) {
        if (remove) {
            sys.inputOwner = q;
        }
        return true;
    }
    // Paint messages are not stored anywhere. One is made up here whenever a window in needPaint
    // still has something to update, provided WM_PAINT is in the range.
    if (first == 0 && last == 0 ? true : (WM_PAINT >= first && WM_PAINT <= last)) {
        Window* best = nullptr;
        for (auto it = q->needPaint.begin(); it != q->needPaint.end();) {
            Window* w = FindWindow(sys, it->first);
            // Entries of destroyed windows and of windows with nothing left to paint are dropped
            // during the search.
            if (!w || w->update.Empty()) {
                it = q->needPaint.erase(it);
                continue;
            }
            // The window nearest the top of the tree wins, so a parent is painted before its
            // children. On equal depth the first one found stays.
            if ((!hwndFilter || w->hwnd == hwndFilter) && (!best || Depth(w) < Depth(best))) {
                best = w;
            }
            ++it;
        }
        if (best) {
            // The window stays in needPaint whatever remove says, so WM_PAINT comes again until
            // its update region is emptied, at the latest by WinDispatchMsg.
            out = QMSG{best->hwnd, WM_PAINT, nullptr, nullptr, sys.Now(), {}};
            return true;
        }
    }
    const auto now = std::chrono::steady_clock::now();
    for (Timer& t : q->timers) {
        // Timer messages are not stored either: a due timer yields one when asked, and the first
        // match in the list wins.
        if (t.due <= now && (!hwndFilter || t.hwnd == hwndFilter) &&
            Matches(QMSG{t.hwnd, WM_TIMER, nullptr, nullptr, 0, {}}, hwndFilter, first, last)) {
            out = QMSG{t.hwnd,  WM_TIMER,  MPFROMSHORT(static_cast<USHORT>(t.id)),
                       nullptr, sys.Now(), {}};
            if (remove) {
                // Counted from now, not from the missed due time, so late ticks do not pile up.
                // With a period of 100 ms, due at 1000 and fetched at 1350, one message comes and
                // the next is due at 1450.
                t.due = now + std::chrono::milliseconds(t.period);
            }
            return true;
        }
    }
    return false;
}

// The caller's own queue cannot be waiting while it asks; it counts as idle
// when it is empty.
bool QueueIdle(const Queue& q, bool self) {
    // waiting is set only while WinGetMsg sleeps, so a thread still working on a message is busy
    // even with an empty queue.
    if ((!q.waiting && !self) || !q.posted.empty() || !q.input.empty() || !q.sent.empty() ||
        !q.needPaint.empty()) {
        return false;
    }
    // A timer that is due counts as work; one set for later does not.
    const auto now = std::chrono::steady_clock::now();
    return std::none_of(q.timers.begin(), q.timers.end(),
                        [&](const Timer& t) { return t.due <= now; });
}

} // namespace

// Runs one message sent to q on the calling thread, which must be the queue's owner. The lock is
// held on entry and on return but not while the work runs. False when there was nothing to serve.
bool ServeSent(System& sys, Queue* q, Lock& lock) {
    if (!q || q->sent.empty()) {
        return false;
    }
    std::shared_ptr<SentMessage> m = q->sent.front();
    // Taken off before the lock is released, so that a nested call during the work cannot run it
    // twice. RunOnOwner also reads its absence from the list as already started.
    q->sent.pop_front();
    // A depth and not a flag, because the work may itself send and serve others while it waits.
    // WinInSendMsg reads it.
    ++q->sendDepth;
    lock.unlock();
    MRESULT r = m->work();
    lock.lock();
    --q->sendDepth;
    m->result = r;
    m->done = true;
    m->doneCv.notify_all();
    for (auto& [tid, other] : sys.queues) {
        other->wake.notify_all(); // the sender may wait on its own queue
    }
    return true;
}

// Waits with the lock held until the owner has answered m, serving what is
// sent to this thread meanwhile; 0 when no answer will come.
static MRESULT AwaitAnswer(System& sys, Queue* target, Queue* self,
                           const std::shared_ptr<SentMessage>& m, Lock& lock) {
    while (!m->done) {
        if (self && ServeSent(sys, self, lock)) {
            continue;
        }
        // The owner may be gone; then nobody will answer.
        if (std::none_of(sys.queues.begin(), sys.queues.end(),
                         [&](const auto& e) { return e.second.get() == target; })) {
            return nullptr;
        }
        // Nobody will take it up any more. One the owner is already running
        // is waited for: it may use what the message points to.
        if (sys.sendsAbandoned) {
            auto it = std::find(target->sent.begin(), target->sent.end(), m);
            if (it != target->sent.end()) {
                target->sent.erase(it);
                return nullptr;
            }
        }
        (self ? self->wake : m->doneCv).wait_for(lock, std::chrono::milliseconds(50));
    }
    return m->result;
}

MRESULT RunOnOwner(HWND hwnd, std::function<MRESULT()> work) {
    System* sys = Current();
    if (!sys) {
        return nullptr;
    }
    auto lock = LockSystem(*sys);
    Window* w = FindWindow(*sys, hwnd);
    if (!w) {
        return nullptr;
    }
    Queue* target = w->queue;
    Queue* self = CurrentQueue(*sys);
    if (!target || target == self) {
        lock.unlock();
        return work();
    }
    if (sys->sendsAbandoned) {
        return nullptr;
    }
    auto m = std::make_shared<SentMessage>();
    m->work = std::move(work);
    target->sent.push_back(m);
    WakeQueue(target);
    sys->idleCv.notify_all();
    ++sys->sendersWaiting;
    MRESULT result = AwaitAnswer(*sys, target, self, m, lock);
    if (--sys->sendersWaiting == 0) {
        sys->sendersGone.notify_all();
    }
    return result;
}

// The arguments are copied into the work. CallProc looks the window up again on the owner's
// thread, so one destroyed in the meantime gives null.
MRESULT SendTo(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    return RunOnOwner(hwnd, [=] { return CallProc(hwnd, msg, mp1, mp2); });
}

} // namespace pm::win

using namespace pm;
using namespace pm::win;

// Boots the window system on the first call; later calls find it running. Returns 0 when booting
// fails.
HAB WinInitialize(ULONG flOptions) {
    (void)flOptions;
    if (!Current() && !BootSystem()) {
        return 0;
    }
    // One anchor block per thread: the thread's kernel id.
    return DosQueryThreadId();
}

namespace {

Mutex<LockRank::Terminate> g_terminateMutex;
std::thread::id g_booter;
void (*g_terminate)() = nullptr;

} // namespace

void pm::win::SetTerminateAction(std::thread::id booter, void (*end)()) {
    std::lock_guard guard(g_terminateMutex);
    g_booter = booter;
    g_terminate = end;
}

void pm::win::AbandonSends() {
    System* sys = Current();
    if (!sys) {
        return;
    }
    auto lock = LockSystem(*sys);
    AbandonSendsLocked(*sys);
}

void pm::win::AbandonSendsLocked(System& sys) {
    sys.sendsAbandoned = true;
    for (auto& [tid, q] : sys.queues) {
        q->wake.notify_all();
        for (auto& m : q->sent) {
            m->doneCv.notify_all();
        }
    }
}

// The thread that booted the window system is the program's main thread:
// its WinTerminate ends the program's use of the window system, so the
// platform's own threads stop here, before the process ends.
BOOL WinTerminate(HAB hab) {
    if (!hab) {
        return FALSE;
    }
    void (*end)() = nullptr;
    {
        std::lock_guard guard(g_terminateMutex);
        if (g_terminate && g_booter == std::this_thread::get_id()) {
            end = g_terminate;
        }
    }
    if (end) {
        // Called after the mutex is released, so the action may take as long as it needs or set
        // another one.
        end();
    }
    return TRUE;
}

// A thread has at most one queue; a second call returns the handle of the first. 0 without a
// window system or an anchor block.
HMQ WinCreateMsgQueue(HAB hab, LONG cmsg) {
    (void)cmsg;
    System* sys = Current();
    if (!sys || !hab) {
        return 0;
    }
    auto lock = LockSystem(*sys);
    if (Queue* q = CurrentQueue(*sys)) {
        return q->hmq;
    }
    auto q = std::make_unique<Queue>();
    q->hmq = sys->nextHmq++;
    q->tid = hab;
    q->thread = std::this_thread::get_id();
    // Read now, because the move below leaves q empty.
    const HMQ hmq = q->hmq;
    sys->queues[q->tid] = std::move(q);
    return hmq;
}

// Only the thread's own queue can be destroyed; another thread's handle gives FALSE. The order
// matters: windows first, then waiting senders, then every pointer to the queue, and last the
// queue.
BOOL WinDestroyMsgQueue(HMQ hmq) {
    System* sys = Current();
    if (!sys) {
        return FALSE;
    }
    std::vector<HWND> owned;
    {
        auto lock = LockSystem(*sys);
        Queue* q = CurrentQueue(*sys);
        if (!q || q->hmq != hmq) {
            return FALSE;
        }
        // Only direct children of the desktop are gathered. The handles are collected first
        // because WinDestroyWindow is called without the lock, and the window list may change
        // under it.
        for (auto& [h, w] : sys->windows) {
            if (w->queue == q && !w->destroyed && w->parent == sys->desktop) {
                owned.push_back(h);
            }
        }
    }
    // The thread's windows go with its queue.
    for (HWND h : owned) {
        WinDestroyWindow(h);
    }
    auto lock = LockSystem(*sys);
    // Looked up again, as the lock was released in between.
    Queue* q = CurrentQueue(*sys);
    if (!q) {
        return FALSE;
    }
    // Senders still waiting get their answers before the queue goes.
    while (ServeSent(*sys, q, lock)) {
    }
    // Windows still listed must not point to a freed queue. With null, WinPostMsg refuses them and
    // RunOnOwner runs the work on the sender's thread.
    for (auto& [h, w] : sys->windows) {
        if (w->queue == q) {
            w->queue = nullptr;
        }
    }
    if (sys->inputOwner == q) {
        sys->inputOwner = nullptr;
    }
    sys->queues.erase(q->tid);
    // Senders blocked in RunOnOwner wake up and find the queue gone.
    for (auto& [tid, other] : sys->queues) {
        other->wake.notify_all();
    }
    sys->idleCv.notify_all();
    return TRUE;
}

// Never waits: FALSE when nothing matches. Even without PM_REMOVE it serves sent messages and
// routes input on the way.
BOOL WinPeekMsg(HAB hab, PQMSG pqmsg, HWND hwndFilter, ULONG first, ULONG last, ULONG fl) {
    (void)hab;
    System* sys = Current();
    if (!sys || !pqmsg) {
        return FALSE;
    }
    for (;;) {
        auto lock = LockSystem(*sys);
        Queue* q = CurrentQueue(*sys);
        if (!q) {
            return FALSE;
        }
        const bool remove = fl & PM_REMOVE;
        if (!NextMessage(*sys, q, lock, *pqmsg, hwndFilter, first, last, remove)) {
            return FALSE;
        }
        // Only input that is really taken goes through the hook and the accelerators, so peeking
        // at it first does not process it twice.
        if (remove && (pqmsg->msg == WM_CHAR || pqmsg->msg == WM_MOUSEMOVE ||
                       (pqmsg->msg >= WM_BUTTON1DOWN && pqmsg->msg <= WM_BUTTON3DBLCLK))) {
            // Copied under the lock and called without it, so the hook may call back into the
            // window system.
            auto hook = q->inputHook;
            lock.unlock();
            // A hook that returns true has used up the message, and the search starts over.
            if (hook && hook(*pqmsg)) {
                continue;
            }
            if (pqmsg->msg == WM_CHAR) {
                TranslateAccelerator(*pqmsg);
            }
        }
        return TRUE;
    }
}

BOOL WinGetMsg(HAB hab, PQMSG pqmsg, HWND hwndFilter, ULONG first, ULONG last) {
    System* sys = Current();
    if (!sys || !pqmsg) {
        return FALSE;
    }
    for (;;) {
        if (WinPeekMsg(hab, pqmsg, hwndFilter, first, last, PM_REMOVE)) {
            return pqmsg->msg != WM_QUIT;
        }
        auto lock = LockSystem(*sys);
        Queue* q = CurrentQueue(*sys);
        if (!q) {
            return FALSE;
        }
        // Wait for anything to arrive, or for the next timer: whatever
        // arrives wakes the queue, so with no timer the wait has no end.
        std::optional<std::chrono::steady_clock::time_point> until;
        for (const Timer& t : q->timers) {
            until = until ? std::min(*until, t.due) : t.due;
        }
        const bool filtered = hwndFilter || first || last;
        if (!filtered && (!q->posted.empty() || !q->input.empty() || !q->sent.empty() ||
                          (!sys->systemInput.empty() && !sys->routing) || !q->needPaint.empty())) {
            continue;
        }
        q->waiting = true;
        sys->idleCv.notify_all();
        if (until) {
            q->wake.wait_until(lock, *until);
        } else {
            q->wake.wait(lock);
        }
        q->waiting = false;
    }
}

MRESULT WinDispatchMsg(HAB hab, PQMSG pqmsg) {
    (void)hab;
    if (!pqmsg || !pqmsg->hwnd) {
        return nullptr;
    }
    MRESULT r = CallProc(pqmsg->hwnd, pqmsg->msg, pqmsg->mp1, pqmsg->mp2);
    if (pqmsg->msg == WM_PAINT) {
        // A procedure that ignored WM_PAINT would be asked again at once for
        // ever; what it did not paint counts as painted.
        WithWindow(pqmsg->hwnd, 0, [](System&, Window& w) {
            w.update = gpi::Region();
            if (w.queue) {
                w.queue->needPaint.erase(w.hwnd);
            }
            return 0;
        });
    }
    return r;
}

// Returns without waiting for the message to be handled. With a null hwnd it goes to the caller's
// own queue. The pointer position is the one at the time of posting.
BOOL WinPostMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    System* sys = Current();
    if (!sys) {
        return FALSE;
    }
    auto lock = LockSystem(*sys);
    Queue* q = nullptr;
    if (hwnd) {
        Window* w = FindWindow(*sys, hwnd);
        if (!w || !w->queue) {
            return FALSE;
        }
        q = w->queue;
    } else {
        q = CurrentQueue(*sys);
        if (!q) {
            return FALSE;
        }
    }
    q->posted.push_back(QMSG{hwnd, msg, mp1, mp2, sys->Now(), {sys->pointer.x, sys->pointer.y}});
    WakeQueue(q);
    return TRUE;
}

// Reaches any thread's queue by its handle. The message carries no window and no pointer position.
BOOL WinPostQueueMsg(HMQ hmq, ULONG msg, MPARAM mp1, MPARAM mp2) {
    System* sys = Current();
    if (!sys) {
        return FALSE;
    }
    auto lock = LockSystem(*sys);
    for (auto& [tid, q] : sys->queues) {
        if (q->hmq == hmq) {
            q->posted.push_back(QMSG{0, msg, mp1, mp2, sys->Now(), {}});
            WakeQueue(q.get());
            return TRUE;
        }
    }
    return FALSE;
}

MRESULT WinSendMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    return SendTo(hwnd, msg, mp1, mp2);
}

BOOL WinInSendMsg(HAB hab) {
    (void)hab;
    System* sys = Current();
    if (!sys) {
        return FALSE;
    }
    auto lock = LockSystem(*sys);
    Queue* q = CurrentQueue(*sys);
    return q && q->sendDepth > 0;
}

ULONG WinGetCurrentTime(HAB hab) {
    (void)hab;
    System* sys = Current();
    return sys ? sys->Now() : 0;
}

ULONG WinStartTimer(HAB hab, HWND hwnd, ULONG idTimer, ULONG dtTimeout) {
    (void)hab;
    System* sys = Current();
    if (!sys) {
        return 0;
    }
    auto lock = LockSystem(*sys);
    Queue* q = nullptr;
    if (hwnd) {
        Window* w = FindWindow(*sys, hwnd);
        if (!w || !w->queue) {
            return 0;
        }
        q = w->queue;
    } else {
        q = CurrentQueue(*sys);
        if (!q) {
            return 0;
        }
        idTimer = sys->nextTimerId++;
    }
    dtTimeout = std::max(dtTimeout, TIMER_TICK_MS);
    const auto due = std::chrono::steady_clock::now() + std::chrono::milliseconds(dtTimeout);
    for (Timer& t : q->timers) {
        if (t.hwnd == hwnd && t.id == idTimer) {
            t.period = dtTimeout;
            t.due = due;
            WakeQueue(q);
            return hwnd ? TRUE : idTimer;
        }
    }
    q->timers.push_back(Timer{hwnd, idTimer, dtTimeout, due});
    WakeQueue(q);
    return hwnd ? TRUE : idTimer;
}

// Searches all queues, so any thread can stop the timer. Ticks are made from this list on demand,
// so one that was due but not yet fetched goes too.
BOOL WinStopTimer(HAB hab, HWND hwnd, ULONG idTimer) {
    (void)hab;
    System* sys = Current();
    if (!sys) {
        return FALSE;
    }
    auto lock = LockSystem(*sys);
    for (auto& [tid, q] : sys->queues) {
        auto& t = q->timers;
        auto it = std::find_if(t.begin(), t.end(), [&](const Timer& tm) {
            return tm.hwnd == hwnd && tm.id == idTimer;
        });
        if (it != t.end()) {
            t.erase(it);
            return TRUE;
        }
    }
    return FALSE;
}

namespace pm::win {

// Adds the event to the common input list; which window gets it is decided later, when a thread
// routes it in NextMessage. Every queue is woken, as any of them may do that.
void PostInput(const InputEvent& event) {
    System* sys = Current();
    if (!sys) {
        return;
    }
    auto lock = LockSystem(*sys);
    InputEvent e = event;
    // A time of 0 means the event has none yet.
    if (!e.time) {
        e.time = sys->Now();
    }
    sys->systemInput.push_back(e);
    for (auto& [tid, q] : sys->queues) {
        q->wake.notify_all();
    }
}

// Waits until every queue is idle and no input is pending. False on timeout or without a window
// system.
bool WaitIdle(std::chrono::milliseconds timeout) {
    System* sys = Current();
    if (!sys) {
        return false;
    }
    auto lock = LockSystem(*sys);
    const Queue* self = CurrentQueue(*sys);
    auto idle = [&] {
        // Until a program has a queue of its own there is nothing to wait
        // for yet, so nothing counts as settled (a script waits for it).
        const bool program =
            std::any_of(sys->queues.begin(), sys->queues.end(),
                        [&](const auto& e) { return e.second.get() != sys->desktop->queue; });
        // Input taken by another thread counts as unfinished until that thread asks for its next
        // message. The caller cannot ask while it is in here, so its own does not count.
        if (!program || !sys->systemInput.empty() || sys->routing ||
            (sys->inputOwner && sys->inputOwner != self)) {
            return false;
        }
        return std::all_of(sys->queues.begin(), sys->queues.end(), [&](const auto& e) {
            return QueueIdle(*e.second, e.second.get() == self);
        });
    };
    // Two idle looks a moment apart, so that work handed from one queue to
    // another in between is seen.
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (int seen = 0; seen < 2;) {
        // The lock is released during the wait. At the deadline the test is made once more, so a
        // system already idle passes even with a timeout of 0.
        if (!sys->idleCv.wait_until(lock, deadline, idle)) {
            return false;
        }
        ++seen;
        if (seen < 2) {
            sys->idleCv.wait_for(lock, std::chrono::milliseconds(5));
        }
    }
    return true;
}

} // namespace pm::win
