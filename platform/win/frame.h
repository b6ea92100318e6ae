// The frame window's state, shared by the frame's procedure and its
// controls (title bar, system menu button, minimise and maximise buttons).
#pragma once

#include "platform/win/hostlook.h"
#include "platform/win/internal.h"

namespace pm::win {

struct FrameData {
    ULONG fcf = 0; // FCF_* it was created with
    ULONG idResources = 0;
    SWP restore{}; // placement to go back to from minimised or maximised
    bool haveRestore = false;
    bool restoreMaximised = false; // minimised from maximised
    HACCEL haccel = 0;
    bool tracking = false; // written with the window-system lock held
    // The title bar lay wholly outside the screen after the frame's latest
    // move or size that was not the user's tracking: its program put it
    // there on purpose (Background Mode does), so a change of the screen's
    // size leaves the frame where its program keeps it (reach.cpp). Guarded
    // by the window-system lock.
    bool barsOutside = false;
};

// Border width of a frame with that style and creation flags.
LONG FrameBorder(ULONG style, ULONG fcf, bool vertical);
// The system value that FrameBorder reads (SV_CXSIZEBORDER ...), 0 for none.
LONG FrameBorderValue(ULONG style, ULONG fcf, bool vertical);

// Where a frame's title bar strip lies (screen coordinates of a top-level
// frame; the system menu and min/max buttons included), from the frame's own
// geometry, so it holds while the controls are still being laid out. False
// for a window that is no frame, has no title bar or is minimised. Lock
// held.
bool TitleBarRect(System& sys, const Window* frame, Rect& out);

// Notes after a move or size of a frame whether its program placed the title
// bar outside the screen (FrameData::barsOutside). Lock held.
void NotePlacement(System& sys, Window* frame);

// After a change of the screen's size (from a height of oldHeight): keeps
// the top-level windows in reach (reach.cpp). Lock NOT held.
void KeepWindowsInReach(System& sys, int oldHeight);

// The sizing edges (TF_LEFT ... TF_BOTTOM) that a press at (x, y), in the
// frame's coordinates, would drag: 0 off the sizing border and for a frame
// that cannot be sized now (no sizing border, minimised or maximised). Near
// a corner both edges. Lock held.
ULONG SizingEdges(System& sys, const Window& frame, LONG x, LONG y);
// The pointer's shape while those edges are dragged (TF_MOVE: moved).
PointerShape ShapeForEdges(ULONG tf);
// The pointer's shape over the window that hit testing picked (hwnd, with
// its WM_HITTEST code) at a screen point: the sizing arrows over a frame's
// sizing border, the arrow elsewhere. Lock held.
PointerShape PointerOver(System& sys, HWND hwnd, LONG code, Point screen);

// After a change of the active window or of a window's text: publishes the
// active program's title and icon for the host (appearance.cpp). Lock held.
void NoteActiveLook(System& sys);
// A frame made with FCF_ICON: the first one gives the host its icon before
// any frame is active. Lock held.
void NoteFrameIcon(const Window& frame);
// The icon resource idIcon as the host shows it; null when there is none.
std::shared_ptr<const HostIcon> RenderHostIcon(ULONG idIcon);

MRESULT FrameProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// Runs the interactive move or size of a frame (inside WM_TRACKFRAME).
BOOL TrackFrame(HWND hwndFrame, ULONG flTrack);

// Resource hooks of a frame: the menu bar (FCF_MENU), the accelerator
// table (FCF_ACCELTABLE) and the icon (FCF_ICON) registered under the
// frame's resource id. Lock NOT held.
void CreateFrameMenu(HWND hwndFrame, ULONG idResources);
HACCEL LoadFrameAccelerators(ULONG idResources);
// Opens the system menu and runs it (menu mode), from which Left and Right
// reach the menu bar. byPointer: a press that is still held opened it.
void OpenSystemMenu(HWND hwndFrame, bool byPointer);
void DrawIcon(HPS hps, ULONG idIcon, POINTL at); // device coordinates

// Small drawing helpers of the standard controls.
void DrawRaisedBox(HPS hps, const RECTL& r, LONG face);

} // namespace pm::win
