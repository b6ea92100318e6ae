// The window registry of a test that runs the window system in its own
// process: a folder of that process alone, so that the frames of tests
// running side by side, and of the user's own programs, are never seen, and
// none of this test's frames is published to them.
#pragma once

#include <string>

namespace pmtest {

// Points PM_RUNTIME_DIR at this process's own folder, made on the first call
// (mode 0700, as the registry asks) and removed when the process ends; the
// folder's path.
const std::string& UseOwnRuntimeFolder();

} // namespace pmtest
