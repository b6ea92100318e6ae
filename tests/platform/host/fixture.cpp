/*
 * Runs a window system whose message loop has its own thread and records the input its windows
 * get, so that a test can drive it from outside and then see what arrived. The constructor starts
 * the system, then the thread, and waits until Run has made a frame and a test window. The window
 * procedures append to one global list, which Take empties. The destructor ends the loop, joins
 * the thread and shuts the system down last, because Run still needs it to destroy its windows.
 */
#include "fixture.h"

#include <algorithm>
#include <condition_variable>

#include "platform/win/input.h"

// Tests always make their system first; the platform's start-up is not
// part of these executables.
bool pm::win::BootSystem() {
    return false;
}

namespace pm::host::test {

namespace {

// Guards g_recorded, which the window thread fills and the test's thread takes. The handles and
// ready_ have their own mutex in Desk.
std::mutex g_mutex;
std::vector<Recorded> g_recorded;
PFNWP g_frameProc = nullptr;

void Record(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    std::lock_guard guard(g_mutex);
    g_recorded.push_back({hwnd, msg, LONGFROMMP(mp1), LONGFROMMP(mp2)});
}

bool IsInput(ULONG msg) {
    // The button test relies on the messages of all three buttons being numbered in one unbroken
    // range.
    return msg == WM_CHAR || msg == WM_MOUSEMOVE || msg == WM_MOUSEWHEEL ||
           msg == WM_SYSVALUECHANGED || msg == WM_CLOSE ||
           (msg >= WM_BUTTON1DOWN && msg <= WM_BUTTON3DBLCLK);
}

MRESULT TestProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (IsInput(msg)) {
        Record(hwnd, msg, mp1, mp2);
        // TRUE tells the system that the key was handled. Recorded messages never reach
        // WinDefWindowProc, so a WM_CLOSE does not end the loop.
        return msg == WM_CHAR ? MRFROMLONG(TRUE) : nullptr;
    }
    if (msg == WM_PAINT) {
        RECTL r;
        HPS hps = WinBeginPaint(hwnd, 0, &r);
        WinFillRect(hps, &r, CLR_RED);
        WinEndPaint(hps);
        return nullptr;
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

// The frame records WM_CLOSE instead of closing.
MRESULT FrameProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_CLOSE) {
        Record(hwnd, msg, mp1, mp2);
        return nullptr;
    }
    return g_frameProc(hwnd, msg, mp1, mp2);
}

} // namespace

Desk::Desk(int width, int height, Rect window) {
    sys_ = &win::StartSystem(width, height);
    {
        std::lock_guard guard(g_mutex);
        g_recorded.clear();
    }
    thread_ = std::thread(&Desk::Run, this, window);
    std::unique_lock lock(mutex_);
    // The condition is checked before sleeping, so a notification sent before this wait is not
    // missed.
    cv_.wait(lock, [&] { return ready_; });
}

Desk::~Desk() {
    WinPostQueueMsg(hmq_, WM_QUIT, nullptr, nullptr);
    thread_.join();
    win::ShutdownSystem();
}

void Desk::Run(Rect window) {
    HAB hab = WinInitialize(0);
    HMQ hmq = WinCreateMsgQueue(hab, 0);
    WinRegisterClass(hab, "hosttest", TestProc, 0, 0);
    ULONG fcf = 0;
    HWND frame = WinCreateWindow(HWND_DESKTOP, WC_FRAME, "frame", WS_VISIBLE, 0, 0, 10, 10, 0,
                                 HWND_BOTTOM, 1, &fcf, nullptr);
    g_frameProc = WinSubclassWindow(frame, FrameProc);
    HWND hwnd = WinCreateWindow(HWND_DESKTOP, "hosttest", "test", WS_VISIBLE, window.x0, window.y0,
                                window.Width(), window.Height(), 0, HWND_TOP, 2, nullptr, nullptr);
    // Key messages go to the window with the focus, so the test window needs it before the
    // constructor returns.
    WinSetFocus(HWND_DESKTOP, hwnd);
    {
        std::lock_guard guard(mutex_);
        hmq_ = hmq;
        hwnd_ = hwnd;
        frame_ = frame;
        ready_ = true;
    }
    cv_.notify_all();
    QMSG qmsg;
    while (WinGetMsg(hab, &qmsg, 0, 0, 0)) {
        WinDispatchMsg(hab, &qmsg);
    }
    WinDestroyWindow(hwnd);
    WinDestroyWindow(frame);
    WinDestroyMsgQueue(hmq);
    WinTerminate(hab);
}

std::vector<Recorded> Desk::Take(std::vector<ULONG> only) {
    win::WaitIdle(std::chrono::seconds(10));
    std::vector<Recorded> all;
    {
        std::lock_guard guard(g_mutex);
        // The swap empties the whole record: messages left out by the filter below are dropped,
        // not kept for the next call.
        all.swap(g_recorded);
    }
    if (only.empty()) {
        return all;
    }
    std::vector<Recorded> out;
    std::copy_if(all.begin(), all.end(), std::back_inserter(out), [&](const Recorded& r) {
        return std::find(only.begin(), only.end(), r.msg) != only.end();
    });
    return out;
}

} // namespace pm::host::test
