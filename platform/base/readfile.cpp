/*
 * Reads a regular file whole into a string and reports the outcome as a FileRead plus a reason.
 * The size is checked twice: once from fstat before reading, and again on each chunk as it
 * arrives.
 */
#include "platform/base/readfile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pm {

namespace {

// Whole multiples of 1 MiB print in MiB: 16777216 gives "16 MiB", while 1000 gives "1000 bytes".
std::string SizeText(std::size_t limit) {
    if (limit % (1u << 20) == 0) {
        return std::to_string(limit >> 20) + " MiB";
    }
    return std::to_string(limit) + " bytes";
}

FileRead Fail(std::string& why, std::string text) {
    why = std::move(text);
    return FileRead::Failed;
}

} // namespace

FileRead ReadSmallFile(const std::string& path, std::size_t limit, std::string& text,
                       std::string& why) {
    text.clear();
    why.clear();
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        why = std::strerror(errno);
        return errno == ENOENT ? FileRead::Missing : FileRead::Failed;
    }
    // Closes the descriptor on every return below, early failures included.
    struct Closer {
        int fd;
        ~Closer() { close(fd); }
    } closer{fd};
    struct stat st;
    // Asks the open descriptor rather than the path, so the checks apply to the very file that is
    // read.
    if (fstat(fd, &st) != 0) {
        return Fail(why, std::strerror(errno));
    }
    if (S_ISDIR(st.st_mode)) {
        return Fail(why, "a folder, not a file");
    }
    if (!S_ISREG(st.st_mode)) {
        return Fail(why, "not a regular file");
    }
    if (static_cast<unsigned long long>(st.st_size) > limit) {
        return Fail(why, "larger than " + SizeText(limit));
    }
    // The file may grow while we read: never more than the limit.
    text.reserve(static_cast<std::size_t>(st.st_size));
    char buf[65536];
    for (;;) {
        const ssize_t n = read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            // Saved first, so that the clean-up cannot change the error being reported.
            const int err = errno;
            text.clear();
            return Fail(why, std::strerror(err));
        }
        if (n == 0) {
            return FileRead::Ok;
        }
        // With a limit of 10 and 8 bytes held, a chunk of 3 fails and the partial text is dropped.
        if (text.size() + static_cast<std::size_t>(n) > limit) {
            text.clear();
            return Fail(why, "larger than " + SizeText(limit));
        }
        text.append(buf, static_cast<std::size_t>(n));
    }
}

} // namespace pm
