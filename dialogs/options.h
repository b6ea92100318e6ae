// The Options dialog (200): the tube counts, the masses, the AutoRestart
// time, the colour cycle, the background colour and Memory Pig Mode, with
// an estimate of the memory Memory Pig Mode takes on this screen.
#pragma once

#include "core/types.h"
#include "platform/pm.h"

// Item ids of template 200.
inline constexpr USHORT IDC_MINTUBES = 301;
inline constexpr USHORT IDC_MAXTUBES = 302;
inline constexpr USHORT IDC_RESTARTTIME = 303;
inline constexpr USHORT IDC_MINMASS = 305;
inline constexpr USHORT IDC_MAXMASS = 306;
inline constexpr USHORT IDC_COLORCYCLE = 307;
inline constexpr USHORT IDC_MEMPIG = 308;
inline constexpr USHORT IDC_COLOREXAMPLE = 309;
inline constexpr USHORT IDC_COLORSCROLL = 310;
inline constexpr USHORT IDC_ESTIMATE = 311;

MRESULT OPTIONSDLGPROC(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
// WM_INITDLG's work; FALSE ends the dialog at once.
BOOL InitOptionsDialog(HWND hwndDlg);
// WM_COMMAND's work: Ok checks and stores, Cancel leaves.
void OptionsCommand(HWND hwndDlg, MPARAM mp1);
// Reads entry field id as an unsigned number into *pValue when it lies in
// sMin .. sMax (compared as signed words); otherwise shows pszMsg, leaves
// *pValue alone and returns FALSE.
BOOL QueryDlgNumber(HWND hwndDlg, USHORT id, PSHORT pValue, SHORT sMin, SHORT sMax, PCSZ pszMsg);
// Writes l in decimal at pch, without a terminator; returns the position
// after the last digit. The caller gives room for 11 characters.
PCH LongToText(PCH pch, LONG l);
// The memory a screen-sized Memory Pig bitmap takes, in the dialog's
// kilobytes of 8096 bytes (truncated), from the screen and the client
// surface's bits per pel.
LONG MemPigEstimate(void);

// Subclasses of the six entry fields (their whole text is selected when they
// gain the focus) and of the colour example (filled with lExampleColor).
MRESULT EDITSUBWNDPROC(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
MRESULT STATICSUBWNDPROC(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// The dialog's state while it is up.
extern SHORT iColorPos;        // chosen background colour, an index into alColorTable
extern HWND hwndColorExample;  // static 309
extern LONG lExampleColor;     // alColorTable[iColorPos]
extern PFNWP pfnOldStaticProc; // static 309's procedure before the subclass
extern PFNWP pfnOldEditProc;   // the entry fields' procedure before the subclass
