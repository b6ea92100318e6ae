#include "tools/pmzelk-core/world.h"

#include "render/drawbodies.h"
#include "tools/pmzelk-core/picture.h"

#include "core/bodies.h"
#include "core/colorcycle.h"
#include "core/gravity.h"
#include "core/pattern.h"
#include "core/random.h"
#include "core/settings.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

static ULONG ulFixedTime = 1;

static ULONG QueryFixedTime(void) {
    return ulFixedTime;
}

// The generator state of the thread that is not running.
static ULONG ulOtherRandomState = 0;

static void SwitchThreads() {
    ULONG ulState = QueryRandomState();
    SetRandomState(ulOtherRandomState);
    ulOtherRandomState = ulState;
}

// A stored block is exactly 44 bytes; anything else is not one.
static bool ReadSettingsFile(const std::string& strFile, std::string& strError) {
    std::FILE* pfile = std::fopen(strFile.c_str(), "rb");
    if (!pfile) {
        strError = "--settings: cannot open '" + strFile + "': " + std::strerror(errno);
        return false;
    }
    BYTE abBlock[CB_SETTINGS + 1];
    std::size_t cb = std::fread(abBlock, 1, sizeof abBlock, pfile);
    bool fReadError = std::ferror(pfile) != 0;
    std::fclose(pfile);
    if (fReadError) {
        strError = "--settings: cannot read '" + strFile + "'";
        return false;
    }
    if (cb != CB_SETTINGS) {
        strError = "--settings: '" + strFile + "' is not a settings block of " +
                   std::to_string(CB_SETTINGS) + " bytes";
        return false;
    }
    SettingsFromBlock(abBlock);
    return true;
}

bool StartWorld(const CoreOptions& opts, std::string& strError) {
    ulFixedTime = opts.ulSeed;
    pfnCalendarTime = QueryFixedTime;

    if (opts.strSettingsFile.empty()) {
        SetDefaultSettings();
    } else if (!ReadSettingsFile(opts.strSettingsFile, strError)) {
        return false;
    }
    if (!AmendSettings(opts, strError)) {
        return false;
    }
    ClampSettings();
    InitShapeTable();
    ShapesFromMask();
    InitColorTable();
    ApplySpeed();
    ApplySize();

    // The main thread makes the first pattern; the paint thread, whose
    // generator has never been seeded, takes over from there.
    SetRandomState(0);
    ulOtherRandomState = 0;
    NewPattern();
    SwitchThreads();
    return true;
}

bool RunFrame(bool fDraw) {
    GravityStep();
    if (fDraw) {
        DrawBodies(aBodies);
    } else {
        CycleColors();
    }
    if (!fEscaped) {
        return false;
    }
    NewPattern();
    if (fDraw) {
        ClearPicture();
    }
    fEscaped = 0;
    return true;
}
