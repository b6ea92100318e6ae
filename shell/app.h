// The program's window-system state, set up at start-up and kept for the run.
#pragma once

#include "core/types.h"
#include "platform/pm.h"

extern HAB hab;
extern HMQ hmq;
extern PSZ pszTitle; // "PM Zelk!": class name, title, switch title, profile application
extern HWND hwndFrame;
extern HWND hwndClient;
extern SHORT cyEm;      // the default font's em height
extern SHORT cxAveChar; // and its average character width
extern USHORT usDosVersion;
extern HWND hwndShellMain;
extern HWND hwndShellTasks;
extern SWCNTRL swctl;
extern HSWITCH hswitch;
extern PFNWP pfnOldFrameProc;
extern TID tidPaint;
extern USHORT fInitialized; // nonzero once start-up has finished
extern USHORT fOtherCopy;   // start-up found another copy running (701)
extern USHORT fFrameShown;  // nonzero once start-up has shown the frame

// Start-up: TRUE when everything is in place and the paint thread waits at
// the gate. Every failure has been reported with ErrorBox.
BOOL InitApp(int argc, char* argv[]);

// Shows string idString of the string table in a message box with OK and
// Cancel and the critical icon; TRUE when the user pressed OK.
// Before the frame is shown, the text is also said on standard error.
BOOL ErrorBox(USHORT idString);
// Says the text (string idString) on standard error, as one line, while the
// frame is not shown yet and a box could be; nothing once it is.
void StartupLine(PCSZ pszText);
void ErrorLine(USHORT idString);

// The first top-level window (from the top of the z-order down) whose title
// matches, or 0.
HWND FindTopWindow(PCSZ pszText);
// 0 when the titles match: both non-empty and the shorter a beginning of the
// longer (case counts).
int CompareTitle(PCSZ pszPattern, PCSZ pszText);
// Copy and append, source first; the caller provides the room.
void CopyString(PCSZ pszSource, PSZ pszDest);
void AppendString(PCSZ pszSource, PSZ pszDest);
