// Styles and messages of the standard controls.
#pragma once

#include "platform/win/win.h"

// Static controls (WC_STATIC), the low bits of the style.
inline constexpr ULONG SS_TEXT = 0x0001;
inline constexpr ULONG SS_GROUPBOX = 0x0002;
inline constexpr ULONG SS_ICON = 0x0003;
inline constexpr ULONG SS_BITMAP = 0x0004;
inline constexpr ULONG SS_FGNDRECT = 0x0005;
inline constexpr ULONG SS_HALFTONERECT = 0x0006;
inline constexpr ULONG SS_BKGNDRECT = 0x0007;
inline constexpr ULONG SS_FGNDFRAME = 0x0008;
inline constexpr ULONG SS_HALFTONEFRAME = 0x0009;
inline constexpr ULONG SS_BKGNDFRAME = 0x000A;
inline constexpr ULONG SS_TYPEMASK = 0x000F;

// Text alignment (static texts, buttons) and WinDrawText's commands.
inline constexpr ULONG DT_LEFT = 0x0000;
inline constexpr ULONG DT_QUERYEXTENT = 0x0002;
inline constexpr ULONG DT_CENTER = 0x0100;
inline constexpr ULONG DT_RIGHT = 0x0200;
inline constexpr ULONG DT_TOP = 0x0000;
inline constexpr ULONG DT_VCENTER = 0x0400;
inline constexpr ULONG DT_BOTTOM = 0x0800;
inline constexpr ULONG DT_MNEMONIC = 0x1000;
inline constexpr ULONG DT_WORDBREAK = 0x2000;
inline constexpr ULONG DT_ERASERECT = 0x8000;

// Draws one line of text (cchText -1: up to the terminator) in the system
// font inside *prcl and returns the count of characters it used up; with
// DT_WORDBREAK the line ends after the last whole word that fits, and
// pchText + result is where the next line starts. The rules are written out
// in platform/win/drawtext.cpp.
LONG WinDrawText(HPS hps, LONG cchText, PCSZ pchText, PRECTL prcl, LONG clrFore, LONG clrBack,
                 ULONG flCmd);

// The icon a static SS_ICON control shows: its text is "#id" of an RT_POINTER
// resource.

// The messages of entry fields (from 0x0240), list boxes (0x0260) and scroll
// bars (0x0280) lie above those of menus (0x0190) and buttons (0x0200), well
// clear of the window messages.
//
// Entry fields (WC_ENTRYFIELD): one line of text to edit, the window text.
// ES_MARGIN draws a sunken border around the text: the field grows by
// CX_ENTRYMARGIN pels on every side when it is made, so that the text keeps
// the rectangle it was given.
inline constexpr ULONG ES_MARGIN = 0x0008;
inline constexpr LONG CX_ENTRYMARGIN = 2;
// The text a new field accepts from the keyboard and the clipboard, in
// characters; a text set with WinSetWindowText is kept whole even when longer.
inline constexpr USHORT ENTRY_DEFAULTLIMIT = 32;

// mp1 = MPFROM2SHORT(ichAnchor, ichCaret): selects from the anchor to the
// caret (equal: no selection, the caret there); clamped to the text. TRUE.
inline constexpr ULONG EM_SETSEL = 0x0240;
// MRFROM2SHORT(ichMin, ichMax) of the selection.
inline constexpr ULONG EM_QUERYSEL = 0x0241;
// mp1 = MPFROMSHORT(cchMax): the most characters typing and pasting may
// leave in the field. TRUE.
inline constexpr ULONG EM_SETTEXTLIMIT = 0x0242;
// TRUE when the text changed since the last EM_QUERYCHANGED (or since the
// field was made), which it resets.
inline constexpr ULONG EM_QUERYCHANGED = 0x0243;
// The selection to the clipboard (EM_COPY), to the clipboard and away
// (EM_CUT), away (EM_CLEAR); the clipboard's text in its place (EM_PASTE).
// TRUE when something was done.
inline constexpr ULONG EM_COPY = 0x0244;
inline constexpr ULONG EM_CUT = 0x0245;
inline constexpr ULONG EM_CLEAR = 0x0246;
inline constexpr ULONG EM_PASTE = 0x0247;

