// ChooseHost: which mode the environment asks for, and the one-line messages
// for values that name no window or monitor, or a wallpaper outside X11.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <string>

#include "platform/host/hostmode.h"

namespace pm::host {
namespace {

// Checks how environment variables and short text values turn into a host choice: the mode, the
// window id, the monitor, and the box the chosen monitors cover. The fixture takes the listed
// variables out of the environment before a test and puts the earlier values back afterwards, so a
// desktop session's own settings cannot change a result. Tests of ChooseHost use it, set what one
// row needs and unset that again before the next row. The parsers and ChooseArena are handed their
// input directly and need no fixture. Monitor choices are compared as the text Described makes of
// them.
class HostModeEnv : public ::testing::Test {
  protected:
    // A variable that a test sets must be listed here, or a value the user had under that name
    // would be lost when the row unsets it.
    static constexpr const char* kNames[] = {
        "PM_HOST",      "PM_MONITOR",          "DISPLAY",    "WAYLAND_DISPLAY",
        "PM_WINDOW_ID", "XSCREENSAVER_WINDOW", "PM_BATTERY", "PM_SYSFS_ROOT"};
    HostModeEnv() {
        for (const char* n : kNames) {
            const char* v = std::getenv(n);
            // The value is copied into a string before unsetenv, because the pointer from getenv
            // belongs to the environment. A null pointer is kept as nullopt, so that a variable
            // that was unset stays distinct from one that was empty.
            saved_[n] = v ? std::optional<std::string>(v) : std::nullopt;
            unsetenv(n);
        }
    }
    ~HostModeEnv() override {
        for (const auto& [n, v] : saved_) {
            // Both arms are cast to void because setenv and unsetenv are called only for their
            // effect. A variable that was unset is removed again, not set to an empty string.
            v ? (void)setenv(n.c_str(), v->c_str(), 1) : (void)unsetenv(n.c_str());
        }
    }

