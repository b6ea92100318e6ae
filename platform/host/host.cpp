/*
 * Turns the host choice and the environment into one started driver, or null with a message. The
 * shorter StartHost makes the choice and hands it to the longer one, which sends a module straight
 * to its factory and otherwise settles the driver's name, loads the script, starts the driver and
 * only then plays the script on it.
 */
#include "platform/host/host.h"

#include <cstdlib>
#include <vector>

#include "platform/base/envvalue.h"
#include "platform/base/runfailed.h"

#include "platform/host/headless.h"
#include "platform/host/sdl.h"
#include "platform/host/wayland.h"
#include "platform/host/xmodule.h"

namespace pm::host {

namespace {

bool Set(const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
}

} // namespace

std::unique_ptr<Driver> StartHost(Port port, std::string& error) {
    HostChoice choice;
    if (!ChooseHost(choice, error)) {
        return nullptr;
    }
    return StartHost(port, choice, error);
}

std::unique_ptr<Driver> StartHost(Port port, const HostChoice& choice, std::string& error) {
    // Leaves before PM_HOST and PM_SCRIPT are read, so a bad value in either cannot stop a module.
    if (choice.mode == HostMode::Module) {
        return StartModule(port, choice.window, choice.pauseOnBattery, error);
    }
    std::string name;
    if (EnvName("PM_HOST", {"sdl", "headless", "wallpaper"}, name, error) == EnvRead::Bad) {
        return nullptr;
    }
    if (name.empty()) {
        // Only the default needs a display here; a host named in PM_HOST skips this check, and its
        // own factory reports what it lacks.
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
    // LoadScript runs only for a non-empty path; without one, `script` stays empty and nothing is
    // played below.
    if (EnvPath("PM_SCRIPT", script, error) == EnvRead::Bad ||
        (!script.empty() && !LoadScript(script, commands, error))) {
        return nullptr;
    }
    std::unique_ptr<Driver> driver;
    if (name == "headless") {
        driver = StartHeadless(port);
    } else if (choice.mode == HostMode::Wallpaper && choice.wayland) {
        SdlOptions sdl;
        if (!SdlOptionsFromEnvironment(sdl, error)) {
            return nullptr;
        }
        driver =
            StartWaylandWallpaper(port, {choice.monitor, sdl.stats, choice.pauseOnBattery}, error);
    } else {
        SdlOptions options;
        if (!SdlOptionsFromEnvironment(options, error)) {
            return nullptr;
        }
        options.wallpaper = choice.mode == HostMode::Wallpaper;
        options.monitor = choice.monitor;
        options.pauseOnBattery = choice.pauseOnBattery;
        driver = StartSdl(port, options, error);
    }
    // A factory that failed returned null and has left its message in `error`.
    if (driver && driver->Script() && !script.empty()) {
        // Set before the commands start, so that a script failing on its first command already
        // finds the handler, which marks the run failed and closes the frames.
        driver->Script()->SetOnFailure([] {
            MarkRunFailed();
            Port::CloseEveryFrame();
        });
        driver->Script()->PlayCommands(script, std::move(commands));
    }
    return driver;
}

} // namespace pm::host