// WM_CONTROL notification codes of entry fields (SHORT2FROMMP(mp1)); mp2 is
// the field. Sent to the owner.
inline constexpr USHORT EN_SETFOCUS = 0x0001;
inline constexpr USHORT EN_KILLFOCUS = 0x0002;
inline constexpr USHORT EN_CHANGE = 0x0004;
inline constexpr USHORT EN_OVERFLOW = 0x0010; // typing or a paste met the text limit

// Scroll bars (WC_SCROLLBAR), the low bits of the style: a horizontal bar
// sends WM_HSCROLL to its owner, a vertical one WM_VSCROLL.
inline constexpr ULONG SBS_HORZ = 0x0000;
inline constexpr ULONG SBS_VERT = 0x0001;

// mp1 = MPFROMSHORT(sPos), mp2 = MPFROM2SHORT(sFirst, sLast): the range
// (sLast below sFirst is taken as sFirst) and the thumb's position in it,
// clamped. TRUE.
inline constexpr ULONG SBM_SETSCROLLBAR = 0x0280;
// mp1 = MPFROMSHORT(sPos), clamped to the range. TRUE.
inline constexpr ULONG SBM_SETPOS = 0x0281;
// The position, a SHORT.
inline constexpr ULONG SBM_QUERYPOS = 0x0282;
// MRFROM2SHORT(sFirst, sLast).
inline constexpr ULONG SBM_QUERYRANGE = 0x0283;
// mp1 = MPFROM2SHORT(usVisible, usTotal): the thumb is as long against the
// trough as usVisible against usTotal (no shorter than half the bar is
// thick); usTotal 0, or usVisible not below it, gives a square thumb. TRUE.
inline constexpr ULONG SBM_SETTHUMBSIZE = 0x0284;

// WM_HSCROLL and WM_VSCROLL: mp1 = MPFROMSHORT(id of the bar), mp2 =
// MPFROM2SHORT(sSlider, usCommand). sSlider is the thumb's position: where
// it is dragged to for SB_SLIDERTRACK and SB_SLIDERPOSITION, the bar's
// position for the rest. The bar does not move its thumb on a line or page
// command, nor keep a dragged thumb where it was left: the owner sets the
// position (SBM_SETPOS) as it sees fit.
inline constexpr USHORT SB_LINELEFT = 1; // the arrow button, Left (Up on a vertical bar)
inline constexpr USHORT SB_LINERIGHT = 2;
inline constexpr USHORT SB_PAGELEFT = 3; // the trough, Page Up
inline constexpr USHORT SB_PAGERIGHT = 4;
inline constexpr USHORT SB_SLIDERTRACK = 5;    // the thumb dragged to a new position
inline constexpr USHORT SB_SLIDERPOSITION = 6; // the thumb let go (Home and End too)
inline constexpr USHORT SB_ENDSCROLL = 7;      // the button or key let go
inline constexpr USHORT SB_LINEUP = SB_LINELEFT;
inline constexpr USHORT SB_LINEDOWN = SB_LINERIGHT;
inline constexpr USHORT SB_PAGEUP = SB_PAGELEFT;
inline constexpr USHORT SB_PAGEDOWN = SB_PAGERIGHT;

// List boxes (WC_LISTBOX): a column of text items, one of which may be
// selected, with a vertical scroll bar of their own when the items do not
// all fit. No styles of their own.
inline constexpr SHORT LIT_END = -1;   // LM_INSERTITEM: after the last item
inline constexpr SHORT LIT_FIRST = -1; // LM_QUERYSELECTION: from the start
inline constexpr SHORT LIT_NONE = -1;  // no item
inline constexpr SHORT LIT_ERROR = -3;

