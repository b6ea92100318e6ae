// A stored settings block as the profile could hold it, byte for byte: the
// clamp must make any block safe to run, so a new pattern and some frames of
// the simulation are made on the result.
#include <cstddef>
#include <cstdint>

#include "core/settings.h"
#include "tools/pmzelk-core/options.h"
#include "tools/pmzelk-core/world.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < CB_SETTINGS) {
        return 0;
    }
    CoreOptions opts;
    opts.pbSettings = data;
    // The bytes after the block choose the second the clock stands at.
    for (std::size_t i = CB_SETTINGS; i < size && i < CB_SETTINGS + 4; ++i) {
        opts.ulSeed = opts.ulSeed << 8 | data[i];
    }
    std::string strError;
    if (!StartWorld(opts, strError)) {
        return 0;
    }
    for (int i = 0; i < 8; ++i) {
        RunFrame(false);
    }
    return 0;
}
