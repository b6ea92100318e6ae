// The version word and the calendar clock, each of which the environment can
// fix: PM_VERSION for the shell's titles, PM_CLOCK for reproducible patterns.
#include <cstdlib>
#include <ctime>

#include "platform/base/envvalue.h"
#include "platform/kernel/dos.h"

namespace {

// The variable as a decimal number up to `max`; false when unset or bad (the
// start refused a bad one already, so a bad one here was set since).
bool ParseNumber(const char* text, unsigned long long max, unsigned long long& out) {
    return text && pm::ParseEnvNumber(text, 0, max, out);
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
