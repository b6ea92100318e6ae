// The drawing surfaces the bodies go to, and the lock that guards them.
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

// The client window's surfaces (clientsurface.cpp).
// CreateClientPS makes hpsClient on hwndClient and, when SETTINGS.fMemPig is
// set, the Memory Pig surface; FALSE on failure. The surfaces keep hab and
// hwndClient for the calls below.
BOOL CreateClientPS(HAB hab, HWND hwndClient);
BOOL CreateMemPig(void);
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
