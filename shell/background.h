// Background Mode: the frame stretched so that its borders and bars lie
// just outside the screen, kept at the bottom, with a pop-up menu instead of
// the menu bar.
#pragma once

#include "core/types.h"
#include "platform/pm.h"

extern HWND hwndPopupMenu; // the pop-up menu while in Background Mode, else 0
extern USHORT fInSysColorChange;
extern SWP swpBackground; // the frame's placement in Background Mode
extern SWP swpRestore;    // the placement to go back to

// Enters (fEnter) or leaves the mode; FALSE when it stopped part-way. The
// caller toggles SETTINGS.fBackground first and reports FALSE with 711; after
// a FALSE the program is back in a whole mode, shown, and
// SETTINGS.fBackground says which (1 exactly while hwndPopupMenu is nonzero).
BOOL SetBackgroundMode(HWND hwndClient, BOOL fEnter);
BOOL CalcBackgroundPos(HWND hwndFrame);
// The placement to go back to when the frame had none worth keeping (hidden,
// empty, or still in start-up); the hwnd field is left alone.
void DefaultRestorePos(PSWP pswp);
BOOL ChangeDesktopColor(HWND hwndClient, BOOL fApply);
BOOL ApplyDesktopColor(HWND hwndClient);
// Pop-up menu 60, owned by the client, parented to the desktop; 0 on failure.
HWND LoadBackgroundMenu(HWND hwndClient);
void KeepFrameAtBottom(void);
MRESULT FRAMESUBWNDPROC(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
