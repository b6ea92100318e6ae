// Every dialog of the program runs through RunDialog, which stops the
// simulation while the dialog is up.
#pragma once

#include "core/types.h"
#include "platform/pm.h"

void RunDialog(USHORT idDlg, HWND hwndOwner);
