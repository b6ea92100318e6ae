// The profile file: reading it whole, and replacing it whole under a lock.
//
// Our choices:
// - A file that cannot be read whole (no permission, a folder or a device
//   in its place, larger than 16 MiB, a read error) or that is binary reads
//   as "no entry", and a save refuses to replace it: the save fails and
//   nothing is written, since writing our entries alone would lose whatever
//   else the file held.
// - A profile file we may not write to (made read-only; as root, one with
//   no write permission at all) is not replaced, although the folder would
//   let the rename through.
// - A save that would make the file larger than a reading takes (16 MiB)
//   is refused, so that a save never makes the profile unreadable.
// - A refused save makes nothing: no folder, no lock file (none beside a
//   device or a folder in the profile's place), and says its own reason.
// - A profile that is a symbolic link is written through: the new file
//   replaces the file the link names (a dangling link names where it will
//   be), and the link stays a link.
// - The lock is the file "<profile>.lock" beside the real, regular file (or
//   where it will be), waited for at most 5 s (a save never hangs the
//   window); the new text goes to "<profile>.tmp", is synced, given the old
//   file's permissions and renamed over it, and the folder is synced, so a
//   process killed at any moment leaves the old file or the new one, whole.
//   A "<profile>.tmp" that a killed save left behind is removed at the next
//   start, once no writer holds the lock, and overwritten by the next save.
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

bool LockWithin(int fd, std::string& why) {
    const auto until = std::chrono::steady_clock::now() + LOCK_WAIT;
    for (;;) {
        if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
            return true;
        }
        if (errno != EWOULDBLOCK && errno != EINTR) {
            why = std::string("its lock file cannot be taken: ") + std::strerror(errno);
            return false;
        }
        if (std::chrono::steady_clock::now() > until) {
            why = "another save held its lock file for 5 s";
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

std::string Reason(const char* what, int err) {
    return std::string(what) + ": " + std::strerror(err);
}

// The new text of `target` with the changes made, and the mode it gets.
// False, with the reason, when the save must be refused: the target is no
// regular file, cannot be read whole, is binary or read-only, or the new
// text would be more than a reading takes. Touches nothing.
bool Compose(const std::string& target, const std::string& app, const std::vector<Change>& changes,
             std::string& out, mode_t& mode, std::string& why) {
    struct stat st;
    if (target.back() == '/') {
        why = "it names a folder, not a file";
        return false;
    }
    const bool exists = lstat(target.c_str(), &st) == 0;
    if (!exists && errno != ENOENT) {
        why = std::strerror(errno);
        return false;
    }
    if (exists && !S_ISREG(st.st_mode)) {
        why = "it is not a regular file";
        return false;
    }
    std::string old, reason;
    const ReadResult read = ReadProfile(target, old, &reason);
    if (read == ReadResult::Failed) {
        ReportUnreadable(target, reason);
        why = "it cannot be read whole (" + reason + ")";
        return false;
    }
    ProfileText text(old);
    if (text.Binary()) {
        why = "it holds binary data, not the text of a profile";
        return false;
    }
    mode = 0600;
    if (read == ReadResult::Ok && stat(target.c_str(), &st) == 0) {
        mode = st.st_mode & 07777;
        // A profile the user made read-only is not replaced behind their
        // back; root, whom access() lets through, goes by the mode alone.
        if ((mode & 0222) == 0 || access(target.c_str(), W_OK) != 0) {
            why = "it is read-only";
            return false;
        }
    }
    for (const Change& c : changes) {
        text.Set(app, c.key, c.remove ? nullptr : &c.value);
    }
    out = text.Format();
    if (out.size() > MAX_PROFILE) {
        // Written, it could never be read again.
        why = "it would grow past 16 MiB, more than a profile may hold";
        return false;
    }
    return true;
}

// Replaces `target` (its lock held) with `text`, whole.
bool Replace(const std::string& target, const std::string& text, mode_t mode, std::string& why) {
    const std::string tmp = target + ".tmp";
    const int fd = open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        why = Reason("its temporary file cannot be made", errno);
        return false;
    }
    bool ok = fchmod(fd, mode) == 0 && WriteAll(fd, text) && fsync(fd) == 0;
    if (!ok) {
        why = Reason("its temporary file cannot be written", errno);
    }
    if (close(fd) != 0 && ok) {
        why = Reason("its temporary file cannot be written", errno);
        ok = false;
    }
    if (ok && rename(tmp.c_str(), target.c_str()) != 0) {
        why = Reason("it cannot be replaced", errno);
        ok = false;
    }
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

// Says on standard error which file could not be written and why, so that
// the user can mend it; the program shows its own message beside this.
void ReportWriteFailure(const std::string& path, const std::string& why) {
    if (path.empty()) {
        PrintLine("cannot write the profile: set PM_PROFILE or HOME to say where it goes");
    } else {
        PrintLine("cannot write the profile \"%s\": %s", pm::EscapeForMessage(path).c_str(),
                  why.c_str());
    }
}

bool Update(const std::string& app, const std::vector<Change>& changes) {
    const std::string path = ProfilePath();
    std::string why;
    const auto refuse = [&] {
        ReportWriteFailure(path, why);
        return false;
    };
    if (path.empty()) {
        return refuse();
    }
    const std::string target = ResolveLinks(path);
    if (target.empty()) {
        why = "its symbolic links run in a loop";
        return refuse();
    }
    // Refused before anything is made, so a refused save leaves no folder
    // and no lock file behind (nor one beside a device); then composed again
    // under the lock, since another writer may have changed the file.
    std::string text;
    mode_t mode = 0600;
    if (!Compose(target, app, changes, text, mode, why)) {
        return refuse();
    }
    if (!MakeDirs(target)) {
        why = Reason("its folder cannot be made", errno);
        return refuse();
    }
    const int lockFd =
        open((target + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (lockFd < 0) {
        why = Reason("its lock file cannot be made", errno);
        return refuse();
    }
    const bool ok = LockWithin(lockFd, why) && Compose(target, app, changes, text, mode, why) &&
                    Replace(target, text, mode, why);
    close(lockFd);
    return ok || refuse();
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
    return Update(pszApp, changes) ? TRUE : FALSE;
}

BOOL WinWriteProfileData(HAB hab, PCSZ pszApp, PCSZ pszKey, const void* pData, ULONG cbData) {
    const PRFENTRY entry{pszKey, pData, cbData};
    return WinWriteProfileEntries(hab, pszApp, &entry, 1);
}
