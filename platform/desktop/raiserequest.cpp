/*
 * Carries a one-line question and its answer between two processes over a Unix stream socket. On
 * the asking side, AskToRaise derives the socket name from an entry name, connects, checks who is
 * at the other end and waits for the reply. On the answering side, a RaiseListener binds that
 * name, and its thread serves one connection at a time, passing the request to
 * win::RaiseHostWindow and sending back the outcome. Sockets are non-blocking, with reads measured
 * against a steady-clock deadline, and a pipe wakes the listener's thread when it is to end.
 */
#include "platform/desktop/raiserequest.h"

#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "platform/base/envvalue.h"
#include "platform/base/printline.h"
#include "platform/base/threadname.h"
#include "platform/win/hostraise.h"

namespace pm::desktop {

namespace {

using Clock = std::chrono::steady_clock;

constexpr char REQUEST[] = "raise\n";
constexpr char RAISED[] = "raised\n";
constexpr char REFUSED[] = "refused\n";
// The longest message, "refused\n", has 8 bytes, so 16 hold any of the three.
constexpr std::size_t MAX_LINE = 16;
// Longer than READ_LIMIT and RAISE_LIMIT together (3 s), so an asker served at once still gets the
// answer of a slow raise.
constexpr auto ASK_LIMIT = std::chrono::seconds(4);
constexpr auto READ_LIMIT = std::chrono::seconds(1);
constexpr auto RAISE_LIMIT = std::chrono::seconds(2);

// Digits only, at least one, and no more than a number of ours has.
bool Digits(const std::string& s, std::size_t from, std::size_t to) {
    if (to <= from || to - from > 20) {
        return false;
    }
    for (std::size_t i = from; i < to; ++i) {
        if (s[i] < '0' || s[i] > '9') {
            return false;
        }
    }
    return true;
}

// The address of `name` in the folder. A folder path too long for a socket
// address is reached through the descriptor `dirFd` of the folder instead.
bool AddressOf(const std::string& dir, int dirFd, const std::string& name, sockaddr_un& out) {
    out = {};
    out.sun_family = AF_UNIX;
    std::string path = dir + "/" + name;
    // `>=` keeps a byte for the terminating zero, which is copied along with the path.
    if (path.size() >= sizeof out.sun_path) {
        // This form resolves only in this process and only while `dirFd` is open, so the caller
        // must bind or connect before closing it.
        path = "/proc/self/fd/" + std::to_string(dirFd) + "/" + name;
        if (path.size() >= sizeof out.sun_path) {
            return false;
        }
    }
    std::memcpy(out.sun_path, path.c_str(), path.size() + 1);
    return true;
}

int OpenDir(const std::string& dir) {
    return open(dir.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW);
}

// The kernel supplies these credentials, so the peer cannot claim others. `pid` is written only on
// success.
bool SameUser(int fd, pid_t* pid) {
    ucred cred{};
    socklen_t size = sizeof cred;
    if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &size) != 0 || cred.uid != geteuid()) {
        return false;
    }
    if (pid) {
        *pid = cred.pid;
    }
    return true;
}

int MillisLeft(Clock::time_point until) {
    // Rounded up: with 0.3 ms left the result is 1, so poll still sleeps and 0 means that the time
    // is really over.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(until - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

// One line of at most MAX_LINE bytes from a non-blocking socket, by `until`;
// "" when none came whole.
std::string ReadLine(int fd, Clock::time_point until) {
    std::string line;
    while (line.size() < MAX_LINE) {
        pollfd p{fd, POLLIN, 0};
        const int left = MillisLeft(until);
        if (left == 0) {
            return {};
        }
        const int r = poll(&p, 1, left);
        if (r < 0 && errno == EINTR) {
            continue;
        }
        if (r <= 0) {
            return {};
        }
        char buf[MAX_LINE];
        // Asking only for the room left keeps the line within MAX_LINE; 16 bytes without a final
        // newline end the loop and give "".
        const ssize_t n = recv(fd, buf, MAX_LINE - line.size(), 0);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) {
            continue;
        }
        if (n <= 0) {
            return {};
        }
        line.append(buf, static_cast<std::size_t>(n));
        // Only a newline as the last byte received ends the line: "raise\nx" is read on and never
        // equals a request.
        if (line.back() == '\n') {
            return line;
        }
    }
    return {};
}

bool Send(int fd, const char* text) {
    const std::size_t size = std::strlen(text);
    // MSG_NOSIGNAL turns a peer that has already closed into a failed send instead of a SIGPIPE,
    // which could end the process.
    const ssize_t n = send(fd, text, size, MSG_NOSIGNAL | MSG_DONTWAIT);
    return n == static_cast<ssize_t>(size); // a few bytes into an empty socket go at once
}

} // namespace

// For "w-12-34-5" the hyphens are at a = 4 and b = 7, and the five characters from 2 give
// "r-12-34". The last number is checked but dropped, so all entries of one process lead to the
// same socket.
std::string RaiseSocketName(const std::string& entryName) {
    if (entryName.compare(0, 2, "w-") != 0) {
        return {};
    }
    const std::size_t a = entryName.find('-', 2);
    const std::size_t b = a == std::string::npos ? a : entryName.find('-', a + 1);
    if (b == std::string::npos || !Digits(entryName, 2, a) || !Digits(entryName, a + 1, b) ||
        !Digits(entryName, b + 1, entryName.size())) {
        return {};
    }
    return "r-" + entryName.substr(2, b - 2);
}

