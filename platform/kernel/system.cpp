// The version word and the calendar clock, each of which the environment can
// fix: PM_VERSION for the shell's titles, PM_CLOCK for reproducible patterns.
#include <cerrno>
#include <cstdlib>
#include <ctime>

#include "platform/kernel/dos.h"

namespace {

// Parses an unsigned number (decimal, or hex with 0x); false when the text
// is not one or does not fit `max`.
bool ParseNumber(const char* text, unsigned long long max, unsigned long long& out) {
    if (!text || !*text || *text == '-' || *text == '+' || *text == ' ') {
        return false;
    }
    char* end = nullptr;
    errno = 0;
    const unsigned long long v = std::strtoull(text, &end, 0);
    if (errno || *end || v > max) {
        return false;
    }
    out = v;
    return true;
}

} // namespace

USHORT DosGetVersion(PUSHORT pVer) {
    if (!pVer) {
        return ERROR_INVALID_PARAMETER;
    }
    unsigned long long v = 0;
    *pVer = ParseNumber(std::getenv("PM_VERSION"), 0xFFFF, v) ? static_cast<USHORT>(v) : 0x1428;
    return NO_ERROR;
}

USHORT DosGetCalendarTime(PULONG pulSeconds) {
    if (!pulSeconds) {
        return ERROR_INVALID_PARAMETER;
    }
    unsigned long long v = 0;
    if (ParseNumber(std::getenv("PM_CLOCK"), 0xFFFFFFFFull, v)) {
        *pulSeconds = static_cast<ULONG>(v);
    } else {
        *pulSeconds = static_cast<ULONG>(std::time(nullptr));
    }
    return NO_ERROR;
}