// mp1 = MPFROMSHORT(index or LIT_END), mp2 = the text: the new item's index,
// or LIT_ERROR for an index beyond the end.
inline constexpr ULONG LM_INSERTITEM = 0x0260;
// mp1 = MPFROMSHORT(index): the count of items left, or LIT_ERROR.
inline constexpr ULONG LM_DELETEITEM = 0x0261;
inline constexpr ULONG LM_DELETEALL = 0x0262; // TRUE
inline constexpr ULONG LM_QUERYITEMCOUNT = 0x0263;
// mp1 = MPFROM2SHORT(index, cchMax), mp2 = the buffer: at most cchMax - 1
// characters and the terminator; the count copied (0 for no such item).
inline constexpr ULONG LM_QUERYITEMTEXT = 0x0264;
// mp1 = MPFROMSHORT(index): the text's length, or LIT_ERROR.
inline constexpr ULONG LM_QUERYITEMTEXTLENGTH = 0x0265;
// mp1 = MPFROMSHORT(index), mp2 = MPFROMSHORT(fSelect): selects the item
// (scrolled into view) or takes the selection away; LIT_NONE with FALSE
// takes any selection away. TRUE, FALSE for no such item.
inline constexpr ULONG LM_SELECTITEM = 0x0266;
// mp1 = MPFROMSHORT(LIT_FIRST): the selected item, or LIT_NONE.
inline constexpr ULONG LM_QUERYSELECTION = 0x0267;
// mp1 = MPFROMSHORT(index): that item at the top, as far as the items go. TRUE.
inline constexpr ULONG LM_SETTOPINDEX = 0x0268;
inline constexpr ULONG LM_QUERYTOPINDEX = 0x0269; // the item at the top, LIT_NONE when empty

// WM_CONTROL notification codes of list boxes (SHORT2FROMMP(mp1)); mp2 is
// the list box. Sent to the owner.
inline constexpr USHORT LN_SELECT = 1; // the user selected an item
inline constexpr USHORT LN_SETFOCUS = 3;
inline constexpr USHORT LN_KILLFOCUS = 4;
inline constexpr USHORT LN_ENTER = 5; // an item was double-clicked
// Items the mouse wheel scrolls a list box by, per notch.
inline constexpr LONG LIST_WHEELLINES = 3;
// The id of a list box's own vertical scroll bar: a WC_SCROLLBAR child of
// the list box (and owned by it), shown while the items do not all fit.
inline constexpr USHORT LIST_SCROLLBARID = 0xFFF1;

// Buttons (WC_BUTTON), the low bits of the style.
inline constexpr ULONG BS_PUSHBUTTON = 0x0000;
inline constexpr ULONG BS_CHECKBOX = 0x0001;
inline constexpr ULONG BS_AUTOCHECKBOX = 0x0002;
inline constexpr ULONG BS_RADIOBUTTON = 0x0003;
inline constexpr ULONG BS_AUTORADIOBUTTON = 0x0004;
inline constexpr ULONG BS_TYPEMASK = 0x000F;
inline constexpr ULONG BS_DEFAULT = 0x0400;
inline constexpr ULONG BS_NOPOINTERFOCUS = 0x0800;

inline constexpr ULONG BM_CLICK = 0x0200;
inline constexpr ULONG BM_QUERYCHECK = 0x0201;
inline constexpr ULONG BM_SETCHECK = 0x0202;
inline constexpr ULONG BM_SETDEFAULT = 0x0203;
inline constexpr ULONG BM_QUERYHILITE = 0x0204;
inline constexpr ULONG BM_SETHILITE = 0x0205;

// WM_CONTROL notification codes of buttons (SHORT2FROMMP(mp1)).
inline constexpr USHORT BN_CLICKED = 1;
inline constexpr USHORT BN_DBLCLICKED = 2;