std::unique_ptr<RaiseListener> RaiseListener::Start(const std::string& dir,
                                                    const std::string& name) {
    std::unique_ptr<RaiseListener> l(new RaiseListener);
    // Returning null destroys `l`, whose destructor closes what was opened so far and removes the
    // socket if it was bound.
    const auto fail = [&](const char* what) {
        PrintLine("another start cannot ask this one to come to the front: %s \"%s/%s\": %s", what,
                  EscapeForMessage(dir).c_str(), name.c_str(), std::strerror(errno));
        return nullptr;
    };
    l->dirFd_ = OpenDir(dir);
    sockaddr_un addr;
    if (l->dirFd_ < 0 || !AddressOf(dir, l->dirFd_, name, addr)) {
        return fail("no socket address for");
    }
    l->listen_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (l->listen_ < 0 ||
        bind(l->listen_, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0) {
        return fail("cannot make the socket");
    }
    l->path_ = name; // bound: removed by the destructor
    if (listen(l->listen_, 4) != 0 || pipe2(l->stop_, O_CLOEXEC | O_NONBLOCK) != 0) {
        return fail("cannot listen on the socket");
    }
    // Started last, because Run uses both the socket and the pipe. It holds a plain pointer to the
    // object, which stays valid because the destructor joins.
    l->thread_ = std::thread(&RaiseListener::Run, l.get());
    NameThread(l->thread_, "raise");
    return l;
}

// The thread is joined before any descriptor is closed, since it polls them. The folder's
// descriptor is needed until the socket is unlinked, and an empty `path_` means that nothing was
// bound, so a file of that name is left alone.
RaiseListener::~RaiseListener() {
    if (thread_.joinable()) {
        const char stop = 1;
        (void)!write(stop_[1], &stop, 1);
        thread_.join();
    }
    if (!path_.empty()) {
        unlinkat(dirFd_, path_.c_str(), 0);
    }
    for (int fd : {listen_, stop_[0], stop_[1], dirFd_}) {
        if (fd >= 0) {
            close(fd);
        }
    }
}

void RaiseListener::Run() {
    for (;;) {
        pollfd p[2] = {{listen_, POLLIN, 0}, {stop_[0], POLLIN, 0}};
        if (poll(p, 2, -1) < 0) {
            if (errno == EINTR) {
                continue;
            }
            return;
        }
        // Looked at before the socket, so waiting connections cannot delay the end.
        if (p[1].revents) {
            return;
        }
        // A connection may be gone again by now; the non-blocking accept then fails and the loop
        // goes back to poll.
        const int fd = accept4(listen_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd >= 0) {
            Answer(fd);
            close(fd);
        }
    }
}

void RaiseListener::Answer(int fd) {
    // A stranger or a wrong request gets no reply, just the close, which the asker takes as not
    // raised. A silent asker holds up the next one for READ_LIMIT at most.
    if (!SameUser(fd, nullptr) || ReadLine(fd, Clock::now() + READ_LIMIT) != REQUEST) {
        return;
    }
    Send(fd, win::RaiseHostWindow(RAISE_LIMIT) ? RAISED : REFUSED);
}

bool AskToRaise(const std::string& dir, const std::string& entryName) {
    const std::string name = RaiseSocketName(entryName);
    if (name.empty()) {
        return false;
    }
    long long owner = 0;
    const char* digits = entryName.c_str() + 2;
    // Parsing stops at the hyphen after the PID, so "w-12-34-5" gives 12; a number too large for
    // `owner` is an error.
    if (std::from_chars(digits, digits + entryName.size() - 2, owner).ec != std::errc() ||
        owner <= 0) {
        return false;
    }
    const int dirFd = OpenDir(dir);
    if (dirFd < 0) {
        return false;
    }
    bool raised = false;
    struct stat st;
    sockaddr_un addr;
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    // Only a socket of the user's own, in the folder the registry checked.
    if (fd >= 0 && fstatat(dirFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISSOCK(st.st_mode) && st.st_uid == geteuid() && AddressOf(dir, dirFd, name, addr)) {
        // One deadline covers both connecting and reading the reply, so retries shorten the time
        // left for the answer.
        const auto until = Clock::now() + ASK_LIMIT;
        // A listener's queue that is full refuses at once (EAGAIN): tried
        // again until the limit.
        int r;
        while ((r = connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr)) != 0 &&
               (errno == EAGAIN || errno == EINTR) && MillisLeft(until) > 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        pid_t peer = 0;
        // For a connecting socket the peer is the process that called listen. Its PID must match
        // the entry's before the request is sent, so a socket bound under that name by another
        // process is never asked.
        raised = r == 0 && SameUser(fd, &peer) && peer == owner && Send(fd, REQUEST) &&
                 ReadLine(fd, until) == RAISED;
    }
    if (fd >= 0) {
        close(fd);
    }
    close(dirFd);
    return raised;
}

} // namespace pm::desktop
