// The block is stored verbatim under the title and the key "PMZELK!". A
// stored entry of another length than the block is not used: the defaults
// are. A block that breaks the settings' invariants is brought back within
// them before use. The command line is not read in this version.
#include "shell/settingsio.h"

#include "core/settings.h"
#include "platform/pm.h"
#include "shell/app.h"
#include "shell/background.h"

void LoadSettings(void) {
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
    if (!WinWriteProfileData(hab, pszTitle, PSZ_SETTINGSKEY, abBlock, CB_SETTINGS)) {
        ErrorBox(712);
    }
}
