// The window manager's API: windows, classes, placement, painting, queues and
// messages, timers, input, system values and colours, enumeration, resources
// and the frame window.
//
// Message numbers, flags and codes that the program relies on have the
// program's values (WM_COMMAND 0x0020, SWP_SIZE 0x0001, HWND_TOP 3,
// HT_TRANSPARENT -1, VK_ESC 0x000F, FCF_* ...). Every other value is ours.
#pragma once

#include "platform/base/pmdef.h"
#include "platform/base/vkeys.h"
#include "platform/gpi/gpi.h"

// ---- pseudo window handles ----------------------------------------------------
inline constexpr HWND HWND_DESKTOP = 1;
inline constexpr HWND HWND_OBJECT = 2;
inline constexpr HWND HWND_TOP = 3;
inline constexpr HWND HWND_BOTTOM = 4;
inline constexpr HWND NULLHANDLE = 0;

// ---- window procedures --------------------------------------------------------
using PFNWP = MRESULT (*)(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// ---- messages -----------------------------------------------------------------
// Messages the program names with their values.
inline constexpr ULONG WM_COMMAND = 0x0020;
inline constexpr ULONG WM_HELP = 0x0022;
inline constexpr ULONG WM_PAINT = 0x0023;
inline constexpr ULONG WM_TIMER = 0x0024;
inline constexpr ULONG WM_CLOSE = 0x0029;
inline constexpr ULONG WM_SYSCOLORCHANGE = 0x002B;
inline constexpr ULONG WM_SYSVALUECHANGED = 0x002D;
inline constexpr ULONG WM_MINMAXFRAME = 0x0046;
inline constexpr ULONG WM_ERASEBACKGROUND = 0x004F;
inline constexpr ULONG WM_WINDOWPOSCHANGED = 0x0055;
inline constexpr ULONG WM_BUTTON1DOWN = 0x0071;
inline constexpr ULONG WM_BUTTON1UP = 0x0072;
inline constexpr ULONG WM_BUTTON1DBLCLK = 0x0073;
inline constexpr ULONG WM_BUTTON2DOWN = 0x0074;
inline constexpr ULONG WM_BUTTON2UP = 0x0075;
inline constexpr ULONG WM_BUTTON2DBLCLK = 0x0076;
inline constexpr ULONG WM_BUTTON3DOWN = 0x0077;
inline constexpr ULONG WM_BUTTON3UP = 0x0078;
inline constexpr ULONG WM_BUTTON3DBLCLK = 0x0079;
inline constexpr ULONG WM_CHAR = 0x007A;
// Ours.
inline constexpr ULONG WM_NULL = 0x0000;
inline constexpr ULONG WM_MOUSEMOVE = 0x011E;
inline constexpr ULONG WM_SYSCOMMAND = 0x011F;
inline constexpr ULONG WM_QUIT = 0x0120;
inline constexpr ULONG WM_CREATE = 0x0101;
inline constexpr ULONG WM_DESTROY = 0x0102;
inline constexpr ULONG WM_ENABLE = 0x0103;
inline constexpr ULONG WM_SHOW = 0x0104;
inline constexpr ULONG WM_MOVE = 0x0105;
inline constexpr ULONG WM_SIZE = 0x0106;
inline constexpr ULONG WM_ADJUSTWINDOWPOS = 0x0107;
inline constexpr ULONG WM_HITTEST = 0x0108;
inline constexpr ULONG WM_ACTIVATE = 0x0109;
inline constexpr ULONG WM_SETFOCUS = 0x010A;
inline constexpr ULONG WM_SETSELECTION = 0x010B;
inline constexpr ULONG WM_CONTROL = 0x010C;
inline constexpr ULONG WM_VSCROLL = 0x010D;
inline constexpr ULONG WM_HSCROLL = 0x010E;
inline constexpr ULONG WM_INITMENU = 0x010F;
inline constexpr ULONG WM_MENUSELECT = 0x0110;
inline constexpr ULONG WM_MENUEND = 0x0111;
inline constexpr ULONG WM_QUERYDLGCODE = 0x0112;
inline constexpr ULONG WM_INITDLG = 0x0113;
inline constexpr ULONG WM_SETWINDOWPARAMS = 0x0114;
inline constexpr ULONG WM_QUERYWINDOWPARAMS = 0x0115;
inline constexpr ULONG WM_TRACKFRAME = 0x0116;
inline constexpr ULONG WM_QUERYTRACKINFO = 0x0117;
inline constexpr ULONG WM_FORMATFRAME = 0x0118;
inline constexpr ULONG WM_MOUSELEAVE = 0x0119;
inline constexpr ULONG WM_TRANSLATEACCEL = 0x011A;
inline constexpr ULONG WM_MATCHMNEMONIC = 0x011B;
inline constexpr ULONG WM_QUERYICON = 0x011C;
inline constexpr ULONG WM_CAPTURECHANGED = 0x011D;
// A turn of the mouse wheel: mp1 = MPFROM2SHORT(x, y) of the pointer in the
// window, mp2 = MPFROM2SHORT(notches, KC_* shift flags) with the notches
// signed, positive away from the user (scrolling up). Unhandled, it goes to
// the parent.
inline constexpr ULONG WM_MOUSEWHEEL = 0x0121;
inline constexpr ULONG WM_USER = 0x4000;

// WM_SYSCOMMAND codes (SHORT1FROMMP(mp1)). Ours.
inline constexpr USHORT SC_SIZE = 0x0001;
inline constexpr USHORT SC_MOVE = 0x0002;
inline constexpr USHORT SC_MINIMIZE = 0x0003;
inline constexpr USHORT SC_MAXIMIZE = 0x0004;
inline constexpr USHORT SC_CLOSE = 0x0005;
inline constexpr USHORT SC_RESTORE = 0x0006;
inline constexpr USHORT SC_TASKMANAGER = 0x0007;
inline constexpr USHORT SC_SYSMENU = 0x0008;
inline constexpr USHORT SC_APPMENU = 0x0009;

// WM_COMMAND: mp2 = MPFROM2SHORT(source, fPointer).
inline constexpr USHORT CMDSRC_PUSHBUTTON = 1;
inline constexpr USHORT CMDSRC_MENU = 2;
inline constexpr USHORT CMDSRC_ACCELERATOR = 3;
inline constexpr USHORT CMDSRC_OTHER = 4;

// ---- window styles --------------------------------------------------------------
// The low 16 bits belong to the window's class (FS_*, SS_*, BS_* ...).
inline constexpr ULONG WS_GROUP = 0x00010000;
inline constexpr ULONG WS_TABSTOP = 0x00020000;
inline constexpr ULONG WS_MULTISELECT = 0x00040000;
inline constexpr ULONG WS_VISIBLE = 0x01000000;
inline constexpr ULONG WS_DISABLED = 0x02000000;
inline constexpr ULONG WS_CLIPCHILDREN = 0x04000000;
inline constexpr ULONG WS_CLIPSIBLINGS = 0x08000000;
inline constexpr ULONG WS_SAVEBITS = 0x10000000;
inline constexpr ULONG WS_MINIMIZED = 0x20000000;
inline constexpr ULONG WS_MAXIMIZED = 0x40000000;
inline constexpr ULONG WS_PARENTCLIP = 0x80000000;

// Class styles (WinRegisterClass).
inline constexpr ULONG CS_SIZEREDRAW = 0x0001;
inline constexpr ULONG CS_PARENTCLIP = 0x0002; // draws with its parent's clipping
inline constexpr ULONG CS_SAVEBITS = 0x0004;
inline constexpr ULONG CS_HITTEST = 0x0008;
inline constexpr ULONG CS_FRAME = 0x0010;

// ---- window creation --------------------------------------------------------------
BOOL WinRegisterClass(HAB hab, PCSZ pszClassName, PFNWP pfnWndProc, ULONG flStyle,
                      ULONG cbWindowData);
// Standard classes, named by these strings.
#define WC_FRAME ((PCSZ) "#frame")
#define WC_STATIC ((PCSZ) "#static")
#define WC_BUTTON ((PCSZ) "#button")
#define WC_MENU ((PCSZ) "#menu")
#define WC_TITLEBAR ((PCSZ) "#titlebar")
#define WC_ENTRYFIELD ((PCSZ) "#entryfield")
#define WC_LISTBOX ((PCSZ) "#listbox")
#define WC_SCROLLBAR ((PCSZ) "#scrollbar")

// mp1 of WM_CREATE is pCtlData, mp2 a pointer to this record.
struct CREATESTRUCT {
    PVOID pPresParams;
    PVOID pCtlData;
    ULONG id;
    HWND hwndInsertBehind;
    HWND hwndOwner;
    LONG cy;
    LONG cx;
    LONG y;
    LONG x;
    ULONG flStyle;
    PCSZ pszText;
    PCSZ pszClass;
    HWND hwndParent;
};

// Returns 0 when the class is unknown or WM_CREATE returns TRUE (refusal).
HWND WinCreateWindow(HWND hwndParent, PCSZ pszClass, PCSZ pszName, ULONG flStyle, LONG x, LONG y,
                     LONG cx, LONG cy, HWND hwndOwner, HWND hwndInsertBehind, ULONG id,
                     PVOID pCtlData, PVOID pPresParams);
// Hides the window, sends WM_DESTROY to it and its descendants (parents
// first), then removes them. Children made while that goes on (in a
// WM_DESTROY) get theirs too and go with it. A window on its way out takes
// no other window as child (WinSetParent fails) or as owned (WinSetOwner
// fails; WinCreateWindow makes the window without an owner), and cannot be
// moved away from its parent; destroying it again meanwhile returns TRUE.
BOOL WinDestroyWindow(HWND hwnd);
PFNWP WinSubclassWindow(HWND hwnd, PFNWP pfnwp); // the previous procedure, 0 on failure
MRESULT WinDefWindowProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
BOOL WinIsWindow(HAB hab, HWND hwnd);
BOOL WinQueryWindowProcess(HWND hwnd, PID* ppid, TID* ptid);

// ---- tree ---------------------------------------------------------------------------
inline constexpr LONG QW_NEXT = 0;   // the sibling below
inline constexpr LONG QW_PREV = 1;   // the sibling above
inline constexpr LONG QW_TOP = 2;    // the topmost child
inline constexpr LONG QW_BOTTOM = 3; // the bottom child
inline constexpr LONG QW_OWNER = 4;
inline constexpr LONG QW_PARENT = 5;
inline constexpr LONG QW_FRAMEOWNER = 6;
HWND WinQueryWindow(HWND hwnd, LONG lCode, BOOL fLock = FALSE);
BOOL WinSetParent(HWND hwnd, HWND hwndNewParent, BOOL fRedraw);
BOOL WinSetOwner(HWND hwnd, HWND hwndNewOwner);
HWND WinWindowFromID(HWND hwndParent, ULONG id);
BOOL WinIsChild(HWND hwnd, HWND hwndParent);

// ---- window words and texts -----------------------------------------------------------
// Non-negative indexes are byte offsets into the class's window data.
inline constexpr LONG QWS_ID = -1;
inline constexpr LONG QWL_STYLE = -2;
inline constexpr LONG QWL_USER = 0;
ULONG WinQueryWindowULong(HWND hwnd, LONG index);
BOOL WinSetWindowULong(HWND hwnd, LONG index, ULONG ul);
USHORT WinQueryWindowUShort(HWND hwnd, LONG index);
BOOL WinSetWindowUShort(HWND hwnd, LONG index, USHORT us);
BOOL WinSetWindowText(HWND hwnd, PCSZ pszText);
LONG WinQueryWindowText(HWND hwnd, LONG cchBufferMax, PCH pchBuffer); // length copied
LONG WinQueryWindowTextLength(HWND hwnd);
BOOL WinEnableWindow(HWND hwnd, BOOL fEnable);
BOOL WinIsWindowEnabled(HWND hwnd);
BOOL WinIsWindowVisible(HWND hwnd);

// ---- placement ------------------------------------------------------------------------
inline constexpr ULONG SWP_SIZE = 0x0001;
inline constexpr ULONG SWP_MOVE = 0x0002;
inline constexpr ULONG SWP_ZORDER = 0x0004;
inline constexpr ULONG SWP_SHOW = 0x0008;
inline constexpr ULONG SWP_HIDE = 0x0010;
inline constexpr ULONG SWP_ACTIVATE = 0x0080;
inline constexpr ULONG SWP_MINIMIZE = 0x0400;
inline constexpr ULONG SWP_MAXIMIZE = 0x0800;
inline constexpr ULONG SWP_RESTORE = 0x1000;
inline constexpr ULONG SWP_DEACTIVATE = 0x2000;
inline constexpr ULONG SWP_NOADJUST = 0x4000; // skip WM_ADJUSTWINDOWPOS
inline constexpr ULONG SWP_NOREDRAW = 0x8000;

struct SWP {
    ULONG fs;
    LONG x;
    LONG y;
    LONG cx;
    LONG cy;
    HWND hwndInsertBehind;
    HWND hwnd;
};
using PSWP = SWP*;

// Every change runs WM_ADJUSTWINDOWPOS (mp1 = PSWP, may be rewritten) on the
// window first and sends WM_WINDOWPOSCHANGED (mp1 = new PSWP, mp2 = old PSWP)
// after. Positions are relative to the parent, sizes in pels.
BOOL WinSetWindowPos(HWND hwnd, HWND hwndInsertBehind, LONG x, LONG y, LONG cx, LONG cy, ULONG fl);
BOOL WinSetMultWindowPos(HAB hab, PSWP pswp, ULONG cswp);
BOOL WinQueryWindowPos(HWND hwnd, PSWP pswp); // fs: SWP_HIDE, SWP_MINIMIZE, SWP_MAXIMIZE states
BOOL WinShowWindow(HWND hwnd, BOOL fShow);
BOOL WinQueryWindowRect(HWND hwnd, PRECTL prcl); // (0, 0)-(cx, cy)
BOOL WinMapWindowPoints(HWND hwndFrom, HWND hwndTo, PPOINTL aptl, LONG cwpt);
BOOL WinSetRect(HAB hab, PRECTL prcl, LONG xLeft, LONG yBottom, LONG xRight, LONG yTop);
BOOL WinInflateRect(HAB hab, PRECTL prcl, LONG cx, LONG cy);
BOOL WinOffsetRect(HAB hab, PRECTL prcl, LONG cx, LONG cy);
BOOL WinPtInRect(HAB hab, PRECTL prcl, PPOINTL pptl);
BOOL WinIsRectEmpty(HAB hab, PRECTL prcl);

// ---- painting -----------------------------------------------------------------------
BOOL WinInvalidateRect(HWND hwnd, PRECTL prcl, BOOL fIncludeChildren);
BOOL WinValidateRect(HWND hwnd, PRECTL prcl, BOOL fIncludeChildren);
BOOL WinQueryUpdateRect(HWND hwnd, PRECTL prcl);
// A cached presentation space (PU_PELS, window coordinates) clipped to the
// update region, which becomes valid. prclPaint gets the update rectangle.
HPS WinBeginPaint(HWND hwnd, HPS hps, PRECTL prclPaint);
BOOL WinEndPaint(HPS hps);
// Paints the window and its children now. From a thread that does not own the
// window, the owner paints and the caller waits.
BOOL WinUpdateWindow(HWND hwnd);
HDC WinOpenWindowDC(HWND hwnd);
HPS WinGetPS(HWND hwnd); // a cached presentation space on the window
BOOL WinReleasePS(HPS hps);

// ---- queues and messages ------------------------------------------------------------------
struct QMSG {
    HWND hwnd;
    ULONG msg;
    MPARAM mp1;
    MPARAM mp2;
    ULONG time;
    POINTL ptl;
};
using PQMSG = QMSG*;

inline constexpr ULONG PM_REMOVE = 0x0001;
inline constexpr ULONG PM_NOREMOVE = 0x0000;

// The first WinInitialize of a process starts the window system (boot.cpp).
// WinTerminate on that same thread ends the platform's own threads (the
// host's, its script player's, the desktop's) and joins them; the windows,
// handles and drawing state stay valid until the process ends, since another
// thread of the program may still hold them.
HAB WinInitialize(ULONG flOptions);
BOOL WinTerminate(HAB hab);
HMQ WinCreateMsgQueue(HAB hab, LONG cmsg);
BOOL WinDestroyMsgQueue(HMQ hmq);
BOOL WinGetMsg(HAB hab, PQMSG pqmsg, HWND hwndFilter, ULONG msgFilterFirst, ULONG msgFilterLast);
BOOL WinPeekMsg(HAB hab, PQMSG pqmsg, HWND hwndFilter, ULONG msgFilterFirst, ULONG msgFilterLast,
                ULONG fl);
MRESULT WinDispatchMsg(HAB hab, PQMSG pqmsg);
BOOL WinPostMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
MRESULT WinSendMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
BOOL WinPostQueueMsg(HMQ hmq, ULONG msg, MPARAM mp1, MPARAM mp2);
BOOL WinInSendMsg(HAB hab);
ULONG WinGetCurrentTime(HAB hab); // milliseconds

// Timers. The shortest period is the clock tick, TIMER_TICK_MS (ours); a
// shorter period, 0 included, gets the tick. Starting a running timer
// restarts it. With hwnd 0 the result is a fresh id, else idTimer.
inline constexpr ULONG TIMER_TICK_MS = 32;
ULONG WinStartTimer(HAB hab, HWND hwnd, ULONG idTimer, ULONG dtTimeout);
BOOL WinStopTimer(HAB hab, HWND hwnd, ULONG idTimer);

// ---- input ---------------------------------------------------------------------------
inline constexpr LONG HT_NORMAL = 0;
inline constexpr LONG HT_TRANSPARENT = -1;
inline constexpr LONG HT_DISCARD = -8;
inline constexpr LONG HT_ERROR = -9;

// Key flags and virtual-key codes: platform/base/vkeys.h.

inline SHORT SHORT1FROMMP_SIGNED(MPARAM mp) {
    return static_cast<SHORT>(SHORT1FROMMP(mp));
}
inline SHORT SHORT2FROMMP_SIGNED(MPARAM mp) {
    return static_cast<SHORT>(SHORT2FROMMP(mp));
}
inline UCHAR CHAR3FROMMP(MPARAM mp) {
    return static_cast<UCHAR>(LONGFROMMP(mp) >> 16);
}
inline UCHAR CHAR4FROMMP(MPARAM mp) {
    return static_cast<UCHAR>(LONGFROMMP(mp) >> 24);
}

// Bit 0x8000 set: the key or button is down; bit 0x0001: toggled.
SHORT WinGetKeyState(HWND hwndDesktop, LONG vkey);
SHORT WinGetPhysKeyState(HWND hwndDesktop, LONG sc);
BOOL WinSetCapture(HWND hwndDesktop, HWND hwnd); // 0 releases
HWND WinQueryCapture(HWND hwndDesktop);
BOOL WinSetFocus(HWND hwndDesktop, HWND hwndSetFocus);
HWND WinQueryFocus(HWND hwndDesktop);
BOOL WinSetActiveWindow(HWND hwndDesktop, HWND hwnd);
HWND WinQueryActiveWindow(HWND hwndDesktop);
BOOL WinQueryPointerPos(HWND hwndDesktop, PPOINTL pptl);
HWND WinWindowFromPoint(HWND hwnd, PPOINTL pptl, BOOL fChildren);
BOOL WinAlarm(HWND hwndDesktop, ULONG rgfType);

// ---- system values ------------------------------------------------------------------------
inline constexpr LONG SV_CXSCREEN = 1;
inline constexpr LONG SV_CYSCREEN = 2;
inline constexpr LONG SV_CXBORDER = 3;
inline constexpr LONG SV_CYBORDER = 4;
inline constexpr LONG SV_CXSIZEBORDER = 5;
inline constexpr LONG SV_CYSIZEBORDER = 6;
inline constexpr LONG SV_CXDLGFRAME = 7;
inline constexpr LONG SV_CYDLGFRAME = 8;
inline constexpr LONG SV_CYTITLEBAR = 9;
inline constexpr LONG SV_CYMENU = 10;
inline constexpr LONG SV_CXICON = 11;
inline constexpr LONG SV_CYICON = 12;
inline constexpr LONG SV_CXMINMAXBUTTON = 13;
inline constexpr LONG SV_CYMINMAXBUTTON = 14;
inline constexpr LONG SV_DBLCLKTIME = 15;
inline constexpr LONG SV_CXDBLCLK = 16;
inline constexpr LONG SV_CYDBLCLK = 17;
inline constexpr LONG SV_CXVSCROLL = 18;
inline constexpr LONG SV_CYHSCROLL = 19;
inline constexpr LONG SV_CXPOINTER = 20;
inline constexpr LONG SV_CYPOINTER = 21;
inline constexpr LONG SV_CXMINMAXTRACK = 22; // smallest frame by tracking
inline constexpr LONG SV_CYMINMAXTRACK = 23;
inline constexpr LONG SV_CMOUSEBUTTONS = 24;
// Ours: how the host shows the screen, set once at start-up and never by
// WinSetSysValue. HOSTMODE_WINDOW: a window of its own (or none, headless);
// HOSTMODE_WALLPAPER: the background of the user's real desktop, under every
// other window; HOSTMODE_MODULE: drawn into a window another program made
// and named (a screen saver's), which takes no input and must never be
// found by another copy.
inline constexpr LONG SV_HOSTMODE = 25;
inline constexpr LONG HOSTMODE_WINDOW = 0;
inline constexpr LONG HOSTMODE_WALLPAPER = 1;
inline constexpr LONG HOSTMODE_MODULE = 2;
// Ours: 1 while the host shows the screen as the real desktop's wallpaper
// instead of in its window (Background Mode's). WinSetSysValue asks the host
// to move the screen there (1) or back (0) and returns once it has, with the
// screen at its new size and WM_SYSVALUECHANGED on its way; FALSE, with the
// value as it was, when the host cannot (it says why on standard error) or
// has no wallpaper to offer (headless, the whole desktop in a window, a
// wallpaper or module already).
inline constexpr LONG SV_HOSTWALLPAPER = 26;
inline constexpr LONG SV_CSYSVALUES = 27;
LONG WinQuerySysValue(HWND hwndDesktop, LONG iSysValue);
BOOL WinSetSysValue(HWND hwndDesktop, LONG iSysValue, LONG lValue);

// ---- system colours -------------------------------------------------------------------------
inline constexpr ULONG LCOL_RESET = 0x0001;
inline constexpr ULONG LCOL_PURECOLOR = 0x0004;
inline constexpr LONG LCOLF_DEFAULT = 0;
inline constexpr LONG LCOLF_INDRGB = 1;
inline constexpr LONG LCOLF_CONSECRGB = 2;
LONG WinQuerySysColor(HWND hwndDesktop, LONG clr, LONG lReserved); // RGB
// LCOLF_CONSECRGB: alValues holds cCount RGB values for the indexes lStart,
// lStart + 1 ... After the change WM_SYSCOLORCHANGE goes to the top-level
// windows and their frames' clients: sent, before the call returns, to the
// calling thread's windows, posted to the others'. The desktop is repainted in
// a new SYSCLR_BACKGROUND; other windows repaint only when another colour
// changed.
BOOL WinSetSysColors(HWND hwndDesktop, ULONG flOptions, ULONG flFormat, LONG clrFirst,
                     ULONG cColors, PLONG alColors);

// ---- enumeration --------------------------------------------------------------------------
// The children of hwnd (HWND_DESKTOP: the top-level windows), from the top of
// the z-order down, as they were when the enumeration began.
HENUM WinBeginEnumWindows(HWND hwnd);
HWND WinGetNextWindow(HENUM henum); // 0 at the end; the window is locked
BOOL WinEndEnumWindows(HENUM henum);
BOOL WinLockWindow(HWND hwnd, BOOL fLock);

// ---- resources ----------------------------------------------------------------------------
// Copies at most cchMax - 1 characters and the terminator; returns the number
// of characters copied (0 when the string does not exist).
LONG WinLoadString(HAB hab, HMODULE hmod, ULONG id, LONG cchMax, PSZ pchBuffer);

// ---- frame windows ---------------------------------------------------------------------------
inline constexpr ULONG FCF_TITLEBAR = 0x0001;
inline constexpr ULONG FCF_SYSMENU = 0x0002;
inline constexpr ULONG FCF_MENU = 0x0004;
inline constexpr ULONG FCF_SIZEBORDER = 0x0008;
inline constexpr ULONG FCF_MINBUTTON = 0x0010;
inline constexpr ULONG FCF_MAXBUTTON = 0x0020;
inline constexpr ULONG FCF_MINMAX = FCF_MINBUTTON | FCF_MAXBUTTON;
inline constexpr ULONG FCF_DLGBORDER = 0x0100;
inline constexpr ULONG FCF_BORDER = 0x0200;
inline constexpr ULONG FCF_SHELLPOSITION = 0x0400;
inline constexpr ULONG FCF_TASKLIST = 0x0800;
inline constexpr ULONG FCF_ICON = 0x4000;
inline constexpr ULONG FCF_ACCELTABLE = 0x8000;
inline constexpr ULONG FCF_STANDARD = 0x0000CC3F;

// Frame styles (low word of the frame's style).
inline constexpr ULONG FS_DLGBORDER = 0x0001;
inline constexpr ULONG FS_BORDER = 0x0002;
inline constexpr ULONG FS_SIZEBORDER = 0x0004;
inline constexpr ULONG FS_NOBYTEALIGN = 0x0008;
inline constexpr ULONG FS_SCREENALIGN = 0x0010;
inline constexpr ULONG FS_SYSMODAL = 0x0020;

// Ids of the frame's controls.
inline constexpr ULONG FID_CLIENT = 0xF000;
inline constexpr ULONG FID_TITLEBAR = 0xF001;
inline constexpr ULONG FID_SYSMENU = 0xF002;
inline constexpr ULONG FID_MINMAX = 0xF003;
inline constexpr ULONG FID_MENU = 0xF004;

// pflCreateFlags: the FCF_* set. Menu, accelerator table and icon come from
// the resources registered under idResources.
HWND WinCreateStdWindow(HWND hwndParent, ULONG flStyle, PULONG pflCreateFlags, PCSZ pszClientClass,
                        PCSZ pszTitle, ULONG flClientStyle, HMODULE hmod, ULONG idResources,
                        HWND* phwndClient);

// WM_TRACKFRAME: mp1 = the TF_* set. The frame runs the whole drag inside the
// message and returns TRUE when it ended with a move or size, FALSE when
// cancelled.
inline constexpr ULONG TF_LEFT = 0x0001;
inline constexpr ULONG TF_TOP = 0x0002;
inline constexpr ULONG TF_RIGHT = 0x0004;
inline constexpr ULONG TF_BOTTOM = 0x0008;
inline constexpr ULONG TF_MOVE = 0x000F;
inline constexpr ULONG TF_SETPOINTERPOS = 0x0010;
// Ours: tracked by the keyboard (the system menu's Move and Size). The
// arrow keys move the frame, or the edges in TF_MOVE, by cxKeyboard and
// cyKeyboard pels (one with Ctrl); Enter or a press of button 1 ends it
// there, Escape puts the frame back. Without edges (Size) the first arrow
// picks the edge it points to, an arrow across it then adds the edge of
// that side, making a corner.
inline constexpr ULONG TF_KEYBOARD = 0x0400;

// WM_QUERYTRACKINFO: mp1 = the TF_* set, mp2 = PTRACKINFO to fill.
struct TRACKINFO {
    LONG cxBorder;
    LONG cyBorder;
    LONG cxGrid;
    LONG cyGrid;
    LONG cxKeyboard;
    LONG cyKeyboard;
    RECTL rclTrack;
    RECTL rclBoundary;
    POINTL ptlMinTrackSize;
    POINTL ptlMaxTrackSize;
    ULONG fs;
};
using PTRACKINFO = TRACKINFO*;

// ---- message boxes -------------------------------------------------------------------
inline constexpr ULONG MB_OK = 0x0000;
inline constexpr ULONG MB_OKCANCEL = 0x0001;
inline constexpr ULONG MB_RETRYCANCEL = 0x0002;
inline constexpr ULONG MB_YESNO = 0x0003;
inline constexpr ULONG MB_YESNOCANCEL = 0x0004;
inline constexpr ULONG MB_CANCEL = 0x0005;
inline constexpr ULONG MB_ENTER = 0x0006;
inline constexpr ULONG MB_ICONQUESTION = 0x0010;
inline constexpr ULONG MB_ICONEXCLAMATION = 0x0020;
inline constexpr ULONG MB_ICONHAND = 0x0040;
inline constexpr ULONG MB_ICONASTERISK = 0x0080;
inline constexpr ULONG MB_ERROR = MB_ICONHAND;
inline constexpr ULONG MB_WARNING = MB_ICONEXCLAMATION;
inline constexpr ULONG MB_INFORMATION = MB_ICONASTERISK;
inline constexpr ULONG MB_DEFBUTTON1 = 0x0000;
inline constexpr ULONG MB_DEFBUTTON2 = 0x0100;
inline constexpr ULONG MB_DEFBUTTON3 = 0x0200;
inline constexpr ULONG MB_APPLMODAL = 0x0000;
inline constexpr ULONG MB_SYSTEMMODAL = 0x1000;
inline constexpr ULONG MB_HELP = 0x2000;
inline constexpr ULONG MB_MOVEABLE = 0x4000;

inline constexpr USHORT MBID_OK = 1;
inline constexpr USHORT MBID_CANCEL = 2;
inline constexpr USHORT MBID_ABORT = 3;
inline constexpr USHORT MBID_RETRY = 4;
inline constexpr USHORT MBID_IGNORE = 5;
inline constexpr USHORT MBID_YES = 6;
inline constexpr USHORT MBID_NO = 7;
inline constexpr USHORT MBID_HELP = 8;
inline constexpr USHORT MBID_ENTER = 9;
inline constexpr USHORT MBID_ERROR = 0xFFFF;

// Shows the text in an application-modal box owned by hwndOwner (the
// desktop: the calling thread's windows) and waits, serving sent messages and
// paints, until a button is pressed. A null caption shows "Message". Returns
// the button's MBID_*, or MBID_ERROR when no box can be shown (no message
// queue on the calling thread). PM_LOG names a file to which each box and
// each result are appended as lines "msgbox CAPTION: TEXT" and
// "msgbox-result ID".
USHORT WinMessageBox(HWND hwndParent, HWND hwndOwner, PCSZ pszText, PCSZ pszCaption,
                     USHORT idWindow, ULONG flStyle);

// ---- switch list ------------------------------------------------------------------------------
inline constexpr LONG MAXNAMEL = 60;
inline constexpr UCHAR SWL_INVISIBLE = 1;
inline constexpr UCHAR SWL_JUMPABLE = 2;
inline constexpr UCHAR SWL_VISIBLE = 4;
inline constexpr UCHAR SWL_NOTJUMPABLE = 8;

struct SWCNTRL {
    HWND hwnd;
    HWND hwndIcon;
    HPROGRAM hprog;
    USHORT idProcess;
    USHORT idSession;
    UCHAR uchVisibility;
    UCHAR fbJump;
    CHAR szSwtitle[MAXNAMEL + 1];
    BYTE fReserved;
};
using PSWCNTRL = SWCNTRL*;

HSWITCH WinAddSwitchEntry(PSWCNTRL pswctl);
USHORT WinRemoveSwitchEntry(HSWITCH hsw); // 0 on success
