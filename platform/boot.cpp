// The platform's start-up. The first WinInitialize of a process finds no
// window system and calls BootSystem, which reads the environment: PM_SCREEN
// (WxH, default 1024x768) for the screen and which host to start
// (host/hostmode.h), then starts the desktop thread and that host. The host
// mode is the system value SV_HOSTMODE, set before the desktop starts: a
// module's desktop publishes no window and sees none of the other
// processes', and a module ends at once on SIGINT, SIGTERM or SIGHUP, with
// status 0, as a screen saver expects of the programs it runs.
//
// The end: the platform's own threads (the host driver's, its script
// player's, the desktop's) are stopped and joined when the booting thread
// calls WinTerminate, or at exit when the program returns without it; the
// exit handler is registered before any of those threads starts, so it runs
// before the destructors of everything made since. The window system itself
// (windows, handle tables, the screen) is never destroyed: a suspended thread
// of the program may still hold handles into it while the process ends, so
// what it could touch lives to the very end.
#include "platform/boot.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

#include "platform/base/printline.h"
#include "platform/desktop/desktop.h"
#include "platform/host/headless.h"
#include "platform/host/host.h"
#include "platform/host/signals.h"
#include "platform/win/switchlist.h"
#include "platform/win/system.h"

namespace pm {

namespace {

bool ParseScreen(const char* text, int& w, int& h) {
    if (!text) {
        return true;
    }
    int cw = 0, ch = 0;
    char tail = 0;
    if (std::sscanf(text, "%dx%d%c", &cw, &ch, &tail) != 2 || cw < 64 || ch < 64 || cw > 16384 ||
        ch > 16384) {
        return false;
    }
    w = cw;
    h = ch;
    return true;
}

// The threads the platform runs for the process; kept to the end.
struct Running {
    std::mutex mutex;
    std::unique_ptr<host::SignalWatch> signals;
    std::unique_ptr<host::Driver> driver;
    bool stopped = false;
};

Running& TheRunning() {
    static auto* running = new Running;
    return *running;
}

// Stops and joins the host driver's threads, then the desktop's. Once only;
// a second call (WinTerminate, then the exit handler) returns at once.
void StopPlatform() {
    Running& r = TheRunning();
    std::lock_guard guard(r.mutex);
    if (r.stopped) {
        return;
    }
    r.stopped = true;
    r.signals.reset();
    // The program's threads may never serve their queues again: the
    // desktop must not wait for an answer from them while it winds up.
    win::AbandonSends();
    if (r.driver) {
        r.driver->Stop();
    }
    desktop::Stop();
}

} // namespace

namespace win {

bool BootSystem() {
    static const bool registered = std::atexit(StopPlatform) == 0;
    if (!registered) {
        PrintLine("the window system cannot arrange its own end");
        return false;
    }
    SetTerminateAction(std::this_thread::get_id(), StopPlatform);
    int w = 1024, h = 768;
    if (!ParseScreen(std::getenv("PM_SCREEN"), w, h)) {
        PrintLine("PM_SCREEN must be WIDTHxHEIGHT, for instance 1024x768");
        return false;
    }
    host::HostChoice choice;
    std::string error;
    if (!host::ChooseHost(choice, error)) {
        PrintLine("%s", error.c_str());
        return false;
    }
    System& sys = StartSystem(w, h);
    SetHostMode(choice.mode == host::HostMode::Module      ? HOSTMODE_MODULE
                : choice.mode == host::HostMode::Wallpaper ? HOSTMODE_WALLPAPER
                                                           : HOSTMODE_WINDOW);
    ClearSwitchList();
    if (!desktop::Start()) {
        PrintLine("the desktop could not be started");
        desktop::Stop();
        ShutdownSystem();
        return false;
    }
    auto driver = host::StartHost(sys.screen, choice, error);
    if (!driver) {
        PrintLine("%s", error.c_str());
        desktop::Stop();
        ShutdownSystem();
        return false;
    }
    std::lock_guard guard(TheRunning().mutex);
    TheRunning().driver = std::move(driver);
    TheRunning().stopped = false;
    // From here SIGINT, SIGTERM and SIGHUP close every frame (host/signals.h).
    TheRunning().signals = host::WatchSignals(choice.mode == host::HostMode::Module);
    return true;
}

} // namespace win

HeadlessDesktop::HeadlessDesktop(int width, int height) {
    win::System& sys = win::StartSystem(width, height);
    win::ClearSwitchList();
    desktop::Start();
    host_ = host::StartHeadless(sys.screen);
}

HeadlessDesktop::~HeadlessDesktop() {
    if (host_) {
        host_->Stop();
    }
    desktop::Stop();
    win::ShutdownSystem();
}

} // namespace pm
