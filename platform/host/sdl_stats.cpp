// PM_HOST_STATS=1: what the SDL driver's presents cost, once a second on
// standard error, and the time of day of the first presents, so that a
// script can tell how long the start took to the first picture shown.
#include <time.h>

#include "platform/base/printline.h"
#include "platform/host/sdl_impl.h"

namespace pm::host {

void Sdl::Impl::NotePresent() {
    const std::uint64_t n = presents_.fetch_add(1) + 1;
    if (!options_.stats || n > kPresentsTimed) {
        return;
    }
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    PrintLine("present %llu at %lld.%06ld", static_cast<unsigned long long>(n),
              static_cast<long long>(ts.tv_sec), ts.tv_nsec / 1000);
}

void Sdl::Impl::ReportPresents(SdlClock::time_point now) {
    if (statsSince_ == SdlClock::time_point{}) {
        statsSince_ = now;
        statsPresents_ = presents_.load();
        pelsChanged_ = pelsUploaded_ = 0;
        return;
    }
    const std::chrono::duration<double> s = now - statsSince_;
    if (s.count() < 1.0) {
        return;
    }
    const std::uint64_t n = presents_.load();
    const std::uint64_t presents = n - statsPresents_;
    // Per present: the pels the screen said had changed, and those that
    // went to the window (a whole present counts the whole screen).
    PrintLine("%.1f presents/s, %llu pels changed and %llu uploaded a present",
              static_cast<double>(presents) / s.count(),
              static_cast<unsigned long long>(presents ? pelsChanged_ / presents : 0),
              static_cast<unsigned long long>(presents ? pelsUploaded_ / presents : 0));
    statsSince_ = now;
    statsPresents_ = n;
    pelsChanged_ = pelsUploaded_ = 0;
}

} // namespace pm::host
