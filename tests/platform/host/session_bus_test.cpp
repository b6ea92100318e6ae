// No session bus is ever started for us: where none is named, libdbus is
// told so, and a bus the session names is left alone.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "platform/host/session_bus.h"

namespace pm::host {
namespace {

namespace fs = std::filesystem;

// Sets or unsets a variable for one test, and puts it back.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
        if (const char* old = std::getenv(name)) {
            old_ = old;
        }
        value ? setenv(name, value->c_str(), 1) : unsetenv(name);
    }
    ~ScopedEnv() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }

  private:
    const char* name_;
    std::optional<std::string> old_;
};

std::string Address() {
    const char* a = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    return a ? a : "(unset)";
}

TEST(SessionBus, OnlyAnUnnamedBusIsRefusedToLibdbus) {
    const fs::path runtime = fs::temp_directory_path() / ("pm-bus-" + std::to_string(getpid()));
    fs::remove_all(runtime);
    fs::create_directories(runtime);
    const fs::path empty = runtime / "empty";
    fs::create_directories(empty);
    // A folder with the login session's bus socket in it.
    const fs::path withBus = runtime / "session";
    fs::create_directories(withBus);
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    const std::string path = (withBus / "bus").string();
    ASSERT_LT(path.size(), sizeof addr.sun_path);
    path.copy(addr.sun_path, path.size());
    ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    // And one where "bus" is a plain file: not a bus.
    const fs::path withFile = runtime / "file";
    fs::create_directories(withFile);
    {
        std::FILE* f = std::fopen((withFile / "bus").c_str(), "w");
        ASSERT_TRUE(f);
        std::fclose(f);
    }

    struct Case {
        std::optional<std::string> address;
        std::optional<std::string> runtime;
        std::string after;
    };
    const Case cases[] = {
        {"unix:path=/run/user/1000/bus", std::nullopt, "unix:path=/run/user/1000/bus"},
        {std::nullopt, std::nullopt, "disabled:"},
        {"", empty.string(), "disabled:"},
        {std::nullopt, empty.string(), "disabled:"},
        {std::nullopt, withFile.string(), "disabled:"},
        {std::nullopt, withBus.string(), "(unset)"},
    };
    for (const Case& c : cases) {
        ScopedEnv a("DBUS_SESSION_BUS_ADDRESS", c.address);
        ScopedEnv r("XDG_RUNTIME_DIR", c.runtime);
        KeepToTheSessionBus();
        EXPECT_EQ(Address(), c.after)
            << c.address.value_or("(unset)") << " in " << c.runtime.value_or("(no runtime folder)");
    }
    close(fd);
    fs::remove_all(runtime);
}

} // namespace
} // namespace pm::host
