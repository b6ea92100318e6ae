// pmzelk-core: the simulation without the window system, frame by frame as
// JSON lines on standard output.
#include "tools/pmzelk-core/json.h"
#include "tools/pmzelk-core/options.h"
#include "tools/pmzelk-core/world.h"

#include <cstdio>
#include <string>

static int Fail(const std::string& strError) {
    std::fprintf(stderr, "pmzelk-core: %s\n", strError.c_str());
    return 2;
}

int main(int argc, char* argv[]) {
    CoreOptions opts;
    std::string strError;
    if (!ParseOptions(argc, argv, opts, strError)) {
        return Fail(strError);
    }
    if (opts.fHelp) {
        std::fputs(szUsage, stdout);
        return 0;
    }
    if (!StartWorld(opts, strError)) {
        return Fail(strError);
    }

    WriteFrameJson(stdout, 0, false);
    for (std::int64_t iFrame = 0; iFrame < opts.cFrames;) {
        iFrame++;
        bool fEscapedInFrame = RunFrame();
        if (fEscapedInFrame || iFrame % opts.cEvery == 0) {
            WriteFrameJson(stdout, iFrame, fEscapedInFrame);
        }
    }

    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::fprintf(stderr, "pmzelk-core: cannot write the output\n");
        return 1;
    }
    return 0;
}
