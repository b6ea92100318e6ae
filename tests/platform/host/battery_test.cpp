// Whether the machine runs on battery, read from fake power-supply folders:
// every adapter offline and a battery of the machine's own discharging.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <unistd.h>

#include "platform/host/battery.h"

namespace pm::host {
namespace {

namespace fs = std::filesystem;

using Supply = std::map<std::string, std::string>; // attribute file: its line

// The tests of one process share a path, since its name holds only the process id. The constructor
// therefore clears what an earlier run may have left there, and the destructor removes the folder
// after each test.
class FakeSupplies : public ::testing::Test {
  protected:
    FakeSupplies() {
        folder_ = fs::temp_directory_path() / ("pm-battery-" + std::to_string(getpid()));
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    ~FakeSupplies() override { fs::remove_all(folder_); }

    // Replaces the whole folder rather than adding to it, so a supply from the case before can't
    // linger. A supply with an empty attribute map still gets its directory, which is how the
    // "odd" case comes about. Each temporary stream closes at the end of its statement, so the
    // files are complete when Put returns.
    void Put(const std::map<std::string, Supply>& supplies) {
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        for (const auto& [name, attributes] : supplies) {
            fs::create_directories(folder_ / name);
            for (const auto& [file, line] : attributes) {
                std::ofstream(folder_ / name / file) << line << "\n";
            }
        }
    }
    std::string Folder() const { return folder_.string(); }

  private:
    fs::path folder_;
};

const Supply kAcOn{{"type", "Mains"}, {"online", "1"}};
const Supply kAcOff{{"type", "Mains"}, {"online", "0"}};
const Supply kUsbOn{{"type", "USB"}, {"online", "1"}};
const Supply kDischarging{{"type", "Battery"}, {"status", "Discharging"}};
const Supply kCharging{{"type", "Battery"}, {"status", "Charging"}};
const Supply kFull{{"type", "Battery"}, {"status", "Full"}};
// Differs from kDischarging only in its scope line, so the case that uses it shows that the scope
// decides: the adapter is off and a cell discharges, yet false is expected.
const Supply kMouse{{"type", "Battery"}, {"status", "Discharging"}, {"scope", "Device"}};

TEST_F(FakeSupplies, OnBatteryOnlyWithEveryAdapterOffAndABatteryDischarging) {
    const struct {
        const char* what;
        std::map<std::string, Supply> supplies;
        bool onBattery;
    } cases[] = {
        {"no supplies at all (a desktop machine)", {}, false},
        {"on the adapter, charging", {{"AC", kAcOn}, {"BAT0", kCharging}}, false},
        {"adapter unplugged", {{"AC", kAcOff}, {"BAT0", kDischarging}}, true},
        {"no adapter listed, discharging", {{"BAT0", kDischarging}}, true},
        {"one of two batteries discharging",
         {{"AC", kAcOff}, {"BAT0", kFull}, {"BAT1", kDischarging}},
         true},
        {"a second adapter online",
         {{"AC", kAcOff}, {"AC1", kAcOn}, {"BAT0", kDischarging}},
         false},
        {"charging through USB-C",
         {{"AC", kAcOff}, {"ucsi", kUsbOn}, {"BAT0", kDischarging}},
         false},
        {"unplugged, battery full and not discharging", {{"AC", kAcOff}, {"BAT0", kFull}}, false},
        {"only a wireless mouse's cell discharging",
         {{"AC", kAcOff}, {"hid-mouse", kMouse}},
         false},
        {"a supply without attributes", {{"odd", {}}, {"AC", kAcOn}}, false},
    };
    for (const auto& c : cases) {
        Put(c.supplies);
        EXPECT_EQ(ReadOnBattery(Folder()), c.onBattery) << c.what;
    }
    // A folder that can't be found reads like one without supplies: not on battery.
    EXPECT_FALSE(ReadOnBattery(Folder() + "/missing"));
}

TEST_F(FakeSupplies, TheWatchReadsAtMostOnceEveryFiveSeconds) {
    Put({{"AC", kAcOn}, {"BAT0", kCharging}});
    BatteryWatch watch(Folder());
    // The test passes the times in, so it needs no sleeping. The files change between calls, and
    // an answer that lags behind them shows that no new read took place.
    const auto t0 = BatteryWatch::Clock::now();
    EXPECT_FALSE(watch.OnBattery(t0));
    Put({{"AC", kAcOff}, {"BAT0", kDischarging}});
    EXPECT_FALSE(watch.OnBattery(t0 + std::chrono::seconds(4)));
    EXPECT_TRUE(watch.OnBattery(t0 + BatteryWatch::kInterval));
    Put({{"AC", kAcOn}, {"BAT0", kCharging}});
    // Nine seconds is only four after the read at five, so the old answer stands. At ten the
    // interval has passed again and the adapter is noticed.
    EXPECT_TRUE(watch.OnBattery(t0 + std::chrono::seconds(9)));
    EXPECT_FALSE(watch.OnBattery(t0 + std::chrono::seconds(10)));
}

TEST(PauseOnBattery, PmBatteryIsPauseOrRun) {
    const struct {
        const char* value; // null: unset
        bool ok;
        bool pause;
    } cases[] = {
        {nullptr, true, true}, {"", true, true},       {"pause", true, true}, {"run", true, false},
        {"Run", false, false}, {"run ", false, false}, {"1", false, false},   {"yes", false, false},
    };
    for (const auto& c : cases) {
        // The last argument of setenv lets each value replace the one of the case before.
        c.value ? (void)setenv("PM_BATTERY", c.value, 1) : (void)unsetenv("PM_BATTERY");
        // Starts as false, so the cases that expect true pass only if the call writes the default
        // itself.
        bool pause = false;
        std::string error;
        EXPECT_EQ(PauseOnBatteryFromEnvironment(pause, error), c.ok) << (c.value ? c.value : "");
        if (c.ok) {
            EXPECT_EQ(pause, c.pause) << c.value;
        } else {
            EXPECT_NE(error.find("PM_BATTERY"), std::string::npos) << error;
        }
    }
    unsetenv("PM_BATTERY");
}

} // namespace
} // namespace pm::host
