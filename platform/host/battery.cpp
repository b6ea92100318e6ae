/*
 * Judges from the text files in a power-supply folder whether the machine runs on battery, and
 * keeps the verdict for a while. BatteryWatch::OnBattery answers from its stored flag and calls
 * ReadOnBattery only once the interval has run out; ReadOnBattery walks the folder, asking
 * Attribute for each value it needs. The two environment readers supply a host's settings: whether
 * to pause at all, and which folder to watch.
 */
#include "platform/host/battery.h"

#include <dirent.h>

#include <fstream>
#include <string_view>

#include "platform/base/envvalue.h"

namespace pm::host {

namespace {

// The first line of a supply's attribute file, or "" when it has none.
std::string Attribute(const std::string& supply, const char* name) {
    std::ifstream in(supply + "/" + name);
    std::string line;
    // A file that cannot be read leaves `line` empty, so a supply without a scope is still
    // counted.
    std::getline(in, line);
    while (!line.empty() && (line.back() == '\n' || line.back() == ' ' || line.back() == '\r')) {
        line.pop_back();
    }
    return line;
}

} // namespace

bool ReadOnBattery(const std::string& folder) {
    DIR* dir = opendir(folder.c_str());
    if (!dir) {
        return false; // no supplies known: not a machine that runs on battery
    }
    bool adapterOnline = false;
    bool discharging = false;
    while (const dirent* e = readdir(dir)) {
        const std::string_view name(e->d_name);
        if (name == "." || name == "..") {
            continue;
        }
        const std::string supply = folder + "/" + e->d_name;
        if (Attribute(supply, "scope") == "Device") {
            continue;
        }
        const std::string type = Attribute(supply, "type");
        if (type == "Mains" || type == "USB") {
            adapterOnline = adapterOnline || Attribute(supply, "online") == "1";
        } else if (type == "Battery") {
            discharging = discharging || Attribute(supply, "status") == "Discharging";
        }
    }
    closedir(dir);
    // Decided only after the whole folder is read: entries come in no set order, and one online
    // adapter outweighs a discharging battery seen earlier.
    return discharging && !adapterOnline;
}

bool PauseOnBatteryFromEnvironment(bool& pause, std::string& error) {
    std::string value;
    if (EnvName("PM_BATTERY", {"pause", "run"}, value, error) == EnvRead::Bad) {
        return false;
    }
    pause = value != "run";
    return true;
}

std::string PowerSupplyFolder() {
    std::string root, error;
    if (EnvPath("PM_SYSFS_ROOT", root, error) != EnvRead::Ok) {
        root = "/sys";
    }
    return root + "/class/power_supply";
}

bool BatteryWatch::OnBattery(Clock::time_point now) {
    if (now >= next_) {
        // Counted from this call's `now`: a read at 12 s serves the calls before 17 s.
        next_ = now + kInterval;
        onBattery_ = ReadOnBattery(folder_);
    }
    return onBattery_;
}

} // namespace pm::host
