#include "platform/base/printline.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <string>

namespace pm {

const char* ProgramName() {
    // Set by the C library from argv[0] before main runs.
    const char* name = program_invocation_short_name;
    return name && *name ? name : "pmzelk";
}

void PrintLine(const char* format, ...) {
    const int saved = errno; // callers often print right before they look at errno
    std::string line = ProgramName();
    line += ": ";
    const std::size_t head = line.size();
    va_list args;
    va_start(args, format);
    va_list again;
    va_copy(again, args);
    const int n = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    if (n > 0) {
        line.resize(head + static_cast<std::size_t>(n) + 1);
        std::vsnprintf(line.data() + head, static_cast<std::size_t>(n) + 1, format, again);
        line.resize(head + static_cast<std::size_t>(n));
    }
    va_end(again);
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
    errno = saved;
}

} // namespace pm
