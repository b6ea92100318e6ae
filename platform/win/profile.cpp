// The profile file: reading it whole, and replacing it whole under a lock.
//
// Our choices:
// - A file that cannot be read whole (no permission, a folder or a device
//   in its place, larger than 16 MiB, a read error) or that is binary reads
//   as "no entry", and a save refuses to replace it: the save fails and
//   nothing is written, since writing our entries alone would lose whatever
//   else the file held.
// - A profile file we may not write to (made read-only) is not replaced,
//   although the folder would let the rename through.
// - A profile that is a symbolic link is written through: the new file
//   replaces the file the link names (a dangling link names where it will
//   be), and the link stays a link.
// - The lock is the file "<profile>.lock" beside the real file, waited for
//   at most 5 s (a save never hangs the window); the new text goes to
//   "<profile>.tmp", is synced, given the old file's permissions and renamed
//   over it, and the folder is synced, so a process killed at any moment
//   leaves the old file or the new one, whole. A "<profile>.tmp" that a
//   killed save left behind is removed at the next start, once no writer
//   holds the lock, and overwritten by the next save.
// - Reading takes no lock: the rename replaces the file in one step.
#include "platform/win/profile.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <optional>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "platform/base/envvalue.h"
#include "platform/base/printline.h"
#include "platform/base/readfile.h"
#include "platform/win/profile_text.h"

namespace {

using pm::PrintLine;
using pm::win::ProfileText;

constexpr std::size_t MAX_PROFILE = 16u << 20; // more is not a profile of ours
constexpr int MAX_LINKS = 40;
constexpr auto LOCK_WAIT = std::chrono::seconds(5);

std::string ProfilePath() {
    if (const char* p = std::getenv("PM_PROFILE"); p && *p) {
        // The start refuses a bad name; one set since is no profile.
        return pm::ParseEnvPath(p) ? std::string(p) : std::string();
    }
    std::string base;
    if (const char* x = std::getenv("XDG_CONFIG_HOME"); x && *x) {
        base = x;
    } else if (const char* h = std::getenv("HOME"); h && *h) {
        base = std::string(h) + "/.config";
    } else {
        return {};
    }
    return base + "/pmzelk/user-profile";
}

std::string DirOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The file that a save replaces: the path with symbolic links in its last
// part followed, to the end of the chain. Empty when the chain loops.
std::string ResolveLinks(std::string path) {
    for (int i = 0; i < MAX_LINKS; ++i) {
        struct stat st;
        if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
            return path;
        }
        std::vector<char> buf(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 255) + 1);
        const ssize_t n = readlink(path.c_str(), buf.data(), buf.size());
        if (n <= 0 || static_cast<std::size_t>(n) >= buf.size()) {
            return {};
        }
        std::string target(buf.data(), static_cast<std::size_t>(n));
        path = target.front() == '/' ? target : DirOf(path) + "/" + target;
    }
    return {};
}

enum class ReadResult { Ok, Missing, Failed };

ReadResult ReadProfile(const std::string& path, std::string& text, std::string* why = nullptr) {
    std::string reason;
    switch (pm::ReadSmallFile(path, MAX_PROFILE, text, reason)) {
        case pm::FileRead::Ok:
            return ReadResult::Ok;
        case pm::FileRead::Missing:
            return ReadResult::Missing;
        case pm::FileRead::Failed:
            break;
    }
    if (why) {
        *why = std::move(reason);
    }
    return ReadResult::Failed;
}

bool MakeDirs(const std::string& path) {
    for (std::size_t i = 1; i < path.size(); ++i) {
        if (path[i] == '/') {
            const std::string dir = path.substr(0, i);
            if (mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) {
                return false;
            }
        }
    }
    return true;
}

