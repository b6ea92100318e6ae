// The dialog runner. Every dialog of the program is modal and runs through
// RunDialog, which keeps the paint thread suspended and the AutoRestart
// count frozen (fInDialog) while the dialog is up, so the picture stays as
// it was and the dialogs may change the settings and the shape table the
// frame reads.
#pragma once

#include "core/types.h"
#include "platform/pm.h"

// Runs dialog idDlg (IDD_ABOUT, IDD_OPTIONS, IDD_HELP or IDD_SHAPES of
// dialogs/dialogs.h) modally, owned by hwndOwner; any other id is reported
// as "Bad Dialog Proc" and leaves the paint thread alone.
void RunDialog(USHORT idDlg, HWND hwndOwner);
