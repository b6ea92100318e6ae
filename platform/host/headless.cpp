#include "platform/host/headless.h"

namespace pm::host {

void Headless::Stop() {
    script_.Stop();
    Operations::Stop();
}

std::unique_ptr<Headless> StartHeadless(win::Screen& screen) {
    return std::make_unique<Headless>(screen);
}

} // namespace pm::host
