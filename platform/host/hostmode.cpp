#include "platform/host/hostmode.h"

#include <cctype>
#include <charconv>
#include <cstdlib>
#include <string_view>
#include <utility>

#include "platform/base/envvalue.h"
#include "platform/host/battery.h"

namespace pm::host {

namespace {

// A variable's value, or null when it is unset or empty.
const char* Given(const char* v) {
    return v && *v ? v : nullptr;
}

constexpr int kMaxMonitor = 63;

} // namespace

bool ParseWindowId(const std::string& text, unsigned long& id) {
    std::string_view v(text);
    unsigned long long n = 0;
    if (v.size() > 2 && v[0] == '0' && (v[1] == 'x' || v[1] == 'X')) {
        // Hexadecimal: up to the 8 digits of 32 bits, zeros in front
        // included, as tools that print a fixed width give them.
        v.remove_prefix(2);
        if (v.size() > 8) {
            return false;
        }
        for (char c : v) {
            if (!std::isxdigit(static_cast<unsigned char>(c))) {
                return false;
            }
        }
        std::from_chars(v.data(), v.data() + v.size(), n, 16);
    } else if (!ParseEnvNumber(v, 1, 0xFFFFFFFFull, n)) {
        return false;
    }
    if (n == 0) {
        return false;
    }
    id = static_cast<unsigned long>(n);
    return true;
}

bool ChooseHost(HostChoice& out, std::string& error) {
    HostChoice c;
    std::string root;
    if (!PauseOnBatteryFromEnvironment(c.pauseOnBattery, error) ||
        EnvPath("PM_SYSFS_ROOT", root, error) == EnvRead::Bad) {
        return false;
    }
    const std::pair<const char*, const char*> windows[] = {
        {"XSCREENSAVER_WINDOW", std::getenv("XSCREENSAVER_WINDOW")},
        {"PM_WINDOW_ID", std::getenv("PM_WINDOW_ID")}};
    for (const auto& [name, value] : windows) {
        if (const char* v = Given(value)) {
            if (!ParseWindowId(v, c.window)) {
                error = std::string(name) + "=\"" + EscapeForMessage(v) +
                        "\" does not name a window: give its id in decimal or 0x hexadecimal";
                return false;
            }
            if (!Given(std::getenv("DISPLAY"))) {
                error = std::string(name) + " names a window, but DISPLAY is not set";
                return false;
            }
            c.mode = HostMode::Module;
            out = c;
            return true;
        }
    }
    const char* host = Given(std::getenv("PM_HOST"));
    if (host && std::string_view(host) == "wallpaper") {
        if (Given(std::getenv("WAYLAND_DISPLAY"))) {
            error = "PM_HOST=wallpaper needs an X11 session, and this one is Wayland "
                    "(WAYLAND_DISPLAY is set)";
            return false;
        }
        if (!Given(std::getenv("DISPLAY"))) {
            error = "PM_HOST=wallpaper needs an X11 display: DISPLAY is not set";
            return false;
        }
        if (const char* m = Given(std::getenv("PM_MONITOR"))) {
            unsigned long long n = 0;
            if (!ParseEnvNumber(m, 0, kMaxMonitor, n)) {
                error = "PM_MONITOR=\"" + EscapeForMessage(m) +
                        "\" is not a monitor: use 0 for the primary, 1 for the next, and so on";
                return false;
            }
            c.monitor = static_cast<int>(n);
        }
        c.mode = HostMode::Wallpaper;
    }
    out = c;
    return true;
}

} // namespace pm::host
