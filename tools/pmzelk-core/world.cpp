#include "tools/pmzelk-core/world.h"

#include "render/drawbodies.h"
#include "tools/pmzelk-core/picture.h"

#include "core/bodies.h"
#include "core/colorcycle.h"
#include "core/gravity.h"
#include "core/pattern.h"
#include "core/random.h"
#include "core/settings.h"

#include "platform/base/envvalue.h"
#include "platform/base/readfile.h"

#include <string>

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

// A stored block is exactly 44 bytes; anything else is not one. The file is
// opened without blocking and must be a regular file, so that a pipe or a
// device named by mistake is refused at once.
static bool ReadSettingsFile(const std::string& strFile, std::string& strError) {
    std::string strText, strWhy;
    const std::string strName = "'" + pm::EscapeForMessage(strFile) + "'";
    const pm::FileRead read = pm::ReadSmallFile(strFile, CB_SETTINGS, strText, strWhy);
    if (read != pm::FileRead::Ok && strWhy.rfind("larger", 0) != 0) {
        strError = "--settings: cannot read " + strName + ": " + strWhy;
        return false;
    }
    if (read != pm::FileRead::Ok || strText.size() != CB_SETTINGS) {
        strError = "--settings: " + strName + " is not a settings block of " +
                   std::to_string(CB_SETTINGS) + " bytes";
        return false;
    }
    SettingsFromBlock(reinterpret_cast<const BYTE*>(strText.data()));
    return true;
}

bool StartWorld(const CoreOptions& opts, std::string& strError) {
    ulFixedTime = opts.ulSeed;
    pfnCalendarTime = QueryFixedTime;

    if (opts.pbSettings) {
        SettingsFromBlock(opts.pbSettings);
    } else if (opts.strSettingsFile.empty()) {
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