bool WriteAll(int fd, const std::string& s) {
    std::size_t done = 0;
    while (done < s.size()) {
        const ssize_t n = write(fd, s.data() + done, s.size() - done);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

bool LockWithin(int fd) {
    const auto until = std::chrono::steady_clock::now() + LOCK_WAIT;
    for (;;) {
        if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
            return true;
        }
        if ((errno != EWOULDBLOCK && errno != EINTR) || std::chrono::steady_clock::now() > until) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

// A profile that is there but cannot be read is said once on standard error
// (it reads as "no entry", and a save will not replace it).
void ReportUnreadable(const std::string& path, const std::string& why) {
    static std::atomic<bool> reported{false};
    if (!reported.exchange(true)) {
        PrintLine("cannot read the profile \"%s\": %s", pm::EscapeForMessage(path).c_str(),
                  why.c_str());
    }
}

struct Change {
    std::string key;
    bool remove = false;
    std::vector<BYTE> value;
};

// Replaces the text of `target` (its lock held) with the changes made.
bool Replace(const std::string& target, const std::string& app,
             const std::vector<Change>& changes) {
    std::string old;
    std::string why;
    const ReadResult read = ReadProfile(target, old, &why);
    if (read == ReadResult::Failed) {
        // The reason is the reading's, not a leftover of the steps before.
        ReportUnreadable(target, why);
        errno = 0;
        return false;
    }
    ProfileText text(old);
    if (text.Binary()) {
        return false;
    }
    for (const Change& c : changes) {
        text.Set(app, c.key, c.remove ? nullptr : &c.value);
    }
    mode_t mode = 0600;
    struct stat st;
    if (read == ReadResult::Ok && stat(target.c_str(), &st) == 0) {
        mode = st.st_mode & 07777;
        // A profile the user made read-only is not replaced behind their back.
        if (access(target.c_str(), W_OK) != 0) {
            return false;
        }
    }
    const std::string tmp = target + ".tmp";
    const int fd = open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        return false;
    }
    bool ok = fchmod(fd, mode) == 0 && WriteAll(fd, text.Format()) && fsync(fd) == 0;
    ok = close(fd) == 0 && ok;
    ok = ok && rename(tmp.c_str(), target.c_str()) == 0;
    if (!ok) {
        unlink(tmp.c_str());
        return false;
    }
    // The rename itself reaches the disk with the folder.
    if (const int dir = open(DirOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
        fsync(dir);
        close(dir);
    }
    return true;
}

bool Update(const std::string& app, const std::vector<Change>& changes) {
    const std::string path = ProfilePath();
    if (path.empty()) {
        return false;
    }
    const std::string target = ResolveLinks(path);
    if (target.empty() || !MakeDirs(target)) {
        return false;
    }
    const std::string lockPath = target + ".lock";
    const int lockFd = open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (lockFd < 0) {
        return false;
    }
    const bool ok = LockWithin(lockFd) && Replace(target, app, changes);
    close(lockFd);
    return ok;
}

// Says on standard error which file could not be written and why, so that
// the user can mend it; the program shows its own message beside this. The
// calls after the step that failed (close, unlink) succeed and leave errno
// as that step set it.
void ReportWriteFailure(int err) {
    const std::string path = ProfilePath();
    if (path.empty()) {
        PrintLine("cannot write the profile: set PM_PROFILE or HOME to say where it goes");
    } else if (err) {
        PrintLine("cannot write the profile %s: %s", pm::EscapeForMessage(path).c_str(),
                  std::strerror(err));
    } else {
        PrintLine("cannot write the profile %s", pm::EscapeForMessage(path).c_str());
    }
}

// A save killed between writing "<profile>.tmp" and renaming it leaves the
// temporary file behind. Its writer held "<profile>.lock" all the while, so
// once that lock can be had nobody writes the file and it is removed; a
// writer that holds it is left alone. Done at the first reading of the
// profile in a process, and by every save (which truncates the file anew).
void RemoveStaleTemporary(const std::string& path) {
    const std::string target = ResolveLinks(path);
    if (target.empty()) {
        return;
    }
    const std::string tmp = target + ".tmp";
    struct stat st;
    if (lstat(tmp.c_str(), &st) != 0) {
        return;
    }
    const int lockFd = open((target + ".lock").c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
    if (lockFd < 0) {
        return;
    }
    if (flock(lockFd, LOCK_EX | LOCK_NB) == 0) {
        unlink(tmp.c_str());
    }
    close(lockFd);
}

std::optional<std::vector<BYTE>> Lookup(PCSZ pszApp, PCSZ pszKey) {
    const std::string path = ProfilePath();
    if (path.empty()) {
        return std::nullopt;
    }
    static std::once_flag cleaned;
    std::call_once(cleaned, [&] { RemoveStaleTemporary(path); });
    std::string text, why;
    switch (ReadProfile(path, text, &why)) {
        case ReadResult::Ok:
            return ProfileText(text).Find(pszApp, pszKey);
        case ReadResult::Missing:
            return std::nullopt;
        case ReadResult::Failed:
            ReportUnreadable(path, why);
            return std::nullopt;
    }
    return std::nullopt;
}

} // namespace

BOOL WinQueryProfileData(HAB hab, PCSZ pszApp, PCSZ pszKey, PVOID pBuffer, PULONG pulBufferLength) {
    (void)hab;
    if (!pszApp || !pszKey || !pulBufferLength || (!pBuffer && *pulBufferLength)) {
        return FALSE;
    }
    const auto value = Lookup(pszApp, pszKey);
    if (!value) {
        return FALSE;
    }
    const ULONG n = std::min<ULONG>(*pulBufferLength, static_cast<ULONG>(value->size()));
    if (n) {
        std::memcpy(pBuffer, value->data(), n);
    }
    *pulBufferLength = n;
    return TRUE;
}

BOOL WinQueryProfileSize(HAB hab, PCSZ pszApp, PCSZ pszKey, PULONG pulReqLen) {
    (void)hab;
    if (!pszApp || !pszKey || !pulReqLen) {
        return FALSE;
    }
    const auto value = Lookup(pszApp, pszKey);
    if (!value) {
        return FALSE;
    }
    *pulReqLen = static_cast<ULONG>(value->size());
    return TRUE;
}

BOOL WinWriteProfileEntries(HAB hab, PCSZ pszApp, const PRFENTRY* aEntries, ULONG cEntries) {
    (void)hab;
    if (!pszApp || !*pszApp || (!aEntries && cEntries)) {
        return FALSE;
    }
    std::vector<Change> changes;
    for (ULONG i = 0; i < cEntries; ++i) {
        const PRFENTRY& e = aEntries[i];
        if (!e.pszKey || !*e.pszKey) {
            return FALSE;
        }
        Change c;
        c.key = e.pszKey;
        c.remove = e.pData == nullptr;
        if (e.pData) {
            const auto* p = static_cast<const BYTE*>(e.pData);
            c.value.assign(p, p + e.cbData);
        }
        changes.push_back(std::move(c));
    }
    if (changes.empty()) {
        return TRUE;
    }
    errno = 0;
    if (!Update(pszApp, changes)) {
        ReportWriteFailure(errno);
        return FALSE;
    }
    return TRUE;
}

BOOL WinWriteProfileData(HAB hab, PCSZ pszApp, PCSZ pszKey, const void* pData, ULONG cbData) {
    const PRFENTRY entry{pszKey, pData, cbData};
    return WinWriteProfileEntries(hab, pszApp, &entry, 1);
}
