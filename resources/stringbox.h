// The program's error box: a message of the string table (ids 700 to 719)
// in a message box.
#pragma once

#include "platform/pm.h"

// Shows string idString in an application-modal message box with OK and
// Cancel and the critical icon, captioned pszCaption (null: the platform's
// default caption); TRUE exactly when the user pressed OK.
BOOL StringBox(HAB hab, PCSZ pszCaption, USHORT idString);
