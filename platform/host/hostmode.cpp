/*
 * Reads the environment into a HostChoice, and later turns its monitor choice into the area a
 * wallpaper covers. ChooseHost checks the settings shared by the modes first, then looks for a
 * module's window, then for a wallpaper, and last for a monitor, using ParseWindowId and
 * ParseMonitor for the values. ChooseArena is a separate step, since it needs the display's real
 * list of monitors. The functions build their result in a local and assign the output only on
 * success, so a refusal leaves the caller's value as it was.
 */
#include "platform/host/hostmode.h"

#include <algorithm>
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
constexpr std::size_t kMaxMonitorName = 63;

bool NameCharacter(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == '.' ||
           c == ':';
}

std::string Listed(const Monitor& m, std::size_t i) {
    // A negative position brings its own minus sign, so a plus is added only from 0 up: "1 DP-1
    // 1920x1080-1920+0".
    return std::to_string(i) + " " + m.name + " " + std::to_string(m.width) + "x" +
           std::to_string(m.height) + (m.x < 0 ? "" : "+") + std::to_string(m.x) +
           (m.y < 0 ? "" : "+") + std::to_string(m.y) + (m.primary ? " (primary)" : "");
}

} // namespace

bool ParseMonitor(std::string_view text, MonitorChoice& out) {
    MonitorChoice c;
    c.all = false;
    unsigned long long n = 0;
    // A number is tried first. Digits out of range, such as 64, cannot then pass as a name,
    // because a name must start with a letter.
    if (ParseEnvNumber(text, 0, kMaxMonitor, n)) {
        c.number = static_cast<int>(n);
    } else if (!text.empty() && text.size() <= kMaxMonitorName &&
               std::isalpha(static_cast<unsigned char>(text[0])) &&
               std::all_of(text.begin(), text.end(), NameCharacter)) {
        c.name = std::string(text);
    } else {
        return false;
    }
    out = c;
    return true;
}

bool ChooseArena(const MonitorChoice& choice, const std::vector<Monitor>& monitors, Arena& out,
                 std::string& error) {
    Arena a;
    if (choice.all) {
        a.monitors = monitors;
    } else {
        for (std::size_t i = 0; i < monitors.size(); ++i) {
            // An empty name means the choice was made by number, an index into the list;
            // ParseMonitor fills only one of the two. The search stops at the first match, so of
            // two monitors with one name the earlier is taken.
            if (choice.name.empty() ? static_cast<int>(i) == choice.number
                                    : monitors[i].name == choice.name) {
                a.monitors.push_back(monitors[i]);
                break;
            }
        }
    }
    // Reached by an index past the end, by an unknown name, or by a display with no monitors, even
    // when all were asked for. The box below starts from the first monitor, so it needs this
    // check.
    if (a.monitors.empty()) {
        std::string there;
        for (std::size_t i = 0; i < monitors.size(); ++i) {
            there += (i ? ", " : "") + Listed(monitors[i], i);
        }
        const std::string asked =
            choice.all ? std::string()
                       : "PM_MONITOR=" +
                             (choice.name.empty() ? std::to_string(choice.number) : choice.name) +
                             " names no monitor: ";
        error =
            asked + (monitors.empty() ? "the display has no monitor" : "the display has " + there);
        return false;
    }
    // The box grows from the first monitor's edges to hold the others. With 1920x1080 at 0,0 and
    // 1280x1024 at 1920,0 the right edge becomes 3200 and the bottom stays 1080, so the box is
    // 3200x1080 and includes the strip below the shorter monitor.
    int x0 = a.monitors[0].x, y0 = a.monitors[0].y;
    int x1 = x0 + a.monitors[0].width, y1 = y0 + a.monitors[0].height;
    for (const Monitor& m : a.monitors) {
        x0 = std::min(x0, m.x);
        y0 = std::min(y0, m.y);
        x1 = std::max(x1, m.x + m.width);
        y1 = std::max(y1, m.y + m.height);
    }
    a.box = {choice.all ? std::string() : a.monitors[0].name, x0, y0, x1 - x0, y1 - y0, false};
    out = std::move(a);
    return true;
}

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
        // The result needs no check: each character is a hexadecimal digit, and 8 of them fit
        // easily in `n`. An id of all zeros is refused just below.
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
    // The root itself is not kept. It is read here to refuse a bad value with a message, because
    // PowerSupplyFolder would quietly fall back to /sys.
    if (!PauseOnBatteryFromEnvironment(c.pauseOnBattery, error) ||
        EnvPath("PM_SYSFS_ROOT", root, error) == EnvRead::Bad) {
        return false;
    }
    const std::pair<const char*, const char*> windows[] = {
        {"XSCREENSAVER_WINDOW", std::getenv("XSCREENSAVER_WINDOW")},
        {"PM_WINDOW_ID", std::getenv("PM_WINDOW_ID")}};
    // The order of the array is the precedence. A bad id in the first variable set ends the start;
    // the second is not tried in its place.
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
            // Returns before PM_HOST and PM_MONITOR are looked at, so neither can disturb a
            // module.
            out = c;
            return true;
        }
    }
    const char* host = Given(std::getenv("PM_HOST"));
    if (host && std::string_view(host) == "wallpaper") {
        // Wayland wins when both displays are set; DISPLAY matters only without it.
        c.wayland = Given(std::getenv("WAYLAND_DISPLAY")) != nullptr;
        if (!c.wayland && !Given(std::getenv("DISPLAY"))) {
            error = "PM_HOST=wallpaper needs a Wayland or X11 display: neither WAYLAND_DISPLAY nor "
                    "DISPLAY is set";
            return false;
        }
        c.mode = HostMode::Wallpaper;
    }
    // The wallpaper's, and the program window's in Background Mode.
    if (const char* m = Given(std::getenv("PM_MONITOR"))) {
        if (!ParseMonitor(m, c.monitor)) {
            error = "PM_MONITOR=\"" + EscapeForMessage(m) +
                    "\" is not a monitor: use 0 for the primary, 1 for the next, and so on, "
                    "or a monitor's name such as HDMI-A-1";
            return false;
        }
    }
    out = c;
    return true;
}

} // namespace pm::host
