// The program's command line on random argument vectors (the bytes split at
// NULs), inside a headless desktop whose message boxes are answered as a
// script answers them: the box comes up, the system settles, Enter. The
// switches must leave settings the clamp can run, and ParseDecimal must
// take 1 to 5 digits and nothing else.
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "core/settings.h"
#include "platform/boot.h"
#include "platform/host/headless.h"
#include "platform/pm.h"
#include "resources/resources.h"
#include "shell/app.h"
#include "shell/settingsio.h"

namespace {

struct Desk {
    pm::HeadlessDesktop desktop{640, 480};
    std::thread answerer;

    Desk() {
        RegisterResources();
        hab = WinInitialize(0);
        hmq = WinCreateMsgQueue(hab, 0);
        answerer = std::thread([this] {
            HWND last = 0;
            for (;;) {
                const HWND box =
                    desktop.Host().WaitMessageBox(last, std::chrono::milliseconds(100));
                if (box) {
                    last = box;
                    desktop.Host().WaitIdle(std::chrono::seconds(10));
                    desktop.Host().Key("enter");
                }
            }
        });
        answerer.detach(); // lives as long as the process
    }
};

void Check(bool ok) {
    if (!ok) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Desk* desk = new Desk;
    (void)desk;
    std::vector<std::string> words{"pmzelk"};
    std::string word;
    for (std::size_t i = 0; i < size && words.size() < 16; ++i) {
        if (data[i] == 0) {
            words.push_back(word);
            word.clear();
        } else {
            word += static_cast<char>(data[i]);
        }
    }
    words.push_back(word);
    for (const std::string& w : words) {
        // ParseDecimal is the value of 1 to 5 digits up to 32767, else 0.
        bool digits = !w.empty() && w.size() <= 5;
        long v = 0;
        for (char c : w) {
            digits = digits && c >= '0' && c <= '9';
            if (digits) {
                v = v * 10 + (c - '0'); // at most 5 digits: no overflow
            }
        }
        Check(ParseDecimal(w.c_str()) == (digits && v <= 32767 ? v : 0));
    }
    std::vector<char*> argv;
    for (std::string& w : words) {
        argv.push_back(w.data());
    }
    argv.push_back(nullptr);
    SetDefaultSettings();
    ParseCommandLine(static_cast<int>(words.size()), argv.data());
    ClampSettings();
    Check(SETTINGS.usRestartTime >= 1 && SETTINGS.usRestartTime <= 31999);
    return 0;
}
