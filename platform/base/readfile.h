// Reading a small file of the user's whole: opened without blocking (a pipe
// or a device in its place cannot hang us), and taken only when it is a
// regular file no larger than the limit the caller states.
#pragma once

#include <cstddef>
#include <string>

namespace pm {

enum class FileRead { Ok, Missing, Failed };

// On Failed (and on Missing) `why` says what stopped it, as the end of a
// line: "not a regular file", "larger than 16 MiB", strerror's text.
FileRead ReadSmallFile(const std::string& path, std::size_t limit, std::string& text,
                       std::string& why);

} // namespace pm
