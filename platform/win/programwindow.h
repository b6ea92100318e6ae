// The program window: the host shows one program's frame as a window of the
// real desktop, rather than this system's whole desktop in a window. The
// screen is then the host window's drawable, and the window system keeps
// the program's frame filling it. That frame is the program's first
// top-level frame, not owned, made with an icon, a menu, a sizing border or
// minimise and maximise buttons (which a dialog or a message box has not):
//   - its menu bar and client cover the screen; its title bar and border lie
//     just outside, since the host's window manager draws the real ones. A
//     placement that leaves part of the screen uncovered becomes that one; a
//     larger one (Background Mode's, with the menu bar outside too) stands;
//   - when the screen changes size the frame grows or shrinks with it,
//     keeping its edges where they were;
//   - minimising, maximising and restoring the frame are the host window's
//     to do (HostLook::ask); the frame itself stays as it is;
//   - before that frame shows, a message box is the host window's whole
//     picture: the host sizes its window to the box (HostStage::Box) and the
//     box then fills the screen the same way;
//   - the host window is never smaller than the largest of the program's
//     dialog templates with the menu bar above it (HostLook::minWidth and
//     minHeight, in screen pels), so that every dialog fits on the screen
//     under the menu bar; published when the program's frame is made;
//   - full screen, the menu bar lies outside too until it is called in
//     (fullscreen.h).
// The desktop's own windows are never shown in this mode.
#pragma once

#include "platform/win/internal.h"

namespace pm::win {

// Set once by the platform's start-up, before the desktop starts. Lock NOT
// held.
void SetProgramWindow(bool on);
// Whether the host shows the program window. Lock NOT held.
bool InProgramWindow();

// A frame was made: it may be the program's.
// Lock held.
void NoteProgramFrame(System& sys, const Window& frame);
// After the frame was made: when it is the program's, publishes the host
// window's minimum size. Lock NOT held.
void PublishProgramMinimum(HWND frame);
// Before WM_ADJUSTWINDOWPOS: takes minimising, maximising and restoring of
// the program's frame out of `req` and asks the host for them instead. Lock
// NOT held.
void PassMinMaxToHost(SWP& req);
// After WM_ADJUSTWINDOWPOS: the placement that `req` leads to, made to cover
// the screen when the window is the one that must. Lock held.
void CoverScreen(System& sys, const Window& w, SWP& req);
// The placement of the program's frame w whose menu bar and client (full
// screen, the client alone until the menu bar is called in) just fill the
// screen; false when w is not the program's frame. Lock held.
bool ProgramCover(const System& sys, const Window& w, SWP& cover);
// After a top-level window was shown, hidden or destroyed: tells the host
// what it has to show. Lock held.
void NoteStage(System& sys);
// After the screen changed size from oldWidth x oldHeight. Lock NOT held.
void RefitProgramWindow(System& sys, int oldWidth, int oldHeight);

} // namespace pm::win
