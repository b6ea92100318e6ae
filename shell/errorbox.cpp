// Until the frame is shown nothing of the program is on the screen but the
// box itself, which a user who started it from a terminal or a session may
// never see; so every box of the start is said on standard error too, one
// line each. Without a message queue no box can be shown at all: the
// platform has then said on its own line why it could not start.
#include <string>

#include "platform/base/envvalue.h"
#include "platform/base/printline.h"
#include "resources/stringbox.h"
#include "shell/app.h"

USHORT fFrameShown = 0;

void StartupLine(PCSZ pszText) {
    if (hmq && !fFrameShown) {
        pm::PrintLine("%s", pm::EscapeForMessage(pszText ? pszText : "").c_str());
    }
}

void ErrorLine(USHORT idString) {
    if (hmq && !fFrameShown) {
        CHAR szText[80];
        WinLoadString(hab, 0, idString, sizeof szText, szText);
        StartupLine(szText);
    }
}

// Before the title is loaded the caption is null and the platform's default
// caption shows.
BOOL ErrorBox(USHORT idString) {
    ErrorLine(idString);
    return StringBox(hab, pszTitle, idString);
}
