// The Active Shapes dialog (600): one preview per shape, shown inverted
// while the shape is active and toggled by the mouse (either button) or the
// space bar, a focus arrow above the preview the keyboard acts on, and the
// "Restart with new shapes" check box.
#pragma once

#include "core/types.h"
#include "platform/pm.h"

// Item ids of template 600; a preview's id is the shape id it shows.
inline constexpr USHORT IDC_RESTARTNEWSHAPES = 601;

MRESULT SHAPEDLGPROC(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
// WM_INITDLG's work; FALSE when the focus arrow cannot be made.
BOOL InitShapeDlg(HWND hwndDlg);
// The window procedure of the five previews (subclassed statics).
MRESULT SHAPERECTPROC(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// Draws (fShow) or erases the focus arrow centred above the preview.
void DrawFocusArrow(HWND hwndPreview, BOOL fShow);
// Draws shape idShape in dark green in the largest square that fits inside
// *prcl less a margin of cxAveChar and cyEm, centred.
void DrawShapePreview(HPS hps, PRECTL prcl, USHORT idShape);
// Centres the square *prclSquare inside *prclOuter; FALSE (and the square
// unchanged) when it is no square or does not fit.
BOOL CenterSquare(PRECTL prclSquare, PRECTL prclOuter);
// The focus arrow: a monochrome bitmap of an arrow pointing down, cxAveChar
// + 1 (odd) pels wide and cyEm (even) high; 0 on failure.
HBITMAP CreateFocusBitmap(void);

extern HBITMAP hbmFocus;      // while the dialog is up
extern PFNWP pfnOldShapeProc; // the static class's procedure under SHAPERECTPROC
