// A failure the platform saw while the program ran normally (a command of
// PM_SCRIPT's script that failed): the program ends through its own
// shutdown, and the process's status is then 1 whatever the program
// returned. The start-up arranges the ending (platform/boot.cpp).
#pragma once

namespace pm {

void MarkRunFailed();
bool RunFailed();

} // namespace pm
