#include "runtime_folder.h"

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace pmtest {

namespace {

std::string& Folder() {
    static std::string folder;
    return folder;
}
pid_t g_maker = 0;

// Only by the process that made it: a forked child that exits leaves it.
void RemoveFolder() {
    if (getpid() == g_maker) {
        std::error_code ec;
        std::filesystem::remove_all(Folder(), ec);
    }
}

} // namespace

const std::string& UseOwnRuntimeFolder() {
    std::string& folder = Folder();
    if (folder.empty()) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "pm-runtime-XXXXXX").string();
        if (!mkdtemp(pattern.data())) {
            std::abort(); // a test on the user's own registry would see the user's programs
        }
        folder = pattern;
        g_maker = getpid();
        std::atexit(RemoveFolder);
    }
    setenv("PM_RUNTIME_DIR", folder.c_str(), 1);
    return folder;
}

} // namespace pmtest
