// pmzelk-xscreensaver: puts "PM Zelk!" into the calling user's XScreenSaver
// list of hacks, or takes it out again.
//
//   pmzelk-xscreensaver add | remove
//
// XScreenSaver lists only the hacks of its `programs` setting, from
// ~/.xscreensaver or else from the system's application defaults; a module
// description alone does not put a hack there. This command writes nothing
// but ~/.xscreensaver (the file a link of that name points to), through a
// temporary file beside it and a rename, so the daemon never reads half a
// file. It is C++ rather than a shell script because the setting spans lines
// joined by backslashes, which sed and awk edit only with great care.
//
// The hack runs the program beside this command by its full path, whatever
// PATH the daemon was started with; the daemon names its window in
// XSCREENSAVER_WINDOW. A running daemon is told to read the file again.
#include <fcntl.h>
#include <pwd.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "tools/pmzelk-xscreensaver/programs.h"

extern char** environ;

namespace {

constexpr const char* kSystemList = "/etc/X11/app-defaults/XScreenSaver";
constexpr std::size_t kMaxFile = 1 << 20;
constexpr std::string_view kLabel = "\"PM Zelk!\"";

int Usage(FILE* out, int status) {
    std::fputs("usage: pmzelk-xscreensaver add | remove\n"
               "  add     puts PM Zelk! into your XScreenSaver list (~/.xscreensaver)\n"
               "  remove  takes it out again\n",
               out);
    return status;
}

int Fail(const std::string& what) {
    std::fprintf(stderr, "pmzelk-xscreensaver: %s\n", what.c_str());
    return 1;
}

std::string Reason() {
    return std::strerror(errno);
}

std::string HomeFolder() {
    if (const char* home = std::getenv("HOME"); home && *home) {
        return home;
    }
    const passwd* pw = getpwuid(getuid());
    return pw && pw->pw_dir ? pw->pw_dir : "";
}

// The folder this command runs from, where the program is installed too.
std::string OwnFolder() {
    char path[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) {
        return "";
    }
    std::string s(path, static_cast<std::size_t>(n));
    return s.substr(0, s.rfind('/'));
}

// Reads a whole regular file of at most kMaxFile bytes; false with the
// reason in `error`.
bool ReadFile(const std::string& path, std::string& text, std::string& error) {
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) {
        error = Reason();
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        error = "not a regular file";
        return false;
    }
    if (static_cast<std::size_t>(st.st_size) > kMaxFile) {
        error = "larger than 1 MiB";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    if (!in) {
        error = "cannot be read";
        return false;
    }
    text = all.str();
    return true;
}

// Writes `text` in place of `path` through a temporary file and a rename;
// the file keeps its permissions, a new one gets the usual ones.
bool WriteFile(const std::string& path, const std::string& text, bool exists, mode_t mode,
               std::string& error) {
    std::string temp = path + ".XXXXXX";
    const int fd = mkstemp(temp.data());
    if (fd < 0) {
        error = "cannot make a temporary file beside it: " + Reason();
        return false;
    }
    if (!exists) {
        const mode_t mask = umask(0);
        umask(mask);
        mode = 0644 & ~mask;
    }
    bool ok = fchmod(fd, mode) == 0;
    for (std::size_t done = 0; ok && done < text.size();) {
        const ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        ok = n > 0;
        done += ok ? static_cast<std::size_t>(n) : 0;
    }
    ok = ok && fsync(fd) == 0;
    if (!ok) {
        error = "cannot be written: " + Reason();
    }
    if (close(fd) != 0 && ok) {
        error = "cannot be written: " + Reason();
        ok = false;
    }
    if (ok && rename(temp.c_str(), path.c_str()) != 0) {
        error = "cannot be replaced: " + Reason();
        ok = false;
    }
    if (!ok) {
        unlink(temp.c_str());
    }
    return ok;
}

// Runs the command with its output thrown away or kept; its exit status, or
// -1 when it could not be run.
int Run(const char* const argv[], bool quiet) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (quiet) {
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    }
    pid_t pid = 0;
    const int failed =
        posix_spawnp(&pid, argv[0], &actions, nullptr, const_cast<char* const*>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed) {
        return -1;
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) {
            return -1;
        }
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The daemon reads the file again when it is told to restart; only one that
// runs on this display is told.
void TellTheDaemon() {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
        return;
    }
    const char* const version[] = {"xscreensaver-command", "-version", nullptr};
    if (Run(version, true) != 0) {
        return;
    }
    const char* const restart[] = {"xscreensaver-command", "-restart", nullptr};
    // The daemon may restart before it answers, which the command takes for
    // a failure: what counts is that the word was sent.
    if (Run(restart, true) >= 0) {
        std::puts("pmzelk-xscreensaver: told the running XScreenSaver to read it again");
    }
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        return Usage(stdout, 0);
    }
    if (argc != 2 || (std::strcmp(argv[1], "add") != 0 && std::strcmp(argv[1], "remove") != 0)) {
        return Usage(stderr, 2);
    }
    const bool add = std::strcmp(argv[1], "add") == 0;

    const std::string home = HomeFolder();
    if (home.empty()) {
        return Fail("there is no home folder (HOME is not set)");
    }
    std::string path = home + "/.xscreensaver";
    // A link (from a store of dotfiles, say) stays a link: its file is edited.
    struct stat st {};
    if (lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        char* real = realpath(path.c_str(), nullptr);
        if (!real) {
            return Fail(path + " is a link to nothing: " + Reason());
        }
        path = real;
        std::free(real);
    }
    const bool exists = stat(path.c_str(), &st) == 0;
    std::string text;
    std::string error;
    if (exists && !ReadFile(path, text, error)) {
        return Fail(path + ": " + error + "; it is left as it was");
    }
    if (!exists && !add) {
        std::printf("pmzelk-xscreensaver: PM Zelk! is not in XScreenSaver's list (there is no "
                    "%s)\n",
                    path.c_str());
        return 0;
    }

    pmzelk::xss::Edit edit;
    if (add) {
        std::string defaults;
        std::string why;
        if (!ReadFile(kSystemList, defaults, why)) {
            // Needed only when the file has no list of its own.
            defaults.clear();
        }
        const std::string entry =
            std::string(kLabel) + "  " + OwnFolder() + "/" + std::string(pmzelk::xss::kProgram);
        edit = pmzelk::xss::AddHack(text, defaults, entry);
        if (edit.error.rfind("the system's", 0) == 0) {
            return Fail(path + " has no list of hacks, and " + edit.error + " (" + kSystemList +
                        (why.empty() ? "" : ": " + why) + "; is xscreensaver installed?)");
        }
    } else {
        edit = pmzelk::xss::RemoveHack(text);
    }
    if (!edit.error.empty()) {
        return Fail(path + ": " + edit.error + "; it is left as it was");
    }
    if (!edit.changed) {
        std::printf("pmzelk-xscreensaver: PM Zelk! %s XScreenSaver's list (%s)\n",
                    add ? "is in" : "is not in", path.c_str());
        return 0;
    }
    if (!WriteFile(path, edit.text, exists, st.st_mode & 07777, error)) {
        return Fail(path + " " + error + "; it is left as it was");
    }
    std::printf("pmzelk-xscreensaver: PM Zelk! %s XScreenSaver's list (%s)\n",
                add ? "is now in" : "is taken out of", path.c_str());
    TellTheDaemon();
    return 0;
}
