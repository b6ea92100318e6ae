// The block is stored verbatim under the title and the key "PMZELK!". A
// stored entry of another length than the block is not used: the defaults
// are. A block that breaks the settings' invariants is brought back within
// them before use.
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
    ULONG cb = 0;
    if (!WinQueryProfileSize(hab, pszTitle, PSZ_SETTINGSKEY, &cb) || cb != CB_SETTINGS ||
        !WinQueryProfileData(hab, pszTitle, PSZ_SETTINGSKEY, abBlock, &cb) || cb != CB_SETTINGS) {
        SetDefaultSettings();
        return;
    }
    SettingsFromBlock(abBlock);
    ClampSettings();
    if (SETTINGS.fBackground) {
        EnterBackgroundAtStart();
    }
}

void SaveSettings(void) {
    MaskFromShapes();
    BYTE abBlock[CB_SETTINGS];
    SettingsToBlock(abBlock);
    PCSZ pszPace = fUnlimitedFrames ? szUnlimited : szDisplay;
    // Everything the program stores goes in one update of the profile, so a
    // save is never half done.
    const PRFENTRY aEntries[] = {
        {PSZ_SETTINGSKEY, abBlock, CB_SETTINGS},
        {PSZ_PACEKEY, pszPace, static_cast<ULONG>(std::strlen(pszPace))},
    };
    if (!WinWriteProfileEntries(hab, pszTitle, aEntries, sizeof aEntries / sizeof aEntries[0])) {
        ErrorBox(712);
    }
}

// When the switch stops part-way the program is brought back to a normal
// window that the user can see and use, rather than left half in the mode:
// the pop-up menu and the desktop colour undone if they were set, the switch
// entry back (exactly once, unless start-up went on without one), a frame
// left at the background placement moved to the default placement, the
// client shown again, and SETTINGS.fBackground cleared, since the frame
// subclass, the shutdown and a later save would otherwise act on a mode
// that is not in force.
namespace {

void RecoverNormalWindow(void) {
    SETTINGS.fBackground = 0;
    if (hwndPopupMenu) {
        ChangeDesktopColor(hwndClient, FALSE);
        WinDestroyWindow(hwndPopupMenu);
        hwndPopupMenu = 0;
    }
    if (hswitch) {
        WinRemoveSwitchEntry(hswitch);
        hswitch = WinAddSwitchEntry(&swctl);
    }
    SWP swp;
    if (WinQueryWindowPos(hwndFrame, &swp) && swp.x == swpBackground.x &&
        swp.y == swpBackground.y && swp.cx == swpBackground.cx && swp.cy == swpBackground.cy) {
        const LONG x = WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN) / 8;
        const LONG y = WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN) / 8;
        WinSetWindowPos(hwndFrame, HWND_TOP, x, y, 6 * x, 6 * y, SWP_MOVE | SWP_SIZE | SWP_ZORDER);
    }
    WinShowWindow(hwndClient, TRUE);
}

} // namespace

BOOL EnterBackgroundAtStart(void) {
    if (SetBackgroundMode(hwndClient, TRUE)) {
        return TRUE;
    }
    ErrorBox(711);
    RecoverNormalWindow();
    return FALSE;
}
