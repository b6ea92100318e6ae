#include "platform/win/profile.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "platform/base/printline.h"

namespace {

using pm::PrintLine;
using Entries = std::map<std::string, std::map<std::string, std::vector<BYTE>>>;

std::string ProfilePath() {
    if (const char* p = std::getenv("PM_PROFILE"); p && *p) {
        return p;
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

bool NeedsEscape(unsigned char c) {
    return c < 0x20 || c == 0x7F || c == '%' || c == '=' || c == '[' || c == ']';
}

std::string Escape(const std::string& s) {
    std::string out;
    for (unsigned char c : s) {
        if (NeedsEscape(c)) {
            char buf[4];
            std::snprintf(buf, sizeof buf, "%%%02X", c);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

bool Unescape(const std::string& s, std::string& out) {
    out.clear();
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '%') {
            out += s[i];
            continue;
        }
        if (i + 2 >= s.size()) {
            return false;
        }
        const int hi = HexDigit(s[i + 1]), lo = HexDigit(s[i + 2]);
        if (hi < 0 || lo < 0) {
            return false;
        }
        out += static_cast<char>(hi * 16 + lo);
        i += 2;
    }
    return true;
}

// Reads what can be read; malformed lines are skipped.
Entries Parse(const std::string& text) {
    Entries e;
    std::string app;
    bool haveApp = false;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        std::string line = text.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (line.empty()) {
            if (end == text.size()) {
                break;
            }
            continue;
        }
        if (line.front() == '[') {
            haveApp = line.back() == ']' && Unescape(line.substr(1, line.size() - 2), app);
            continue;
        }
        const auto eq = line.find('=');
        std::string key;
        if (!haveApp || eq == std::string::npos || !Unescape(line.substr(0, eq), key)) {
            continue;
        }
        const std::string hex = line.substr(eq + 1);
        if (hex.size() % 2) {
            continue;
        }
        std::vector<BYTE> bytes;
        bool ok = true;
        for (std::size_t i = 0; i < hex.size(); i += 2) {
            const int hi = HexDigit(hex[i]), lo = HexDigit(hex[i + 1]);
            if (hi < 0 || lo < 0) {
                ok = false;
                break;
            }
            bytes.push_back(static_cast<BYTE>(hi * 16 + lo));
        }
        if (ok) {
            e[app][key] = std::move(bytes);
        }
        if (end == text.size()) {
            break;
        }
    }
    return e;
}

std::string Format(const Entries& e) {
    std::string out;
    static const char digits[] = "0123456789abcdef";
    for (const auto& [app, keys] : e) {
        if (keys.empty()) {
            continue;
        }
        out += "[" + Escape(app) + "]\n";
        for (const auto& [key, bytes] : keys) {
            out += Escape(key) + "=";
            for (BYTE b : bytes) {
                out += digits[b >> 4];
                out += digits[b & 15];
            }
            out += "\n";
        }
    }
    return out;
}

bool ReadAll(int fd, std::string& out) {
    out.clear();
    char buf[4096];
    for (;;) {
        const ssize_t n = read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        if (n == 0) {
            return true;
        }
        out.append(buf, static_cast<std::size_t>(n));
        if (out.size() > (16u << 20)) {
            return false; // not a profile of ours
        }
    }
}

Entries Load(const std::string& path) {
    std::string text;
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return {};
    }
    flock(fd, LOCK_SH);
    const bool ok = ReadAll(fd, text);
    close(fd);
    return ok ? Parse(text) : Entries{};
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

// Rewrites the profile with the entries of one application changed, under
// the lock file "<profile>.lock" so that two writers never lose each other's
// entries.
bool Update(const std::string& app, const PRFENTRY* entries, ULONG count) {
    const std::string path = ProfilePath();
    if (path.empty() || !MakeDirs(path)) {
        return false;
    }
    const std::string lockPath = path + ".lock";
    const int lockFd = open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (lockFd < 0) {
        return false;
    }
    bool ok = false;
    if (flock(lockFd, LOCK_EX) == 0) {
        Entries e = Load(path);
        for (ULONG i = 0; i < count; ++i) {
            if (entries[i].pData) {
                const auto* p = static_cast<const BYTE*>(entries[i].pData);
                e[app][entries[i].pszKey].assign(p, p + entries[i].cbData);
            } else {
                e[app].erase(entries[i].pszKey);
            }
        }
        const std::string tmp = path + ".tmp." + std::to_string(getpid());
        const int fd = open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (fd >= 0) {
            ok = WriteAll(fd, Format(e)) && fsync(fd) == 0;
            ok = close(fd) == 0 && ok;
            ok = ok && rename(tmp.c_str(), path.c_str()) == 0;
            if (!ok) {
                unlink(tmp.c_str());
            }
        }
    }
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
        PrintLine("cannot write the profile %s: %s", path.c_str(), std::strerror(err));
    } else {
        PrintLine("cannot write the profile %s", path.c_str());
    }
}

} // namespace

BOOL WinQueryProfileData(HAB hab, PCSZ pszApp, PCSZ pszKey, PVOID pBuffer, PULONG pulBufferLength) {
    (void)hab;
    if (!pszApp || !pszKey || !pulBufferLength || (!pBuffer && *pulBufferLength)) {
        return FALSE;
    }
    const std::string path = ProfilePath();
    if (path.empty()) {
        return FALSE;
    }
    const Entries e = Load(path);
    auto a = e.find(pszApp);
    if (a == e.end()) {
        return FALSE;
    }
    auto k = a->second.find(pszKey);
    if (k == a->second.end()) {
        return FALSE;
    }
    const ULONG n = std::min<ULONG>(*pulBufferLength, static_cast<ULONG>(k->second.size()));
    if (n) {
        std::memcpy(pBuffer, k->second.data(), n);
    }
    *pulBufferLength = n;
    return TRUE;
}

BOOL WinWriteProfileData(HAB hab, PCSZ pszApp, PCSZ pszKey, const void* pData, ULONG cbData) {
    (void)hab;
    const PRFENTRY entry{pszKey, pData, cbData};
    return WinWriteProfileEntries(hab, pszApp, &entry, 1);
}

BOOL WinWriteProfileEntries(HAB hab, PCSZ pszApp, const PRFENTRY* aEntries, ULONG cEntries) {
    (void)hab;
    if (!pszApp || !*pszApp || (!aEntries && cEntries)) {
        return FALSE;
    }
    for (ULONG i = 0; i < cEntries; ++i) {
        if (!aEntries[i].pszKey || !*aEntries[i].pszKey) {
            return FALSE;
        }
    }
    if (cEntries == 0) {
        return TRUE;
    }
    errno = 0;
    if (!Update(pszApp, aEntries, cEntries)) {
        ReportWriteFailure(errno);
        return FALSE;
    }
    return TRUE;
}
