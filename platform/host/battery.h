// Whether the machine runs on its battery, for the hosts whose drawing
// nobody asked to watch (the wallpaper, the screen-saver module): they pause
// their frames meanwhile, unless PM_BATTERY=run. The program's own window
// draws whatever the power: whoever opened it wants to see it.
//
// On battery means: every AC adapter in /sys/class/power_supply (type Mains
// or USB) is offline, and a battery of the machine's own is discharging.
// Supplies whose scope is "Device" (a wireless mouse's or keyboard's cell)
// power something else and count for neither. A machine with no battery is
// never on battery.
//
// PM_SYSFS_ROOT (a test hook) puts the folder under another root, so that a
// test can fake the supplies: $PM_SYSFS_ROOT/class/power_supply.
#pragma once

#include <chrono>
#include <string>

namespace pm::host {

// Reads the supplies in `folder` now: true while on battery, as above.
bool ReadOnBattery(const std::string& folder);

// PM_BATTERY: unset, empty or "pause" pauses the frames on battery, "run"
// keeps drawing. False, with the one line to print, for any other value.
bool PauseOnBatteryFromEnvironment(bool& pause, std::string& error);

// The supplies' folder: /sys/class/power_supply, under PM_SYSFS_ROOT when
// that is set to a usable file name.
std::string PowerSupplyFolder();

// Asks the folder at most once every 5 seconds, and says what it last read.
// A host makes one when HostChoice::pauseOnBattery (hostmode.h) says so, with
// PowerSupplyFolder(). One thread uses it.
class BatteryWatch {
  public:
    using Clock = std::chrono::steady_clock;
    static constexpr auto kInterval = std::chrono::seconds(5);

    explicit BatteryWatch(std::string folder) : folder_(std::move(folder)) {}
    bool OnBattery(Clock::time_point now = Clock::now());

  private:
    std::string folder_;
    bool onBattery_ = false;
    Clock::time_point next_{};
};

} // namespace pm::host
