/*
 * Sets up a real window with drawing surfaces for timed drawing and, on request, runs a second
 * thread that consumes screen changes at a steady rate. Open builds the system, desktop, window
 * and surfaces in that order, and Close joins the thread before taking them down. The thread
 * shares a mutex-guarded stop flag and two atomic counters with its caller.
 */
#include "bench/render/screen_frame.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "core/settings.h"
#include "platform/desktop/desktop.h"
#include "platform/host/port.h"
#include "platform/host/staging.h"
#include "platform/win/input.h"
#include "platform/win/system.h"
#include "platform/win/win.h"
#include "render/surfaces.h"

namespace screenframe {

namespace {

HAB g_hab = 0;
HMQ g_hmq = 0;
HWND g_hwnd = 0;

std::thread g_host;
std::mutex g_hostMutex;
std::condition_variable g_hostStop;
bool g_stopping = false;
std::atomic<long> g_takes{0};
std::atomic<long> g_pelsTaken{0};

// Nothing is drawn here; the empty begin/end pair validates the update region, without which
// WM_PAINT would keep coming back.
MRESULT ClientProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_PAINT) {
        HPS hps = WinBeginPaint(hwnd, 0, nullptr);
        WinEndPaint(hps);
        return nullptr;
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

// The SDL host's side of a refresh, without SDL: take the dirty region and
// copy its pels, under the window-system lock, stepped 1/60 s apart.
void HostMain() {
    pm::host::Staging staging;
    const pm::host::Port port(pm::win::Current()->screen);
    const auto interval = std::chrono::nanoseconds(1000000000 / 60);
    auto deadline = std::chrono::steady_clock::now() + interval;
    std::unique_lock lock(g_hostMutex);
    // The wait gives up the mutex while it sleeps and returns false at the deadline, which runs
    // one take; a set g_stopping ends the loop. The take itself holds the mutex, so a stop request
    // waits for it to finish.
    while (!g_hostStop.wait_until(lock, deadline, [] { return g_stopping; })) {
        const pm::host::Staging::Update u = port.TakeChanges(staging);
        long c = 0;
        for (const pm::Rect& r : u.rects) {
            c += static_cast<long>(r.Width()) * r.Height();
        }
        g_takes.fetch_add(1);
        g_pelsTaken.fetch_add(c);
        const auto now = std::chrono::steady_clock::now();
        // Missed refreshes are skipped, not made up: a take ending 40 ms after its deadline moves
        // it on three steps, to 50 ms.
        do {
            deadline += interval;
        } while (deadline <= now);
    }
}

} // namespace

bool Open(bool fMemPig, bool fHostTakes, std::string& strError) {
    pm::win::StartSystem(CX, CY);
    if (!pm::desktop::Start()) {
        strError = "no desktop";
        return false;
    }
    g_hab = WinInitialize(0);
    g_hmq = WinCreateMsgQueue(g_hab, 0);
    WinRegisterClass(g_hab, "BenchClient", ClientProc, 0, 0);
    g_hwnd = WinCreateWindow(HWND_DESKTOP, "BenchClient", "", WS_VISIBLE, 0, 0, CX, CY, 0, HWND_TOP,
                             0, nullptr, nullptr);
    // The program's own client surfaces (render/surfaces.h), Memory Pig
    // as large as the screen.
    SETTINGS.fMemPig = fMemPig ? 1 : 0;
    if (!g_hwnd || !CreateClientPS(g_hab, g_hwnd)) {
        strError = fMemPig ? "no client window or Memory Pig bitmap" : "no client window";
        return false;
    }
    // Whatever the desktop painted first is done before drawing starts.
    QMSG q;
    while (WinPeekMsg(g_hab, &q, 0, 0, 0, PM_REMOVE)) {
        WinDispatchMsg(g_hab, &q);
    }
    pm::win::WaitIdle(std::chrono::seconds(5));
    ResetViewport(CX, CY);
    RECTL r{0, 0, CX, CY};
    WinFillRect(hpsClient, &r, lBackColor);
    g_takes = 0;
    g_pelsTaken = 0;
    if (fHostTakes) {
        // A previous Close leaves the flag true, which would end the new thread at its first wait.
        // No lock is needed, as no host thread runs yet.
        g_stopping = false;
        g_host = std::thread(HostMain);
    }
    return true;
}

void Close() {
    if (g_host.joinable()) {
        {
            // Setting the flag under the mutex keeps the wakeup from falling between the host's
            // test and its sleep.
            std::lock_guard lock(g_hostMutex);
            g_stopping = true;
        }
        g_hostStop.notify_all();
        g_host.join();
    }
    if (SETTINGS.fMemPig) {
        DestroyMemPig();
    }
    SETTINGS.fMemPig = 0;
    if (hpsClient) {
        // The device context is fetched first because it can't be queried from a destroyed
        // presentation space.
        const HDC hdc = GpiQueryDevice(hpsClient);
        GpiDestroyPS(hpsClient);
        DevCloseDC(hdc);
        hpsClient = 0;
    }
    WinDestroyWindow(g_hwnd);
    WinDestroyMsgQueue(g_hmq);
    pm::desktop::Stop();
    pm::win::ShutdownSystem();
}

// The count outlives Close; the next Open resets it.
long Takes() {
    return g_takes.load();
}

long PelsTaken() {
    return g_pelsTaken.load();
}

} // namespace screenframe
