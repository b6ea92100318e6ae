// Script files: any bytes are either a script or one bad line, never more
// than one line of message, and every command parsed is within its limits.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/host/script.h"

using pm::host::ScriptCommand;

namespace {

void Check(bool ok) {
    if (!ok) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<ScriptCommand> commands;
    int badLine = 0;
    std::string problem;
    if (!pm::host::ParseScript(text, commands, badLine, problem)) {
        Check(badLine >= 1 && !problem.empty());
        for (char c : problem) {
            const auto u = static_cast<unsigned char>(c);
            Check(u >= 0x20 && u < 0x7f); // one printable line
        }
        return 0;
    }
    for (const ScriptCommand& c : commands) {
        Check(c.line >= 1);
        Check(c.ms >= 0);
        Check(c.button >= 0 && c.button <= 3);
        Check(c.width >= 0 && c.width <= 16384 && c.height >= 0 && c.height <= 16384);
        Check(c.x >= -32768 && c.x <= 32767 && c.y >= -32768 && c.y <= 32767);
    }
    return 0;
}
