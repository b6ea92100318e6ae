/*
 * Keeps the host mode in usHostMode, which BackgroundOnly tests; QueryHostMode therefore has to
 * run before EnterHostBackground, which would otherwise see the initial HOSTMODE_WINDOW and do
 * nothing.
 */
#include "shell/hostmode.h"

#include "core/settings.h"
#include "shell/settingsio.h"

USHORT usHostMode = HOSTMODE_WINDOW;
USHORT fProfileBackground = 0;

void QueryHostMode(void) {
    usHostMode = static_cast<USHORT>(WinQuerySysValue(HWND_DESKTOP, SV_HOSTMODE));
}

BOOL BackgroundOnly(void) {
    return usHostMode == HOSTMODE_WALLPAPER || usHostMode == HOSTMODE_MODULE;
}

void EnterHostBackground(void) {
    if (!BackgroundOnly() || SETTINGS.fBackground) {
        return;
    }
    if (EnterBackgroundAtStart()) {
        SETTINGS.fBackground = 1;
    }
}
