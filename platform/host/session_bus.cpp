#include "platform/host/session_bus.h"

#include <cstdlib>
#include <string>
#include <sys/stat.h>

namespace pm::host {

void KeepToTheSessionBus() {
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (address && *address) {
        return;
    }
    // Where libdbus looks next: the user's bus of the login session.
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime) {
        struct stat st {};
        const std::string bus = std::string(runtime) + "/bus";
        if (stat(bus.c_str(), &st) == 0 && S_ISSOCK(st.st_mode)) {
            return;
        }
    }
    setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
}

} // namespace pm::host
