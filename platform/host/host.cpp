#include "platform/host/host.h"

#include <cstdlib>
#include <vector>

#include "platform/base/envvalue.h"
#include "platform/base/runfailed.h"

#include "platform/host/headless.h"
#include "platform/host/sdl.h"

namespace pm::host {

namespace {

bool Set(const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
}

} // namespace

std::unique_ptr<Driver> StartHost(win::Screen& screen, std::string& error) {
    std::string name;
    if (EnvName("PM_HOST", {"sdl", "headless"}, name, error) == EnvRead::Bad) {
        return nullptr;
    }
    if (name.empty()) {
        if (!Set("DISPLAY") && !Set("WAYLAND_DISPLAY")) {
            error = "no display: set PM_HOST=headless to run without one";
            return nullptr;
        }
        name = "sdl";
    }
    // The script is read and checked before the host shows anything: a bad
    // one ends the start.
    std::string script;
    std::vector<ScriptCommand> commands;
    if (EnvPath("PM_SCRIPT", script, error) == EnvRead::Bad ||
        (!script.empty() && !LoadScript(script, commands, error))) {
        return nullptr;
    }
    const auto play = [&](ScriptPlayer& player) {
        if (script.empty()) {
            return;
        }
        player.SetOnFailure([] {
            MarkRunFailed();
            CloseEveryFrame();
        });
        player.PlayCommands(script, std::move(commands));
    };
    if (name == "headless") {
        auto driver = StartHeadless(screen);
        play(driver->Script());
        return driver;
    }
    SdlOptions options;
    if (!SdlOptionsFromEnvironment(options, error)) {
        return nullptr;
    }
    auto driver = StartSdl(screen, options, error);
    if (driver) {
        play(driver->Script());
    }
    return driver;
}

} // namespace pm::host
