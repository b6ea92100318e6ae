#include "platform/host/host.h"

#include <cstdlib>
#include <string_view>

#include "platform/host/headless.h"
#include "platform/host/sdl.h"
#include "platform/host/xmodule.h"

namespace pm::host {

namespace {

bool Set(const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
}

} // namespace

std::unique_ptr<Driver> StartHost(win::Screen& screen, std::string& error) {
    HostChoice choice;
    if (!ChooseHost(choice, error)) {
        return nullptr;
    }
    return StartHost(screen, choice, error);
}

std::unique_ptr<Driver> StartHost(win::Screen& screen, const HostChoice& choice,
                                  std::string& error) {
    if (choice.mode == HostMode::Module) {
        return StartModule(screen, choice.window, error);
    }
    const char* env = std::getenv("PM_HOST");
    std::string_view name = env ? env : "";
    if (name.empty()) {
        if (!Set("DISPLAY") && !Set("WAYLAND_DISPLAY")) {
            error = "no display: set PM_HOST=headless to run without one";
            return nullptr;
        }
        name = "sdl";
    }
    const char* script = std::getenv("PM_SCRIPT");
    if (name == "headless") {
        auto driver = StartHeadless(screen);
        if (script && *script) {
            driver->PlayScript(script); // a bad script is reported; the program runs on
        }
        return driver;
    }
    if (name == "sdl" || choice.mode == HostMode::Wallpaper) {
        SdlOptions options;
        if (!SdlOptionsFromEnvironment(options, error)) {
            return nullptr;
        }
        options.wallpaper = choice.mode == HostMode::Wallpaper;
        options.monitor = choice.monitor;
        auto driver = StartSdl(screen, options, error);
        if (driver && script && *script) {
            driver->PlayScript(script);
        }
        return driver;
    }
    error = "PM_HOST=" + std::string(name) +
            " is not a host driver: use PM_HOST=sdl, PM_HOST=headless or PM_HOST=wallpaper";
    return nullptr;
}

} // namespace pm::host
