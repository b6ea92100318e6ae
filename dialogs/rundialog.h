// The dialog runner, the two layout routines every dialog uses, and the Help
// and About dialogs.
//
// Every dialog of the program is modal and runs through RunDialog, which
// keeps the paint thread suspended and the AutoRestart count frozen
// (fInDialog) while the dialog is up, so the picture stays as it was and the
// dialogs may change the settings and the shape table the frame reads.
#pragma once

#include "core/types.h"
#include "platform/pm.h"

// Dialog ids (resources/resources.h has the templates).
inline constexpr USHORT IDD_ABOUT = 100;
inline constexpr USHORT IDD_OPTIONS = 200;
inline constexpr USHORT IDD_HELP = 503;
inline constexpr USHORT IDD_SHAPES = 600;

// Item ids the dialogs share.
inline constexpr USHORT IDC_CORNERICON = 602;
inline constexpr USHORT IDC_HELPLIST = 500;
inline constexpr USHORT IDC_ABOUTICONLEFT = 101;
inline constexpr USHORT IDC_ABOUTICONRIGHT = 102;

// The Help lines, string ids in the order the list shows them.
inline constexpr USHORT IDS_HELPFIRST = 586;
inline constexpr USHORT IDS_HELPLAST = 613;

// Runs dialog idDlg (one of the ids above) modally, owned by hwndOwner; any
// other id is reported as "Bad Dialog Proc" and leaves the paint thread alone.
void RunDialog(USHORT idDlg, HWND hwndOwner);

// Centres the dialog over its owner and pulls it back onto the screen.
void CenterDialog(HWND hwndDlg, HWND hwndOwner);
// Moves the program icon (item 602) into the dialog's top-right corner.
void PlaceCornerIcon(HWND hwndDlg);

MRESULT HELPDLGPROC(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
MRESULT ABOUTDLGPROC(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// The About dialog's sliding icons, valid while it is up: the placements of
// icons 101 and 102 in dialog coordinates, the pels icon 101 moves right per
// tick (+1 or -1; icon 102 mirrors it) and where icon 101 started.
extern SWP aswpAboutIcons[2];
extern SHORT sAboutStep;
extern SHORT xAboutStart;
