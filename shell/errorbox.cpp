#include "resources/stringbox.h"
#include "shell/app.h"

// Before the title is loaded the caption is null and the platform's default
// caption shows.
BOOL ErrorBox(USHORT idString) {
    return StringBox(hab, pszTitle, idString);
}
