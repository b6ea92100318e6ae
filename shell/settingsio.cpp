// The block is stored verbatim under the title and the key "PMZELK!". A
// stored entry of another length than the block is not used: the defaults
// are. A block that breaks the settings' invariants is brought back within
// them before use. The command line is not read in this version.
//
// The pace is kept under a key of its own so the block stays as it is. Its
// value is compared exactly: only the bytes "unlimited" switch Unlimited
// Frames on; "display", any other value or no entry give the display pace.
#include "shell/settingsio.h"

#include <cstring>

#include "core/settings.h"
#include "platform/pm.h"
#include "shell/app.h"
#include "shell/background.h"
#include "shell/paintthread.h"

namespace {

constexpr char szUnlimited[] = "unlimited";
constexpr char szDisplay[] = "display";

void LoadPace(void) {
    CHAR achPace[sizeof szUnlimited + 8]; // room to see that a longer value is none of ours
    ULONG cb = sizeof achPace;
    const BOOL fFound = WinQueryProfileData(hab, pszTitle, PSZ_PACEKEY, achPace, &cb);
    fUnlimitedFrames =
        fFound && cb == std::strlen(szUnlimited) && std::memcmp(achPace, szUnlimited, cb) == 0;
}

} // namespace

void LoadSettings(void) {
    LoadPace();
    BYTE abBlock[CB_SETTINGS];
    ULONG cb = sizeof abBlock;
    if (!WinQueryProfileData(hab, pszTitle, PSZ_SETTINGSKEY, abBlock, &cb) || cb != CB_SETTINGS) {
        SetDefaultSettings();
        return;
    }
    SettingsFromBlock(abBlock);
    ClampSettings();
    if (SETTINGS.fBackground && !SetBackgroundMode(hwndClient, TRUE)) {
        ErrorBox(711);
    }
}

void ParseCommandLine(int argc, char* argv[]) {
    (void)argc;
    (void)argv;
}

void SaveSettings(void) {
    MaskFromShapes();
    BYTE abBlock[CB_SETTINGS];
    SettingsToBlock(abBlock);
    PCSZ pszPace = fUnlimitedFrames ? szUnlimited : szDisplay;
    const PRFENTRY aEntries[] = {
        {PSZ_SETTINGSKEY, abBlock, CB_SETTINGS},
        {PSZ_PACEKEY, pszPace, static_cast<ULONG>(std::strlen(pszPace))},
    };
    if (!WinWriteProfileEntries(hab, pszTitle, aEntries, 2)) {
        ErrorBox(712);
    }
}
