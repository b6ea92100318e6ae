/*
 * Keeps the end request in one atomic flag, shared process-wide.
 */
#include "platform/base/endasked.h"

#include <atomic>

namespace pm {

namespace {

std::atomic<bool> asked{false};

} // namespace

void AskEnd() {
    asked.store(true);
}

bool EndAsked() {
    return asked.load();
}

} // namespace pm
