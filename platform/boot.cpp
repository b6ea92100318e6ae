// The platform's start-up. The first WinInitialize of a process finds no
// window system and calls BootSystem, which reads the environment: PM_SCREEN
// (WxH, default 1024x768) for the screen, then starts the desktop thread and
// the host driver that PM_HOST names. At the end of the process the host and
// the desktop thread are stopped; the window system itself is left to the
// process's end, since a suspended thread of the program may still hold
// handles into it.
#include "platform/boot.h"

#include <cstdio>
#include <cstdlib>
#include <string>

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

// Stops the host and the desktop thread when the process ends normally.
struct Running {
    std::unique_ptr<host::SignalWatch> signals;
    std::unique_ptr<host::Driver> driver;
    ~Running() {
        signals.reset();
        if (driver) {
            driver->Stop();
        }
        desktop::Stop();
    }
};

Running& TheRunning() {
    static Running running;
    return running;
}

} // namespace

namespace win {

bool BootSystem() {
    int w = 1024, h = 768;
    if (!ParseScreen(std::getenv("PM_SCREEN"), w, h)) {
        PrintLine("PM_SCREEN must be WIDTHxHEIGHT, for instance 1024x768");
        return false;
    }
    System& sys = StartSystem(w, h);
    ClearSwitchList();
    if (!desktop::Start()) {
        PrintLine("the desktop could not be started");
        desktop::Stop();
        ShutdownSystem();
        return false;
    }
    std::string error;
    auto driver = host::StartHost(sys.screen, error);
    if (!driver) {
        PrintLine("%s", error.c_str());
        desktop::Stop();
        ShutdownSystem();
        return false;
    }
    TheRunning().driver = std::move(driver);
    // From here SIGINT, SIGTERM and SIGHUP close every frame (host/signals.h).
    TheRunning().signals = host::WatchSignals();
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
