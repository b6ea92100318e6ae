// StartHost: which driver PM_HOST and the display variables choose, and the
// one-line messages when none can start.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <unistd.h>

#include "fixture.h"
#include "platform/host/headless.h"
#include "platform/host/host.h"
#include "platform/host/sdl.h"

namespace pm::host {
namespace {

// Sets variables for one test and puts the old values back afterwards.
class Env : public ::testing::Test {
  protected:
    // Just these names are saved, cleared and restored. A test that sets another variable would
    // leak it into the tests after it.
    static constexpr const char* kNames[] = {"PM_HOST",        "PM_SCRIPT", "PM_SCALE",
                                             "PM_FULLSCREEN",  "DISPLAY",   "WAYLAND_DISPLAY",
                                             "SDL_VIDEODRIVER"};
    Env() {
        for (const char* n : kNames) {
            const char* v = std::getenv(n);
            // Copied into a string before the variable changes, since the pointer from getenv may
            // not outlive that. The optional keeps an unset variable apart from one set to
            // nothing, so the destructor can restore either state.
            saved_[n] = v ? std::optional<std::string>(v) : std::nullopt;
            unsetenv(n);
        }
        // Whatever SDL is asked for here, it draws nowhere.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
    }
    ~Env() override {
        for (const auto& [n, v] : saved_) {
            if (v) {
                setenv(n.c_str(), v->c_str(), 1);
            } else {
                unsetenv(n.c_str());
            }
        }
    }
    static void Set(const char* name, const char* value) { setenv(name, value, 1); }

    // Belongs to the fixture, so it outlives the drivers that the test bodies start on it.
    win::Screen screen{64, 48};

  private:
    std::map<std::string, std::optional<std::string>> saved_;
};

TEST_F(Env, NoDisplayAsksForHeadless) {
    // The cast gives both entries one type, without which the list would not compile. The null
    // entry leaves PM_HOST unset; the empty one sets it to nothing and must give the same message.
    for (const char* host : {static_cast<const char*>(nullptr), ""}) {
        if (host) {
            Set("PM_HOST", host);
        }
        std::string error;
        EXPECT_EQ(StartHost(screen, error), nullptr);
        EXPECT_EQ(error, "no display: set PM_HOST=headless to run without one");
    }
}

TEST_F(Env, DriverIsChosen) {
    const struct {
        const char* host;
        const char* display;
        const char* wayland;
        bool sdl;
    } cases[] = {
        {"headless", nullptr, nullptr, false},
        {"headless", ":0", nullptr, false}, // asked for, even with a display
        {"sdl", nullptr, nullptr, true},    // SDL says whether it can start
        {nullptr, ":99", nullptr, true},
        {nullptr, nullptr, "wayland-0", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.host ? c.host : "-") + " " + (c.display ? c.display : "-"));
        // Every case sets or clears all three variables, so nothing carries over from the case
        // before. The cast to void matches the type of Set, as both branches must agree.
        c.host ? Set("PM_HOST", c.host) : (void)unsetenv("PM_HOST");
        c.display ? Set("DISPLAY", c.display) : (void)unsetenv("DISPLAY");
        c.wayland ? Set("WAYLAND_DISPLAY", c.wayland) : (void)unsetenv("WAYLAND_DISPLAY");
        std::string error;
        std::unique_ptr<Driver> driver = StartHost(screen, error);
        ASSERT_NE(driver, nullptr) << error;
        // The type of the object tells which driver was chosen. Both types are checked, so a third
        // kind of driver would fail too.
        EXPECT_EQ(dynamic_cast<Sdl*>(driver.get()) != nullptr, c.sdl);
        EXPECT_EQ(dynamic_cast<Headless*>(driver.get()) != nullptr, !c.sdl);
        // Stopped before the next case starts another driver on the same screen.
        driver->Stop();
    }
}

TEST_F(Env, BadValuesAreNamed) {
    const struct {
        const char* name;
        const char* value;
        const char* mentions;
    } cases[] = {
        {"PM_HOST", "x11", "PM_HOST=\"x11\" is not accepted: use sdl, headless or wallpaper"},
        {"PM_HOST", "SDL", "PM_HOST=\"SDL\""},
        {"PM_HOST", " sdl", "PM_HOST=\" sdl\""},
        {"PM_SCALE", "0", "PM_SCALE=\"0\""},
        {"PM_SCALE", "2x", "PM_SCALE=\"2x\""},
        {"PM_SCALE", "02", "PM_SCALE=\"02\""},
        {"PM_SCALE", "9", "from 1 to 8"},
        {"PM_FULLSCREEN", "yes", "PM_FULLSCREEN=\"yes\" is not accepted: use 0 or 1"},
        {"PM_SCRIPT", " x", "PM_SCRIPT=\" x\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        // A valid driver is named first, so that a bad PM_SCALE, PM_FULLSCREEN or PM_SCRIPT is the
        // one thing to complain about. The cases for PM_HOST overwrite it on the next line.
        Set("PM_HOST", "sdl");
        Set(c.name, c.value);
        std::string error;
        EXPECT_EQ(StartHost(screen, error), nullptr);
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
        // The message has to stay on one line, even though it quotes the value it was given.
        EXPECT_EQ(error.find('\n'), std::string::npos);
        unsetenv(c.name);
    }
}

TEST_F(Env, SdlThatCannotStartSaysSo) {
    Set("PM_HOST", "sdl");
    // Replaces the dummy driver set by the constructor with a name SDL doesn't know, so that its
    // start fails.
    Set("SDL_VIDEODRIVER", "no-such-driver");
    std::string error;
    EXPECT_EQ(StartHost(screen, error), nullptr);
    EXPECT_NE(error.find("SDL"), std::string::npos) << error;
}

TEST_F(Env, ScriptIsPlayed) {
    // The script needs a window to click and a frame to close, which the fixture's own screen
    // lacks.
    test::Desk desk;
    const auto file = std::filesystem::temp_directory_path() /
                      ("host_env_" + std::to_string(::getpid()) + ".txt");
    {
        // The block closes the stream, so the whole script is on disk before StartHost gets its
        // path.
        std::ofstream out(file);
        out << "click 1 50 40\nquit\n";
    }
    Set("PM_HOST", "headless");
    Set("PM_SCRIPT", file.string().c_str());
    std::string error;
    auto driver = StartHost(desk.Screen(), error);
    ASSERT_NE(driver, nullptr) << error;
    auto* headless = dynamic_cast<Headless*>(driver.get());
    ASSERT_NE(headless, nullptr);
    // The file is removed only after the script has finished, and the messages are counted after
    // that too.
    ASSERT_TRUE(headless->Script()->WaitFinished(std::chrono::seconds(60)));
    std::filesystem::remove(file);
    // One press from the click line and one WM_CLOSE from the quit line.
    EXPECT_EQ(desk.Take({WM_BUTTON1DOWN, WM_CLOSE}).size(), 2u);
    driver->Stop();
}

} // namespace
} // namespace pm::host
