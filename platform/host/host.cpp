/*
 * Turns the environment into a running driver. The shorter StartHost has ChooseHost settle the
 * mode and hands it to the longer one, which branches to a module, the headless driver or SDL. For
 * the last two, PM_HOST and PM_SCRIPT are checked before the driver starts. A failed check returns
 * null with its reason in error.
 */
#include "platform/host/host.h"

#include <cstdlib>
#include <vector>

#include "platform/base/envvalue.h"
#include "platform/base/runfailed.h"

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
    // A module leaves before PM_SCRIPT is looked at, so a bad script cannot keep it from starting.
    if (choice.mode == HostMode::Module) {
        return StartModule(screen, choice.window, error);
    }
    std::string name;
    if (EnvName("PM_HOST", {"sdl", "headless", "wallpaper"}, name, error) == EnvRead::Bad) {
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
        // Set before playback begins, so that a command failing at once still finds the handler.
        // The run is marked as failed before the frames are asked to close.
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
    // The name "wallpaper" also ends up here, but it is the mode in choice that turns the option
    // on.
    options.wallpaper = choice.mode == HostMode::Wallpaper;
    options.monitor = choice.monitor;
    auto driver = StartSdl(screen, options, error);
    if (driver) {
        play(driver->Script());
    }
    return driver;
}

} // namespace pm::host
