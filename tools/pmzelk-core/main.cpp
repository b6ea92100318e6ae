// pmzelk-core: the simulation without the window system, frame by frame as
// JSON lines on standard output.
#include "tools/pmzelk-core/json.h"
#include "tools/pmzelk-core/options.h"
#include "tools/pmzelk-core/picture.h"
#include "tools/pmzelk-core/world.h"

#include "core/settings.h"

#include <cstdio>
#include <string>

// Exit status 2 means a bad option or a failed start; output that cannot be written ends with 1.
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
    const bool fRender = !opts.strRenderFile.empty();
    // A given --mempig wins over the settings block. The choice is read before OpenPicture, which
    // sets SETTINGS.fMemPig to 0 at first.
    const bool fMemPig = opts.fMemPig ? *opts.fMemPig != 0 : SETTINGS.fMemPig != 0;
    if (fRender && !OpenPicture(opts.cxRender, opts.cyRender, fMemPig, strError)) {
        return Fail(strError);
    }

    WriteFrameJson(stdout, 0, false);
    for (std::int64_t iFrame = 0; iFrame < opts.cFrames;) {
        iFrame++;
        bool fEscapedInFrame = RunFrame(fRender);
        // With --every 10, frames 10 and 20 are printed, and so is frame 13 if a body escaped in
        // it; its line then already shows the new pattern.
        if (fEscapedInFrame || iFrame % opts.cEvery == 0) {
            WriteFrameJson(stdout, iFrame, fEscapedInFrame);
        }
    }

    if (fRender) {
        const bool fWritten = WritePicture(opts.strRenderFile);
        ClosePicture();
        if (!fWritten) {
            std::fprintf(stderr, "pmzelk-core: cannot write '%s'\n", opts.strRenderFile.c_str());
            return 1;
        }
    }
    // Output is buffered, so a write error may show only at the flush; ferror also catches an
    // earlier one.
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::fprintf(stderr, "pmzelk-core: cannot write the output\n");
        return 1;
    }
    return 0;
}
