// The frame window's state, shared by the frame's procedure and its
// controls (title bar, system menu button, minimise and maximise buttons).
#pragma once

#include "platform/win/internal.h"

namespace pm::win {

struct FrameData {
    ULONG fcf = 0; // FCF_* it was created with
    ULONG idResources = 0;
    SWP restore{}; // placement to go back to from minimised or maximised
    bool haveRestore = false;
    HACCEL haccel = 0;
    bool tracking = false;
};

// Border width of a frame with that style and creation flags.
LONG FrameBorder(ULONG style, ULONG fcf, bool vertical);

MRESULT FrameProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// Runs the interactive move or size of a frame (inside WM_TRACKFRAME).
BOOL TrackFrame(HWND hwndFrame, ULONG flTrack);

// Resource hooks of a frame: the menu bar (FCF_MENU), the accelerator
// table (FCF_ACCELTABLE) and the icon (FCF_ICON) registered under the
// frame's resource id. Lock NOT held.
void CreateFrameMenu(HWND hwndFrame, ULONG idResources);
HACCEL LoadFrameAccelerators(ULONG idResources);
void OpenSystemMenu(HWND hwndFrame, HWND hwndButton);
void DrawIcon(HPS hps, ULONG idIcon, POINTL at); // device coordinates

// Small drawing helpers of the standard controls.
void DrawRaisedBox(HPS hps, const RECTL& r, LONG face);

} // namespace pm::win
