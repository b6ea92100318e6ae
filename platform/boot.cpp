// The platform's start-up. The first WinInitialize of a process finds no
// window system and calls BootSystem, which checks every variable of the
// environment the platform reads (a bad one is one line on standard error
// and the start fails, before anything shows), takes PM_SCREEN (WxH, default
// 1024x768) for the screen and which host to start (host/hostmode.h), then
// starts the desktop thread and that host. The host mode is the system value
// SV_HOSTMODE, set before the desktop starts: a module's desktop publishes no
// window and sees none of the other processes', and a module ends at once on
// SIGINT, SIGTERM or SIGHUP, with status 0, as a screen saver expects of the
// programs it runs.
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
#include <new>
#include <string>
#include <system_error>
#include <thread>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "platform/base/envvalue.h"
#include "platform/base/mutex.h"
#include "platform/base/printline.h"
#include "platform/base/runfailed.h"
#include "platform/base/threadname.h"
#include "platform/desktop/desktop.h"
#include "platform/gpi/text/font.h"
#include "platform/host/headless.h"
#include "platform/host/host.h"
#include "platform/host/session_bus.h"
#include "platform/host/signals.h"
#include "platform/win/programwindow.h"
#include "platform/win/switchlist.h"
#include "platform/win/system.h"

namespace pm {

namespace {

// Every variable the platform reads, each by the parser of its kind, so
// that a typo stops the start rather than being taken for something else
// later. The host driver's own (PM_SCALE, PM_FULLSCREEN, PM_HOST_STATS, PM_DESKTOP) are checked
// here too, whichever driver runs. False with the line to print in `error`.
bool CheckEnvironment(int& w, int& h, std::string& error) {
    unsigned long long n = 0;
    std::string s;
    if (EnvSize("PM_SCREEN", 64, 16384, w, h, error) == EnvRead::Bad ||
        EnvName("PM_HOST", {"sdl", "headless", "wallpaper"}, s, error) == EnvRead::Bad ||
        EnvNumber("PM_SCALE", 1, 8, n, error) == EnvRead::Bad ||
        EnvName("PM_FULLSCREEN", {"0", "1"}, s, error) == EnvRead::Bad ||
        EnvName("PM_HOST_STATS", {"0", "1"}, s, error) == EnvRead::Bad ||
        EnvName("PM_DESKTOP", {"0", "1"}, s, error) == EnvRead::Bad ||
        EnvNumber("PM_CLOCK", 0, 0xFFFFFFFFull, n, error) == EnvRead::Bad ||
        EnvNumber("PM_VERSION", 0, 0xFFFF, n, error) == EnvRead::Bad) {
        return false;
    }
    for (const char* path : {"PM_PROFILE", "PM_SCRIPT", "PM_LOG", "PM_RUNTIME_DIR"}) {
        if (EnvPath(path, s, error) == EnvRead::Bad) {
            return false;
        }
    }
    return true;
}

// The SDL host in a window of its own shows the program window unless
// PM_DESKTOP=1 asks for the whole desktop; the other hosts always show the
// whole desktop (or the program's picture alone).
bool ShowsProgramWindow(const host::HostChoice& choice) {
    std::string name, desktop, error;
    EnvName("PM_HOST", {"sdl", "headless", "wallpaper"}, name, error);
    EnvName("PM_DESKTOP", {"0", "1"}, desktop, error);
    return choice.mode == host::HostMode::Window && (name.empty() || name == "sdl") &&
           desktop != "1";
}

// The threads the platform runs for the process; kept to the end.
struct Running {
    Mutex<LockRank::Boot> mutex;
    std::unique_ptr<host::SignalWatch> signals;
    std::unique_ptr<host::Driver> driver;
    bool stopped = false;
};

Running& TheRunning() {
    static auto* running = new Running;
    return *running;
}

// Loading the system font reads fontconfig's whole setup and renders every
// glyph with FreeType, about 10 ms. On a thread of its own while this one
// starts the desktop and waits for the host to open its window, the font is
// ready when the program's first window asks for its metrics, instead of
// that wait following the host's start. Joined before the start returns:
// no thread of it outlives the start.
std::jthread StartLoadingFont() {
    static bool started = false;
    if (started) {
        return {}; // loaded once per process; a later start finds it there
    }
    started = true;
    try {
        std::jthread font([] { text::SystemMetrics(); });
        NameThread(font.native_handle(), "font");
        return font;
    } catch (const std::system_error&) {
        return {}; // no thread to spare: the first window loads it, as it would anyway
    }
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

// Runs at exit after StopPlatform: a run in which the platform saw a failure
// (MarkRunFailed) ends with status 1, whatever the program returned.
void EndWithFailureStatus() {
    if (!RunFailed()) {
        return;
    }
    std::fflush(nullptr);
#if defined(__SANITIZE_ADDRESS__)
    __lsan_do_leak_check(); // _exit skips the checker's own exit handler
#endif
    std::_Exit(1);
}

} // namespace

namespace win {

bool BootSystem() {
    // Registered first, so run last of the two.
    static const bool registered =
        std::atexit(EndWithFailureStatus) == 0 && std::atexit(StopPlatform) == 0;
    if (!registered) {
        PrintLine("the window system cannot arrange its own end");
        return false;
    }
    SetTerminateAction(std::this_thread::get_id(), StopPlatform);
    // Before any thread: it may set a variable.
    host::KeepToTheSessionBus();
    // First of all, so that no signal finds the process with its default
    // meaning; what one does before the host runs is said in host/signals.h.
    auto signals = host::WatchSignals();
    int w = 1024, h = 768;
    std::string bad;
    if (!CheckEnvironment(w, h, bad)) {
        PrintLine("%s", bad.c_str());
        return false;
    }
    host::HostChoice choice;
    std::string error;
    if (!host::ChooseHost(choice, error)) {
        PrintLine("%s", error.c_str());
        return false;
    }
    std::jthread font = StartLoadingFont(); // joined on the way out
    System* started = nullptr;
    try {
        started = &StartSystem(w, h);
    } catch (const std::bad_alloc&) {
        const unsigned long long mib = (4ull * w * h + (1u << 20) - 1) >> 20;
        PrintLine("PM_SCREEN=%dx%d asks for %llu MiB for the screen, more memory than can be had: "
                  "set a smaller size",
                  w, h, mib);
        return false;
    }
    System& sys = *started;
    SetHostMode(choice.mode == host::HostMode::Module      ? HOSTMODE_MODULE
                : choice.mode == host::HostMode::Wallpaper ? HOSTMODE_WALLPAPER
                                                           : HOSTMODE_WINDOW);
    SetProgramWindow(ShowsProgramWindow(choice));
    ClearSwitchList();
    if (!desktop::Start()) {
        PrintLine("the desktop could not be started");
        desktop::Stop();
        ShutdownSystem();
        return false;
    }
#if defined(__SANITIZE_THREAD__)
    // ThreadSanitizer does not see the host's shared memory with the X
    // server (shmat) take pages that the font's loading mapped and gave
    // back, and would take the host's first write there for a race with the
    // font's thread: under it the font is loaded before the host starts.
    if (font.joinable()) {
        font.join();
    }
#endif
    auto driver = host::StartHost(host::Port(sys.screen), choice, error);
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
    if (signals) {
        signals->Ready(choice.mode == host::HostMode::Module);
    }
    TheRunning().signals = std::move(signals);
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
