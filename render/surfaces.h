// The drawing surfaces the bodies go to, and the lock that guards them.
//
// Every picture of the bodies, the program's own and those of the headless
// simulator and the benchmarks, is drawn on surfaces made and set up here,
// so that they cannot drift apart.
#pragma once

#include "core/types.h"
#include "platform/pm.h"

// The client window's presentation space, for the whole run.
extern HPS hpsClient;
// The Memory Pig surface's presentation space; meaningful only while
// SETTINGS.fMemPig is set.
extern HPS hpsMem;
// The drawing lock: every use of the two surfaces and of the pattern happens
// while one thread holds it.
extern ULONG semDraw;
// The anchor block and the client window the client's surfaces belong to,
// as CreateClientPS was given them; 0 for surfaces of no window.
extern HAB habSurfaces;
extern HWND hwndSurfaces;

// The surfaces themselves (surfaces.cpp), for any picture of the bodies.
// Both kinds map a page of 1200 × 1200 units, translated so that world
// (0, 0) is its centre, through the page viewport (ResetViewport), so a
// point has the same device coordinates on both.
//
// The attributes the bodies are drawn with: the centred page, overpainted
// pattern backgrounds, black outlines and plain fills. TRUE when at least
// one of its calls took.
BOOL SetUpSurface(HPS hps);
// A normal presentation space of the page on hdc, set up; 0 on failure.
HPS CreateClientSurface(HAB hab, HDC hdc);
// A memory device context with a micro presentation space of the page and a
// bitmap of cx × cy pels in the device's format selected into it, not yet
// set up; 0, and nothing left behind, on failure.
HPS CreateMemorySurface(HAB hab, LONG cx, LONG cy);
// Frees a surface of CreateMemorySurface and its bitmap, if it has one.
// FALSE when the bitmap cannot be freed (the surface is then kept), or when
// neither the presentation space nor its device context can.
BOOL DestroyMemorySurface(HPS hps);

// The client window's surfaces (clientsurface.cpp; mempig.cpp, which needs
// no window system, and surfaces.cpp for the viewport).
// CreateClientPS makes hpsClient on hwndClient and, when SETTINGS.fMemPig is
// set, the Memory Pig surface; FALSE on failure. The surfaces keep hab and
// hwndClient for the calls below.
BOOL CreateClientPS(HAB hab, HWND hwndClient);
// The Memory Pig surface, as large as the screen, in lBackColor; sets
// SETTINGS.fMemPig. CreateMemPigOf makes it cx × cy pels, for a picture with
// no screen behind it.
BOOL CreateMemPig(void);
BOOL CreateMemPigOf(LONG cx, LONG cy);
BOOL DestroyMemPig(void);
// After the screen changed size: the Memory Pig bitmap takes the screen's new
// size, keeping the picture where it fits and lBackColor elsewhere. FALSE,
// the old bitmap kept, when Memory Pig Mode is off or no new bitmap can be
// made.
BOOL ResizeMemPig(void);
// The page viewport of both surfaces for a client of cx × cy pels; FALSE
// when neither surface took it (the caller says so: message 709).
BOOL ResetViewport(LONG cx, LONG cy);
// WM_PAINT of the client: from the bitmap in Memory Pig Mode, else a fill.
void PaintClient(void);
// The Clear Window command: the whole client in lBackColor, at once.
void ClearWindow(void);
