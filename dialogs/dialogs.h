// What the program's dialogs share: their ids, what the program hands them,
// the two layout routines every dialog uses, and the Help and About dialogs.
// The program runs them through its dialog runner (shell/rundialog.h).
#pragma once

#include "core/types.h"
#include "platform/pm.h"
#include "resources/resources.h"

// Dialog ids: the ids of their templates.
inline constexpr USHORT IDD_ABOUT = ID_DLGABOUT;
inline constexpr USHORT IDD_OPTIONS = ID_DLGOPTIONS;
inline constexpr USHORT IDD_HELP = ID_DLGHELP;
inline constexpr USHORT IDD_SHAPES = ID_DLGSHAPES;

// Item ids the dialogs share.
inline constexpr USHORT IDC_CORNERICON = 602;
inline constexpr USHORT IDC_HELPLIST = 500;
inline constexpr USHORT IDC_ABOUTICONLEFT = 101;
inline constexpr USHORT IDC_ABOUTICONRIGHT = 102;

// The Help lines, string ids in the order the list shows them.
inline constexpr USHORT IDS_HELPFIRST = 586;
inline constexpr USHORT IDS_HELPLAST = 613;

// What the program hands its dialogs: the runner fills it in before each
// dialog starts, so the dialogs never reach up into the program. The anchor
// block; the client window, to which the dialogs post New Pattern and from
// which Options takes the picture; the caption of the dialogs' message
// boxes; and the default font's em height and average character width, by
// which they lay themselves out.
struct DLGENV {
    HAB hab;
    HWND hwndClient;
    PCSZ pszTitle;
    SHORT cyEm;
    SHORT cxAveChar;
};
extern DLGENV dlgenv;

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