  private:
    std::map<std::string, std::optional<std::string>> saved_;
};

TEST(ParseWindowId, DecimalAndHexadecimalOnly) {
    // Ids run from 1 to 0xFFFFFFFF, even where unsigned long is wider: 4294967295 passes and
    // 4294967296 does not. Leading zeros are refused in decimal, where 007 might be taken for
    // octal, but are fine after 0x. Signs and blanks, which strtoul would skip or accept, are
    // refused before and after the prefix.
    const struct {
        const char* text;
        bool ok;
        unsigned long id;
    } cases[] = {
        {"4194312", true, 4194312}, {"0x400008", true, 0x400008},
        {"0X1f", true, 0x1f},       {"4294967295", true, 0xFFFFFFFFul},
        {"4294967296", false, 0},   {"0", false, 0},
        {"0x", false, 0},           {"", false, 0},
        {"-5", false, 0},           {"+5", false, 0},
        {"12ab", false, 0},         {"0x12g", false, 0},
        {" 12", false, 0},          {"007", false, 0},
        {"00012", false, 0},        {"-0", false, 0},
        {"0x0000002a", true, 42},   {"0x1ffffffff", false, 0},
        {"0x-1", false, 0},         {"0x+1", false, 0},
        {"0x 1", false, 0},
    };
    for (const auto& c : cases) {
        unsigned long id = 0;
        EXPECT_EQ(ParseWindowId(c.text, id), c.ok) << c.text;
        // The id is compared only after success; what a refused text leaves in it is not laid down
        // here.
        if (c.ok) {
            EXPECT_EQ(id, c.id) << c.text;
        }
    }
}

// PM_MONITOR as read: "all", "#N" for a number, or the name.
std::string Described(const MonitorChoice& m) {
    // The order matters: `all` hides the other two fields, and a name hides the number. So {false,
    // -1, "HDMI-A-1"} reads as the name, and {false, 2, ""} as "#2".
    return m.all ? "all" : m.name.empty() ? "#" + std::to_string(m.number) : m.name;
}

TEST_F(HostModeEnv, TheEnvironmentChoosesTheMode) {
    // The window is 0 except in Module mode, where it is the parsed id: "0x2a" gives 42. An empty
    // PM_WINDOW_ID counts as not set, and PM_HOST=headless still gives Window here.
    const struct {
        std::map<std::string, std::string> env;
        HostMode mode;
        unsigned long window;
        const char* monitor;
    } cases[] = {
        {{}, HostMode::Window, 0, "all"},
        {{{"PM_HOST", "headless"}}, HostMode::Window, 0, "all"},
        {{{"PM_HOST", "wallpaper"}, {"DISPLAY", ":1"}}, HostMode::Wallpaper, 0, "all"},
        {{{"PM_HOST", "wallpaper"}, {"DISPLAY", ":1"}, {"PM_MONITOR", "2"}},
         HostMode::Wallpaper,
         0,
         "#2"},
        // The screen saver's variable wins over PM_HOST and over PM_WINDOW_ID.
        {{{"XSCREENSAVER_WINDOW", "0x2a"}, {"PM_HOST", "headless"}, {"DISPLAY", ":1"}},
         HostMode::Module,
         42,
         "all"},
        {{{"XSCREENSAVER_WINDOW", "7"}, {"PM_WINDOW_ID", "9"}, {"DISPLAY", ":1"}},
         HostMode::Module,
         7,
         "all"},
        {{{"PM_WINDOW_ID", "9"}, {"DISPLAY", ":1"}}, HostMode::Module, 9, "all"},
        {{{"PM_WINDOW_ID", ""}, {"PM_HOST", "sdl"}}, HostMode::Window, 0, "all"},
        // The window's Background Mode goes onto that monitor.
        {{{"PM_HOST", "sdl"}, {"PM_MONITOR", "HEADLESS-2"}}, HostMode::Window, 0, "HEADLESS-2"},
        {{{"PM_HOST", "wallpaper"}, {"DISPLAY", ":1"}, {"PM_MONITOR", "HDMI-A-1"}},
         HostMode::Wallpaper,
         0,
         "HDMI-A-1"},
        {{{"PM_HOST", "wallpaper"}, {"DISPLAY", ":1"}, {"PM_MONITOR", "0"}},
         HostMode::Wallpaper,
         0,
         "#0"},
        // With WAYLAND_DISPLAY set, on Wayland, whether DISPLAY is set too or not.
        {{{"PM_HOST", "wallpaper"}, {"DISPLAY", ":1"}, {"WAYLAND_DISPLAY", "wayland-1"}},
         HostMode::Wallpaper,
         0,
         "all"},
        {{{"PM_HOST", "wallpaper"}, {"WAYLAND_DISPLAY", "wayland-1"}, {"PM_MONITOR", "HEADLESS-2"}},
         HostMode::Wallpaper,
         0,
         "HEADLESS-2"},
    };
    for (const auto& c : cases) {
        for (const auto& [n, v] : c.env) {
            setenv(n.c_str(), v.c_str(), 1);
        }
        HostChoice choice;
        std::string error;
        // EXPECT and not ASSERT, so a failing row still reaches the loop that unsets its variables
        // and the later rows still run.
        EXPECT_TRUE(ChooseHost(choice, error)) << error;
        EXPECT_EQ(choice.mode, c.mode);
        EXPECT_EQ(choice.window, c.window);
        EXPECT_EQ(Described(choice.monitor), c.monitor);
        // Only a wallpaper can be on Wayland. The count is 0 or 1, so a wallpaper row with DISPLAY
        // alone expects false.
        EXPECT_EQ(choice.wayland, c.mode == HostMode::Wallpaper && c.env.count("WAYLAND_DISPLAY"));
        for (const auto& [n, v] : c.env) {
            unsetenv(n.c_str());
        }
    }
}

TEST_F(HostModeEnv, BadRequestsAreNamedOnOneLine) {
    // The message must match to the last character. Control bytes from the value appear as \x and
    // two hexadecimal digits, so a newline becomes \x0a and cannot break the message into two
    // lines or send an escape sequence to a terminal.
    const struct {
        std::map<std::string, std::string> env;
        const char* message;
    } cases[] = {
        {{{"XSCREENSAVER_WINDOW", "window"}, {"DISPLAY", ":1"}},
         "XSCREENSAVER_WINDOW=\"window\" does not name a window: give its id in decimal or 0x "
         "hexadecimal"},
        {{{"PM_WINDOW_ID", "0x400008"}}, "PM_WINDOW_ID names a window, but DISPLAY is not set"},
        {{{"PM_HOST", "wallpaper"}},
         "PM_HOST=wallpaper needs a Wayland or X11 display: neither WAYLAND_DISPLAY nor DISPLAY "
         "is set"},
        {{{"PM_HOST", "wallpaper"}, {"WAYLAND_DISPLAY", "wayland-1"}, {"PM_MONITOR", "DP 2"}},
         "PM_MONITOR=\"DP 2\" is not a monitor: use 0 for the primary, 1 for the next, and so on, "
         "or a monitor's name such as HDMI-A-1"},
        {{{"PM_WINDOW_ID", "1\n\x1b[2J"}, {"DISPLAY", ":1"}},
         "PM_WINDOW_ID=\"1\\x0a\\x1b[2J\" does not name a window: give its id in decimal or 0x "
         "hexadecimal"},
        {{{"PM_HOST", "wallpaper"}, {"DISPLAY", ":1"}, {"PM_MONITOR", "-1"}},
         "PM_MONITOR=\"-1\" is not a monitor: use 0 for the primary, 1 for the next, and so on, or "
         "a monitor's name "
         "such as HDMI-A-1"},
        {{{"PM_HOST", "wallpaper"}, {"DISPLAY", ":1"}, {"PM_MONITOR", "DP 2"}},
         "PM_MONITOR=\"DP 2\" is not a monitor: use 0 for the primary, 1 for the next, and so on, "
         "or a monitor's name "
         "such as HDMI-A-1"},
        {{{"PM_HOST", "wallpaper"}, {"DISPLAY", ":1"}, {"PM_MONITOR", "007"}},
         "PM_MONITOR=\"007\" is not a monitor: use 0 for the primary, 1 for the next, and so on, "
         "or a monitor's name "
         "such as HDMI-A-1"},
        {{{"PM_HOST", "wallpaper"}, {"DISPLAY", ":1"}, {"PM_MONITOR", "-0"}},
         "PM_MONITOR=\"-0\" is not a monitor: use 0 for the primary, 1 for the next, and so on, or "
         "a monitor's name "
         "such as HDMI-A-1"},
        {{{"PM_HOST", "wallpaper"}, {"DISPLAY", ":1"}, {"PM_MONITOR", "1\x1b]0;x\a"}},
         "PM_MONITOR=\"1\\x1b]0;x\\x07\" is not a monitor: use 0 for the primary, 1 for the "
         "next, and so on, or a monitor's name such as HDMI-A-1"},
    };
    for (const auto& c : cases) {
        for (const auto& [n, v] : c.env) {
            setenv(n.c_str(), v.c_str(), 1);
        }
        HostChoice choice;
        std::string error;
        EXPECT_FALSE(ChooseHost(choice, error));
        EXPECT_EQ(error, c.message);
        for (const auto& [n, v] : c.env) {
            unsetenv(n.c_str());
        }
    }
}

TEST(ParseMonitor, ANumberOrAName) {
    // Numbers run from 0 to 63 without leading zeros. A name may hold digits and hyphens but not
    // begin with either: "1x" and "-DP" are refused, and so is a blank at the end.
    const struct {
        const char* text;
        const char* read; // Described, or null when refused
    } cases[] = {
        {"0", "#0"},      {"63", "#63"},      {"64", nullptr},
        {"007", nullptr}, {"-1", nullptr},    {"HDMI-A-1", "HDMI-A-1"},
        {"DP-2", "DP-2"}, {"eDP-1", "eDP-1"}, {"HEADLESS-2", "HEADLESS-2"},
        {"1x", nullptr},  {"DP 2", nullptr},  {"DP-2 ", nullptr},
        {"", nullptr},    {"-DP", nullptr},   {"D\x1b[2J", nullptr},
    };
    for (const auto& c : cases) {
        MonitorChoice m;
        EXPECT_EQ(ParseMonitor(c.text, m), c.read != nullptr) << c.text;
        if (c.read) {
            EXPECT_EQ(Described(m), c.read) << c.text;
        }
    }
    // The longest name taken has 63 characters; one more is refused.
    std::string longName(63, 'A');
    MonitorChoice m;
    EXPECT_TRUE(ParseMonitor(longName, m));
    EXPECT_FALSE(ParseMonitor(longName + "A", m));
}

TEST(ChooseArena, EveryMonitorsBoxOrTheOneNamed) {
    // The primary first, as the drivers list them; the second one lower
    // and to the right, so the box has a corner on no monitor.
    const std::vector<Monitor> monitors = {{"DP-1", 0, 0, 1920, 1080, true},
                                           {"HDMI-A-1", 1920, 200, 1280, 1024, false}};
    // For both monitors the width is 1920 + 1280 = 3200 and the height is the larger of 1080 and
    // 200 + 1024 = 1224. Names are matched with regard to case, so "hdmi-a-1" fails, and the error
    // lists what could have been chosen.
    const struct {
        MonitorChoice choice;
        const char* box; // "WxH+X+Y monitors", or the error
    } cases[] = {
        {{}, "3200x1224+0+0 2"},
        {{false, 0, ""}, "1920x1080+0+0 1"},
        {{false, 1, ""}, "1280x1024+1920+200 1"},
        {{false, -1, "HDMI-A-1"}, "1280x1024+1920+200 1"},
        {{false, -1, "hdmi-a-1"},
         "PM_MONITOR=hdmi-a-1 names no monitor: the display has 0 DP-1 1920x1080+0+0 (primary), "
         "1 HDMI-A-1 1280x1024+1920+200"},
        {{false, 2, ""},
         "PM_MONITOR=2 names no monitor: the display has 0 DP-1 1920x1080+0+0 (primary), 1 "
         "HDMI-A-1 1280x1024+1920+200"},
    };
    for (const auto& c : cases) {
        Arena a;
        std::string error;
        std::string got = error;
        if (ChooseArena(c.choice, monitors, a, error)) {
            got = std::to_string(a.box.width) + "x" + std::to_string(a.box.height) + "+" +
                  std::to_string(a.box.x) + "+" + std::to_string(a.box.y) + " " +
                  std::to_string(a.monitors.size());
        } else {
            got = error;
        }
        EXPECT_EQ(got, c.box) << Described(c.choice);
    }
    Arena a;
    std::string error;
    // With no monitors even the default choice, all of them, fails: there is no box to give.
    EXPECT_FALSE(ChooseArena({}, {}, a, error));
    EXPECT_EQ(error, "the display has no monitor");
}

} // namespace
} // namespace pm::host