// WM_QUERYDLGCODE answers.
inline constexpr ULONG DLGC_ENTRYFIELD = 0x0001;
inline constexpr ULONG DLGC_BUTTON = 0x0002;
inline constexpr ULONG DLGC_RADIOBUTTON = 0x0004;
inline constexpr ULONG DLGC_STATIC = 0x0008;
inline constexpr ULONG DLGC_DEFAULT = 0x0010;
inline constexpr ULONG DLGC_PUSHBUTTON = 0x0020;
inline constexpr ULONG DLGC_CHECKBOX = 0x0040;
inline constexpr ULONG DLGC_SCROLLBAR = 0x0080;
inline constexpr ULONG DLGC_MENU = 0x0100;

// Menus (WC_MENU). Item styles and attributes.
inline constexpr USHORT MIS_TEXT = 0x0001;
inline constexpr USHORT MIS_SEPARATOR = 0x0004;
inline constexpr USHORT MIS_SUBMENU = 0x0010;
inline constexpr USHORT MIS_SYSCOMMAND = 0x0040;      // the item sends WM_SYSCOMMAND
inline constexpr USHORT MIS_HELP = 0x0080;            // the item sends WM_HELP
inline constexpr USHORT MIS_BUTTONSEPARATOR = 0x0200; // at the right end of the bar

inline constexpr USHORT MIA_NODISMISS = 0x0020;
inline constexpr USHORT MIA_FRAMED = 0x1000;
inline constexpr USHORT MIA_CHECKED = 0x2000;
inline constexpr USHORT MIA_DISABLED = 0x4000;
inline constexpr USHORT MIA_HILITED = 0x8000;

inline constexpr USHORT MIT_END = 0xFFFF;
inline constexpr USHORT MIT_NONE = 0xFFFF;
inline constexpr USHORT MIT_ERROR = 0xFFFF;

// mp1 = MPFROM2SHORT(id, fIncludeSubmenus), mp2 = MPFROMSHORT(mask):
// returns the item's attributes AND mask.
inline constexpr ULONG MM_QUERYITEMATTR = 0x0190;
// mp1 = MPFROM2SHORT(id, fIncludeSubmenus), mp2 = MPFROM2SHORT(mask, values):
// the attributes in mask take their values; TRUE when the item exists.
inline constexpr ULONG MM_SETITEMATTR = 0x0191;
// mp1 = MPFROM2SHORT(fShowSubmenu, fResume): menu mode on the bar, the first
// item's submenu open when fShowSubmenu.
inline constexpr ULONG MM_STARTMENUMODE = 0x0192;
// mp1 = MPFROM2SHORT(fDismiss, fSend): ends menu mode.
inline constexpr ULONG MM_ENDMENUMODE = 0x0193;
inline constexpr ULONG MM_QUERYITEMCOUNT = 0x0194;
inline constexpr ULONG MM_ITEMIDFROMPOSITION = 0x0195;
// mp1 = MPFROM2SHORT(id, cchMax), mp2 = the buffer: the length copied.
inline constexpr ULONG MM_QUERYITEMTEXT = 0x0196;
// mp1 = MPFROMSHORT(id), mp2 = the text.
inline constexpr ULONG MM_SETITEMTEXT = 0x0197;
inline constexpr ULONG MM_ISITEMVALID = 0x0198;

// Accelerator options; a table is an RT_ACCELTABLE resource (resources.h).
inline constexpr USHORT AF_CHAR = 0x0001;
inline constexpr USHORT AF_VIRTUALKEY = 0x0002;
inline constexpr USHORT AF_SCANCODE = 0x0004;
inline constexpr USHORT AF_SHIFT = 0x0008;
inline constexpr USHORT AF_CONTROL = 0x0010;
inline constexpr USHORT AF_ALT = 0x0020;
inline constexpr USHORT AF_LONEKEY = 0x0040;
inline constexpr USHORT AF_SYSCOMMAND = 0x0100;
inline constexpr USHORT AF_HELP = 0x0200;

// Creates the menu bar of resource idMenu as a child of hwndFrame (owner
// hwndFrame, id FID_MENU); a frame places it under its title bar.
HWND WinLoadMenu(HWND hwndFrame, HMODULE hmod, ULONG idMenu);
