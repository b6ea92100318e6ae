/*
 * Publishes this process's frames to the user's other processes and lists theirs, using one file
 * per frame in a common folder. The file holds the title, and an exclusive flock kept through its
 * open descriptor shows that the owner is alive. StartRegistry installs the hooks for changes,
 * listing and raising as the top-level watcher, and StopRegistry removes them and withdraws the
 * files. A separate lock file in the same folder lets one process at a time through its start-up.
 * All state is in one Registry under a mutex, which is released before waiting for another
 * process.
 */
#include "platform/desktop/registry.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "platform/base/endasked.h"
#include "platform/base/envvalue.h"
#include "platform/base/mutex.h"
#include "platform/base/printline.h"
#include "platform/desktop/raiserequest.h"
#include "platform/win/toplevel.h"

namespace pm::desktop {

namespace {

using pm::EscapeForMessage;
using pm::PrintLine;

// Also the size of the buffer in Foreign, so one read takes a whole published title.
constexpr std::size_t MAX_TITLE = 4096;
constexpr auto STARTUP_WAIT = std::chrono::seconds(10);
// The longest folder path taken: the entries' names must still fit in a
// path of PATH_MAX (4096) bytes.
constexpr std::size_t MAX_DIR = 4000;

// `fd` carries the lock that marks the entry as alive, so it stays open as long as the entry is
// published. Nothing closes it automatically: an entry must go through Withdraw before it is
// erased.
struct Entry {
    int fd = -1;
    std::string name;
    std::string title;
};

struct Registry {
    Mutex<LockRank::Registry> mutex;
    // Set once Dir has decided about the folder, for good or ill; StartRegistry clears it to have
    // the choice made again.
    bool checked = false;
    std::string dir; // empty: the registry is off
    TID desktopTid = 0;
    std::map<HWND, Entry> entries;
    // Counts up for the life of the process, so a changed title gets a new file name.
    unsigned serial = 0;
    // Set by Dir with the folder. It tells this process's files from those of an earlier one that
    // had the same PID.
    long long stamp = 0;
    int startupFd = -1;
    std::unique_ptr<RaiseListener> listener; // once a frame is published
};

Registry& TheRegistry() {
    // Never freed, so it remains valid for threads still running while the process exits.
    static auto* r = new Registry;
    return *r;
}

// The folder, and the variable that named it (null: the fallback).
std::string ChooseDir(const char*& from) {
    // A variable that is set but empty counts as not set. With neither variable, user 1000 gets
    // "/tmp/pm-windows-1000".
    if (const char* d = std::getenv("PM_RUNTIME_DIR"); d && *d) {
        from = "PM_RUNTIME_DIR";
        return d;
    }
    if (const char* x = std::getenv("XDG_RUNTIME_DIR"); x && *x) {
        from = "XDG_RUNTIME_DIR";
        return std::string(x) + "/pm-windows";
    }
    from = nullptr;
    return "/tmp/pm-windows-" + std::to_string(geteuid());
}

// What makes the folder unfit for the registry, or "" when it is the user's
// own: a real folder (no link), theirs, mode 0700, writable, with room for
// the entries' names. Made, 0700 whatever the umask, when it is not there.
std::string Unfit(const std::string& dir) {
    char text[64];
    if (dir.size() > MAX_DIR) {
        std::snprintf(text, sizeof text, "its path is longer than %zu bytes", MAX_DIR);
        return text;
    }
    if (mkdir(dir.c_str(), 0700) == 0) {
        chmod(dir.c_str(), 0700);
    }
    // Kept for the message: where the parent folder is not writable, mkdir fails with EACCES but
    // lstat only with ENOENT, and the first is the real reason. A folder that already exists also
    // makes mkdir fail, which the checks below settle.
    const int made = errno;
    struct stat st;
    if (lstat(dir.c_str(), &st) != 0) {
        return std::string("it cannot be made: ") + std::strerror(errno == ENOENT ? made : errno);
    }
    if (S_ISLNK(st.st_mode)) {
        return "it is a symbolic link";
    }
    if (!S_ISDIR(st.st_mode)) {
        return "it is not a folder";
    }
    if (st.st_uid != geteuid()) {
        return "it belongs to another user";
    }
    // The mask includes the set-id and sticky bits, so 01700 is turned down as well.
    if ((st.st_mode & 07777) != 0700) {
        std::snprintf(text, sizeof text, "its mode is %04o, not 0700",
                      static_cast<unsigned>(st.st_mode & 07777));
        return text;
    }
    struct statvfs fs;
    if (statvfs(dir.c_str(), &fs) == 0 && (fs.f_flag & ST_RDONLY)) {
        return "it is on a read-only filesystem";
    }
    return {};
}

// The folder, made where need be, when it is fit to use (mutex held). An
// unfit one is said once, and the registry stays off.
const std::string& Dir() {
    // The reference is to shared state, so a caller that releases the mutex must copy the string
    // first.
    Registry& r = TheRegistry();
    if (r.checked) {
        return r.dir;
    }
    // Set before the checks, so a failure is remembered too and not reported at every call.
    r.checked = true;
    r.dir.clear();
    const char* from = nullptr;
    const std::string dir = ChooseDir(from);
    if (const std::string problem = Unfit(dir); !problem.empty()) {
        PrintLine("the runtime folder \"%s\"%s%s%s cannot be used: %s",
                  EscapeForMessage(dir).c_str(), from ? " (" : "", from ? from : "",
                  from ? ")" : "", problem.c_str());
        return r.dir;
    }
    r.dir = dir;
    r.stamp = std::chrono::duration_cast<std::chrono::nanoseconds>(
                  std::chrono::system_clock::now().time_since_epoch())
                  .count();
    return r.dir;
}

// Continues after a short write. An empty string writes nothing and succeeds.
bool WriteAll(int fd, const std::string& s) {
    std::size_t done = 0;
    while (done < s.size()) {
        const ssize_t n = write(fd, s.data() + done, s.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// A new locked file holding the title, under its final name (mutex held).
bool MakeEntry(const std::string& dir, const std::string& title, Entry& out) {
    Registry& r = TheRegistry();
    const std::string base =
        std::to_string(getpid()) + "-" + std::to_string(r.stamp) + "-" + std::to_string(++r.serial);
    // Readers look only at names starting with "w-", so they pass over this one until the rename.
    const std::string tmp = dir + "/.t-" + base;
    // O_CLOEXEC matters for the lock: a program started from here would otherwise inherit it and
    // keep the entry looking alive after this process ended.
    const int fd = open(tmp.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        return false;
    }
    // Locked before it gets the name readers look at, so that no reader
    // ever takes it for the file of a dead process.
    const std::string name = "w-" + base;
    if (flock(fd, LOCK_EX) != 0 || !WriteAll(fd, title.substr(0, MAX_TITLE)) ||
        rename(tmp.c_str(), (dir + "/" + name).c_str()) != 0) {
        unlink(tmp.c_str());
        close(fd);
        return false;
    }
    out.fd = fd;
    out.name = name;
    // The full title, though the file may hold only its first MAX_TITLE bytes, so that Changed
    // compares like with like.
    out.title = title;
    return true;
}

// The name goes before the lock. The other way round, a reader could lock the file in between,
// take this process for dead and remove the socket it still listens on.
void Withdraw(const std::string& dir, Entry& e) {
    unlink((dir + "/" + e.name).c_str());
    close(e.fd);
    e.fd = -1;
}

// A frame with an unchanged title keeps its file; a new title gets a new file; a window that is no
// longer a frame loses its file. The desktop thread's own windows are not published.
void Changed(const win::TopLevelState& s) {
    Registry& r = TheRegistry();
    std::lock_guard guard(r.mutex);
    const std::string& dir = Dir();
    if (dir.empty()) {
        return;
    }
    auto it = r.entries.find(s.hwnd);
    const bool publish = s.frame && s.tid != r.desktopTid;
    if (it != r.entries.end() && publish && it->second.title == s.title) {
        return;
    }
    Entry fresh;
    if (publish && !MakeEntry(dir, s.title, fresh)) {
        PrintLine("a window could not be published in \"%s\": %s", EscapeForMessage(dir).c_str(),
                  std::strerror(errno));
    }
    // Done after the new file is in place, so a retitled frame does not vanish from the others'
    // lists for a moment. It is done even when the new file failed, so that no outdated title
    // stays.
    if (it != r.entries.end()) {
        Withdraw(dir, it->second);
        r.entries.erase(it);
    }
    if (fresh.fd >= 0) {
        // Any entry's name will do, as they all give the same socket name. The listener stays
        // until StopRegistry even when no frame is left; if it could not start, the next published
        // frame tries again.
        if (!r.listener) {
            r.listener = RaiseListener::Start(dir, RaiseSocketName(fresh.name));
        }
        r.entries[s.hwnd] = std::move(fresh);
    }
}

// The other processes' frames; the files of dead ones are removed.
std::vector<win::ForeignWindow> Foreign() {
    std::string dir;
    {
        std::lock_guard guard(TheRegistry().mutex);
        dir = Dir();
    }
    std::vector<win::ForeignWindow> out;
    if (dir.empty()) {
        return out;
    }
    DIR* d = opendir(dir.c_str());
    if (!d) {
        return out;
    }
    const long self = static_cast<long>(getpid());
    while (const dirent* de = readdir(d)) {
        const std::string name = de->d_name;
        char* end = nullptr;
        if (name.compare(0, 2, "w-") != 0) {
            continue;
        }
        const long pid = std::strtol(name.c_str() + 2, &end, 10);
        // Skips names without a PID and this process's own entries.
        if (end == name.c_str() + 2 || *end != '-' || pid <= 0 || pid == self) {
            continue;
        }
        const std::string path = dir + "/" + name;
        // O_NONBLOCK keeps a FIFO of that name from blocking the open; the S_ISREG test then drops
        // it.
        const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
        if (fd < 0) {
            continue;
        }
        struct stat st;
        if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
            close(fd);
            continue;
        }
        // A shared lock is enough to clash with the owner's exclusive one, and it lets several
        // readers test a file at once without taking each other for its owner.
        if (flock(fd, LOCK_SH | LOCK_NB) == 0) {
            // Nobody holds it: its process is gone. Remove it unless the
            // name has meanwhile come to hold another file.
            struct stat now;
            if (lstat(path.c_str(), &now) == 0 && now.st_ino == st.st_ino &&
                now.st_dev == st.st_dev) {
                unlink(path.c_str());
                // Its socket too, which a process that ended unasked left.
                if (const std::string socket = RaiseSocketName(name); !socket.empty()) {
                    unlink((dir + "/" + socket).c_str());
                }
            }
            close(fd);
            continue;
        }
        char buf[MAX_TITLE];
        ssize_t n;
        do {
            // Readable despite the lock, since flock is only advisory. The title is complete,
            // because it was written before the rename and the file is not changed afterwards.
            n = pread(fd, buf, sizeof buf, 0);
        } while (n < 0 && errno == EINTR);
        close(fd);
        if (n < 0) {
            continue;
        }
        win::ForeignWindow f;
        // The file name comes back through the raise hook, where it leads to the owner's socket.
        f.id = name;
        f.pid = static_cast<PID>(pid);
        f.title.assign(buf, static_cast<std::size_t>(n));
        out.push_back(std::move(f));
    }
    closedir(d);
    return out;
}

} // namespace

// The thread id and the cleared `checked` are set before the watcher, whose Changed uses both.
void StartRegistry(TID desktopTid) {
    {
        std::lock_guard guard(TheRegistry().mutex);
        TheRegistry().desktopTid = desktopTid;
        TheRegistry().checked = false; // the environment may name another folder now
    }
    win::SetTopLevelWatcher({Changed, Foreign, [](const win::ForeignWindow& f) {
                                 std::string dir;
                                 {
                                     // Only the copy of the folder is made under the mutex; the
                                     // question itself can take seconds and would hold up
                                     // everything else.
                                     std::lock_guard guard(TheRegistry().mutex);
                                     dir = Dir();
                                 }
                                 return !dir.empty() && AskToRaise(dir, f.id);
                             }});
}

void StopRegistry() {
    // First, so that later window changes are no longer sent here to publish new entries.
    win::SetTopLevelWatcher({});
    Registry& r = TheRegistry();
    std::unique_ptr<RaiseListener> listener;
    {
        std::lock_guard guard(r.mutex);
        // Taken out under the mutex but destroyed without it, because the destructor waits for the
        // listener's thread, which may be in the middle of a raise.
        listener = std::move(r.listener);
    }
    listener.reset(); // after the request it answers, if any
    std::lock_guard guard(r.mutex);
    for (auto& [hwnd, e] : r.entries) {
        // Uses the stored folder rather than Dir(), as that is where the entries were made.
        Withdraw(r.dir, e);
    }
    r.entries.clear();
    if (r.startupFd >= 0) {
        close(r.startupFd);
        r.startupFd = -1;
    }
}

} // namespace pm::desktop

using pm::desktop::TheRegistry;

// The lock belongs to the process and is not counted: a request while it is held succeeds at once,
// and a single release frees it. Without a usable folder the answer is FALSE.
BOOL WinRequestStartupLock(HAB hab) {
    (void)hab;
    pm::desktop::Registry& r = TheRegistry();
    std::unique_lock guard(r.mutex);
    if (r.startupFd >= 0) {
        return TRUE;
    }
    const std::string dir = pm::desktop::Dir();
    if (dir.empty()) {
        return FALSE;
    }
    const std::string path = dir + "/.startup";
    // The file stays after a release. If it were removed, one process could hold the old file
    // while another created and locked a new one.
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        pm::PrintLine("the start-up lock \"%s\" cannot be opened: %s",
                      pm::EscapeForMessage(path).c_str(), std::strerror(errno));
        return FALSE;
    }
    // Let go for the wait, so that other threads can use the registry for those seconds.
    guard.unlock();
    const auto until = std::chrono::steady_clock::now() + pm::desktop::STARTUP_WAIT;
    // Tried every 5 ms rather than with a blocking flock, so that a request to end and the time
    // limit are both noticed.
    while (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (pm::EndAsked()) {
            close(fd); // a signal ends the start: nothing more to say
            return FALSE;
        }
        if (errno != EWOULDBLOCK && errno != EINTR) {
            pm::PrintLine("the start-up lock \"%s\" cannot be taken: %s",
                          pm::EscapeForMessage(path).c_str(), std::strerror(errno));
            close(fd);
            return FALSE;
        }
        if (std::chrono::steady_clock::now() > until) {
            pm::PrintLine("the start-up lock \"%s\" was not free within %lld s: another start "
                          "holds it, or was stopped while it held it",
                          pm::EscapeForMessage(path).c_str(),
                          static_cast<long long>(pm::desktop::STARTUP_WAIT.count()));
            close(fd);
            return FALSE;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    guard.lock();
    if (r.startupFd >= 0) {
        close(fd); // another thread of ours took it meanwhile
    } else {
        r.startupFd = fd;
    }
    return TRUE;
}

// FALSE when this process does not hold the lock.
BOOL WinReleaseStartupLock(HAB hab) {
    (void)hab;
    pm::desktop::Registry& r = TheRegistry();
    std::lock_guard guard(r.mutex);
    if (r.startupFd < 0) {
        return FALSE;
    }
    // Closing the descriptor is what gives up the flock, which also happens by itself when the
    // process ends.
    close(r.startupFd);
    r.startupFd = -1;
    return TRUE;
}
