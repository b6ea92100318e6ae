/*
 * Reads the environment into a HostChoice. A window id gives Module; without one,
 * PM_HOST=wallpaper gives Wallpaper; otherwise the mode stays Window, and other PM_HOST values are
 * left for StartHost to check. ChooseHost fills a local copy and assigns it to out only on
 * success, so a failed call leaves out as it was.
 */
#include "platform/host/hostmode.h"

#include <charconv>
#include <cstdlib>
#include <string_view>
#include <utility>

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
    int base = 10;
    // "0x1A" loses its prefix and reads as 26. A bare "0x" is too short for this branch and stays
    // decimal, where the x stops the parse and the text is refused.
    if (v.size() > 2 && v[0] == '0' && (v[1] == 'x' || v[1] == 'X')) {
        v.remove_prefix(2);
        base = 16;
    }
    if (v.empty() || v[0] == '+' || v[0] == '-') {
        return false;
    }
    // At least 64 bits wide, so 0x100000000 is read in full and then refused by the range test,
    // even where unsigned long has only 32 bits.
    unsigned long long n = 0;
    const auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), n, base);
    if (ec != std::errc() || p != v.data() + v.size() || n == 0 || n > 0xFFFFFFFFull) {
        return false;
    }
    id = static_cast<unsigned long>(n);
    return true;
}

bool ChooseHost(HostChoice& out, std::string& error) {
    HostChoice c;
    const std::pair<const char*, const char*> windows[] = {
        {"XSCREENSAVER_WINDOW", std::getenv("XSCREENSAVER_WINDOW")},
        {"PM_WINDOW_ID", std::getenv("PM_WINDOW_ID")}};
    for (const auto& [name, value] : windows) {
        // An empty variable is skipped, but a bad id ends the choice: a wrong XSCREENSAVER_WINDOW
        // does not fall through to PM_WINDOW_ID.
        if (const char* v = Given(value)) {
            if (!ParseWindowId(v, c.window)) {
                error = std::string(name) + "=" + v +
                        " does not name a window: give its id in decimal or 0x hexadecimal";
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
        // Tested before DISPLAY because a Wayland session often sets DISPLAY too, for XWayland.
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
            const std::string_view v(m);
            int n = -1;
            const auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
            // The whole value must be a number: "1" gives monitor 1, "1a" stops short of the end,
            // and "64" is past kMaxMonitor.
            if (ec != std::errc() || p != v.data() + v.size() || n < 0 || n > kMaxMonitor) {
                error = "PM_MONITOR=" + std::string(v) +
                        " is not a monitor: use 0 for the primary, 1 for the next, and so on";
                return false;
            }
            c.monitor = n;
        }
        c.mode = HostMode::Wallpaper;
    }
    out = c;
    return true;
}

} // namespace pm::host
