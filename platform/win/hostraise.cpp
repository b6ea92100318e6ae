#include "platform/win/hostraise.h"

#include <mutex>

#include "platform/base/mutex.h"

namespace pm::win {

namespace {

struct Raising {
    Mutex<LockRank::HostRaise> mutex;
    HostRaiser raiser;
};

Raising& TheRaising() {
    static auto* r = new Raising; // the driver's thread may still ask as the process ends
    return *r;
}

} // namespace

void SetHostRaiser(HostRaiser raiser) {
    std::lock_guard guard(TheRaising().mutex);
    TheRaising().raiser = std::move(raiser);
}

bool RaiseHostWindow(std::chrono::milliseconds limit) {
    std::lock_guard guard(TheRaising().mutex);
    return TheRaising().raiser && TheRaising().raiser(limit);
}

} // namespace pm::win
