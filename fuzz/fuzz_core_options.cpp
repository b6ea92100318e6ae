// pmzelk-core's command line on random argument vectors (the bytes split at
// NULs), with the amendments applied to the settings: a bad vector is one
// line of message, a good one leaves settings the clamp can run.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/settings.h"
#include "tools/pmzelk-core/options.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> words{"pmzelk-core"};
    std::string word;
    for (std::size_t i = 0; i < size && words.size() < 32; ++i) {
        if (data[i] == 0) {
            words.push_back(word);
            word.clear();
        } else {
            word += static_cast<char>(data[i]);
        }
    }
    words.push_back(word);
    std::vector<const char*> argv;
    for (const std::string& w : words) {
        argv.push_back(w.c_str());
    }
    argv.push_back(nullptr);
    CoreOptions opts;
    std::string strError;
    if (!ParseOptions(static_cast<int>(words.size()), argv.data(), opts, strError)) {
        if (strError.empty() || strError.find('\n') != std::string::npos) {
            std::abort();
        }
        return 0;
    }
    SetDefaultSettings();
    if (AmendSettings(opts, strError)) {
        ClampSettings();
    }
    return 0;
}
