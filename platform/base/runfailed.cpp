/*
 * Keeps one process-wide atomic flag, which starts false and is set by MarkRunFailed.
 */
#include "platform/base/runfailed.h"

#include <atomic>

namespace pm {

namespace {

std::atomic<bool> failed{false};

} // namespace

void MarkRunFailed() {
    failed.store(true);
}

bool RunFailed() {
    return failed.load();
}

} // namespace pm
