// The desktop thread: owns the desktop window and the shell's windows and
// runs their message loop. The shell's main window is a small launcher in
// the top right corner; the task list (tasklist.h) starts hidden. As a
// wallpaper, a screen-saver module (SV_HOSTMODE) or the program window
// (programwindow.h) the screen is the program's picture alone, so the
// launcher stays hidden too (it still exists: programs look for it); a module
// publishes none of this system's frames and sees none of the other
// processes' (registry.h), because a screen saver's copies are no program
// windows the user switches to, and must not stop one another.
#include "platform/desktop/desktop.h"

#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/desktop/registry.h"
#include "platform/desktop/tasklist.h"
#include "platform/kernel/dos.h"
#include "platform/win/programwindow.h"
#include "platform/win/switchlist.h"
#include "platform/win/system.h"

#include "platform/base/mutex.h"
#include "platform/base/threadname.h"

namespace pm::desktop {

namespace {

struct State {
    Mutex<LockRank::DesktopThread> mutex;
    CondVar ready;
    bool started = false;
    bool ok = false;
    std::thread thread;
    HMQ hmq = 0;
    HWND main = 0;
    HWND tasks = 0;
};

State& TheDesktop() {
    static State* state = new State;
    return *state;
}

MRESULT DesktopProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
        case WM_PAINT: {
            RECTL r;
            HPS hps = WinBeginPaint(hwnd, 0, &r);
            WinFillRect(hps, &r, SYSCLR_BACKGROUND);
            WinEndPaint(hps);
            return nullptr;
        }
        default:
            return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

void Run() {
    State& s = TheDesktop();
    const HAB hab = WinInitialize(0);
    const HMQ hmq = hab ? WinCreateMsgQueue(hab, 0) : 0;
    HWND main = 0, tasks = 0;
    if (hmq) {
        win::AdoptDesktopWindow(DesktopProc);
        RegisterShellClasses(hab);
        USHORT ver = 0;
        DosGetVersion(&ver);
        ULONG fcf = FCF_TITLEBAR | FCF_SIZEBORDER;
        HWND client;
        main = WinCreateStdWindow(HWND_DESKTOP, 0, &fcf, LAUNCHER_CLASS, ShellMainTitle(ver), 0, 0,
                                  0, &client);
        tasks = WinCreateStdWindow(HWND_DESKTOP, 0, &fcf, TASKLIST_CLASS, ShellTasksTitle(ver), 0,
                                   0, 0, &client);
        const HWND tasksClient = client;
        win::SetTaskListWindow(tasks);
        // The list shows the switch list as it is now.
        win::SetSwitchListListener(
            [tasksClient] { WinInvalidateRect(tasksClient, nullptr, FALSE); });
        const LONG sx = WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN);
        const LONG sy = WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN);
        const bool fLauncher = WinQuerySysValue(HWND_DESKTOP, SV_HOSTMODE) == HOSTMODE_WINDOW &&
                               !win::InProgramWindow();
        WinSetWindowPos(main, HWND_BOTTOM, sx - 188, sy - 64, 180, 56,
                        SWP_MOVE | SWP_SIZE | SWP_ZORDER | (fLauncher ? SWP_SHOW : 0));
        WinSetWindowPos(tasks, HWND_BOTTOM, (sx - 240) / 2, (sy - 200) / 2, 240, 200,
                        SWP_MOVE | SWP_SIZE | SWP_ZORDER);
    }
    if (hmq && WinQuerySysValue(HWND_DESKTOP, SV_HOSTMODE) != HOSTMODE_MODULE) {
        StartRegistry(DosQueryThreadId());
    }
    {
        std::lock_guard guard(s.mutex);
        s.hmq = hmq;
        s.main = main;
        s.tasks = tasks;
        s.ok = hmq && main && tasks;
        s.started = true;
    }
    s.ready.notify_all();
    if (!hmq) {
        return;
    }
    QMSG qmsg;
    while (WinGetMsg(hab, &qmsg, 0, 0, 0)) {
        WinDispatchMsg(hab, &qmsg);
    }
    WinDestroyWindow(main);
    WinDestroyWindow(tasks);
    WinDestroyMsgQueue(hmq);
    WinTerminate(hab);
}

} // namespace

// Decided by the low byte alone: 0x000B (11) gives "Desktop Manager", 0x000A (10) still gives
// "Start Programs".
const char* ShellMainTitle(USHORT version) {
    return (version & 0xFF) > 10 ? "Desktop Manager" : "Start Programs";
}

const char* ShellTasksTitle(USHORT version) {
    return (version & 0xFF) > 10 ? "Task List" : "Task Manager";
}

bool Start() {
    State& s = TheDesktop();
    {
        std::lock_guard guard(s.mutex);
        if (s.thread.joinable()) {
            return s.ok;
        }
        s.started = false;
    }
    s.thread = std::thread(Run);
    NameThread(s.thread, "desktop");
    std::unique_lock lock(s.mutex);
    s.ready.wait(lock, [&] { return s.started; });
    return s.ok;
}

void Stop() {
    State& s = TheDesktop();
    if (!s.thread.joinable()) {
        return;
    }
    HMQ hmq;
    {
        std::lock_guard guard(s.mutex);
        hmq = s.hmq;
    }
    if (hmq) {
        WinPostQueueMsg(hmq, WM_QUIT, nullptr, nullptr);
    }
    s.thread.join();
    win::SetTaskListWindow(0);
    win::SetSwitchListListener(nullptr);
    StopRegistry();
    std::lock_guard guard(s.mutex);
    s.hmq = 0;
    s.main = s.tasks = 0;
}

HWND ShellMainWindow() {
    std::lock_guard guard(TheDesktop().mutex);
    return TheDesktop().main;
}

HWND ShellTasksWindow() {
    std::lock_guard guard(TheDesktop().mutex);
    return TheDesktop().tasks;
}

} // namespace pm::desktop
