// The drawing engine's API: device contexts, presentation spaces, bitmaps,
// transforms, attributes, primitives and bit-block transfers.
//
// Values the program relies on are the program's own (CLR_* indexes, the
// PATSYM_* symbols it stores, ABB_COLOR + ABB_BACK_COLOR = 3,
// FPATH_ALTERNATE = 0, SYSCLR_BACKGROUND = -24 ...); every other value here is
// ours.
//
// Coordinates. A presentation space maps world coordinates through the model
// transform to page coordinates and through the page viewport to device
// coordinates (pels, origin bottom-left, y up). Primitives (GpiMove, GpiLine,
// GpiBox, GpiPolyLine, paths) take world coordinates. GpiBitBlt and the Win*
// drawing calls below (WinFillRect, WinInvertRect, WinDrawBorder,
// WinDrawBitmap) take device coordinates and ignore the transforms.
//
// Page units. PU_PELS and PU_ARBITRARY both start with the page viewport
// (0, 0)-(page cx, page cy): one page unit per pel until GpiSetPageViewport
// says otherwise. Page to device rounds to the nearest pel, halves upward:
//   device x = xLeft + floor(p * (xRight - xLeft) / page cx + 1/2)
// (y alike), p the exact page coordinate of the point, fraction included; a
// page size of 0 x 0 at GpiCreatePS takes the device's size. transform.h has
// the whole chain and the rounding of GpiConvert back towards the world.
#pragma once

#include "platform/base/pmdef.h"

using FIXED = LONG; // 16.16 fixed point
inline constexpr FIXED MAKEFIXED(SHORT whole, USHORT fraction) {
    return static_cast<FIXED>((static_cast<ULONG>(static_cast<USHORT>(whole)) << 16) | fraction);
}

// ---- device contexts --------------------------------------------------------
inline constexpr LONG OD_MEMORY = 8;
inline constexpr LONG DEV_OK = 1;
inline constexpr LONG DEV_ERROR = 0;
inline constexpr HDC HDC_ERROR = 0xFFFFFFFFu;

inline constexpr LONG CAPS_WIDTH = 0;  // pels
inline constexpr LONG CAPS_HEIGHT = 1; // pels
inline constexpr LONG CAPS_COLOR_PLANES = 2;
inline constexpr LONG CAPS_COLOR_BITCOUNT = 3;
inline constexpr LONG CAPS_COLORS = 4;

using PDEVOPENDATA = PSZ*; // device data; the memory device takes none

HDC DevOpenDC(HAB hab, LONG lType, PCSZ pszToken, LONG lCount, PDEVOPENDATA pdopData, HDC hdcComp);
LONG DevCloseDC(HDC hdc); // DEV_OK or DEV_ERROR
BOOL DevQueryCaps(HDC hdc, LONG lStart, LONG lCount, PLONG alArray);

// ---- presentation spaces ----------------------------------------------------
inline constexpr ULONG PU_ARBITRARY = 0x0004;
inline constexpr ULONG PU_PELS = 0x0008;
inline constexpr ULONG GPIT_NORMAL = 0x0000;
inline constexpr ULONG GPIT_MICRO = 0x1000;
inline constexpr ULONG GPIA_NOASSOC = 0x0000;
inline constexpr ULONG GPIA_ASSOC = 0x4000;

inline constexpr LONG GPI_ERROR = 0;
inline constexpr LONG GPI_OK = 1;

HPS GpiCreatePS(HAB hab, HDC hdc, PSIZEL psizlSize, ULONG flOptions);
BOOL GpiDestroyPS(HPS hps);
HDC GpiQueryDevice(HPS hps); // HDC_ERROR for a bad handle, 0 when none is associated
BOOL GpiSetPageViewport(HPS hps, PRECTL prclViewport);
BOOL GpiQueryPageViewport(HPS hps, PRECTL prclViewport);

// ---- transforms -------------------------------------------------------------
struct MATRIXLF {
    FIXED fxM11;
    FIXED fxM12;
    LONG lM13;
    FIXED fxM21;
    FIXED fxM22;
    LONG lM23;
    LONG lM31;
    LONG lM32;
    LONG lM33;
};
using PMATRIXLF = MATRIXLF*;

inline constexpr LONG TRANSFORM_REPLACE = 0;
inline constexpr LONG TRANSFORM_ADD = 1;
inline constexpr LONG TRANSFORM_PREEMPT = 2;

inline constexpr LONG CVTC_WORLD = 1;
inline constexpr LONG CVTC_MODEL = 2;
inline constexpr LONG CVTC_DEFAULTPAGE = 3;
inline constexpr LONG CVTC_PAGE = 4;
inline constexpr LONG CVTC_DEVICE = 5;

// cElements of 0 with TRANSFORM_REPLACE resets the transform to the identity;
// otherwise the first cElements of the nine (in MATRIXLF order) are used.
BOOL GpiQueryModelTransformMatrix(HPS hps, LONG cElements, PMATRIXLF pmatlf);
BOOL GpiSetModelTransformMatrix(HPS hps, LONG cElements, PMATRIXLF pmatlf, LONG lOptions);
// CVTC_MODEL, CVTC_DEFAULTPAGE and CVTC_PAGE are one space (we have no viewing
// transforms). Towards the world each step rounds to the nearest integer,
// halves upward; a conversion without an inverse (singular matrix, viewport
// without width or height) fails and leaves the points as they were.
BOOL GpiConvert(HPS hps, LONG lSrc, LONG lTarg, LONG lCount, PPOINTL aptlPoints);

// ---- colours ------------------------------------------------------------------
inline constexpr LONG CLR_FALSE = -5; // a clear bit in a monochrome bitmap
inline constexpr LONG CLR_TRUE = -4;  // a set bit in a monochrome bitmap
inline constexpr LONG CLR_DEFAULT = -3;
// CLR_WHITE ... CLR_PALEGRAY: platform/base/values.h.

// System colours, resolved through the system colour table (see colors.h).
inline constexpr LONG SYSCLR_SHADOW = -6;
inline constexpr LONG SYSCLR_DIALOGBACKGROUND = -7;
inline constexpr LONG SYSCLR_BUTTONLIGHT = -8;
inline constexpr LONG SYSCLR_BUTTONMIDDLE = -9;
inline constexpr LONG SYSCLR_BUTTONDARK = -10;
inline constexpr LONG SYSCLR_BUTTONDEFAULT = -11;
inline constexpr LONG SYSCLR_TITLEBOTTOM = -12;
inline constexpr LONG SYSCLR_MENUHILITE = -13;
inline constexpr LONG SYSCLR_MENUHILITEBGND = -14;
inline constexpr LONG SYSCLR_ICONTEXT = -15;
inline constexpr LONG SYSCLR_HILITEFOREGROUND = -16;
inline constexpr LONG SYSCLR_HILITEBACKGROUND = -17;
inline constexpr LONG SYSCLR_INACTIVETITLETEXT = -18;
inline constexpr LONG SYSCLR_ACTIVETITLETEXT = -19;
inline constexpr LONG SYSCLR_INACTIVEBORDER = -20;
inline constexpr LONG SYSCLR_ACTIVEBORDER = -21;
inline constexpr LONG SYSCLR_INACTIVETITLE = -22;
inline constexpr LONG SYSCLR_ACTIVETITLE = -23;
inline constexpr LONG SYSCLR_BACKGROUND = -24;
inline constexpr LONG SYSCLR_WINDOW = -25;
inline constexpr LONG SYSCLR_WINDOWTEXT = -26;
inline constexpr LONG SYSCLR_WINDOWFRAME = -27;
inline constexpr LONG SYSCLR_MENU = -28;
inline constexpr LONG SYSCLR_MENUTEXT = -29;
inline constexpr LONG SYSCLR_TITLETEXT = -30;
inline constexpr LONG SYSCLR_SCROLLBAR = -31;
inline constexpr LONG SYSCLR_APPWORKSPACE = -32;
inline constexpr LONG SYSCLR_HELPBACKGROUND = -33;
inline constexpr LONG SYSCLR_HELPTEXT = -34;
inline constexpr LONG SYSCLR_FIRST = SYSCLR_HELPTEXT; // lowest system colour index
inline constexpr LONG SYSCLR_LAST = SYSCLR_SHADOW;    // highest system colour index

// Fills alArray with the RGB values (0x00RRGGBB) of the logical colour table
// entries lStart .. lStart + lCount - 1 of the default table (CLR_WHITE to
// CLR_PALEGRAY). flOptions must be 0. Returns the number of values written, or
// QLCT_ERROR when an index is outside the table.
inline constexpr LONG QLCT_ERROR = -1;
LONG GpiQueryLogColorTable(HPS hps, ULONG flOptions, LONG lStart, LONG lCount, PLONG alArray);

// ---- attributes ---------------------------------------------------------------
// Foreground mix: every primitive overpaints.
inline constexpr LONG FM_DEFAULT = 0; // FM_OVERPAINT
inline constexpr LONG FM_OVERPAINT = 2;

inline constexpr LONG BM_DEFAULT = 0; // BM_LEAVEALONE
inline constexpr LONG BM_OVERPAINT = 2;
inline constexpr LONG BM_LEAVEALONE = 5;

inline constexpr LONG PATSYM_DEFAULT = 0; // solid
// PATSYM_VERT ... PATSYM_HALFTONE: platform/base/values.h.
inline constexpr LONG PATSYM_NOSHADE = 15;
inline constexpr LONG PATSYM_SOLID = 16;

inline constexpr LONG PRIM_LINE = 1;
inline constexpr LONG PRIM_CHAR = 2;
inline constexpr LONG PRIM_AREA = 4;

inline constexpr ULONG ABB_COLOR = 0x0001;
inline constexpr ULONG ABB_BACK_COLOR = 0x0002;
inline constexpr ULONG ABB_MIX_MODE = 0x0004;
inline constexpr ULONG ABB_BACK_MIX_MODE = 0x0008;
inline constexpr ULONG ABB_SYMBOL = 0x0020;

inline constexpr ULONG LBB_COLOR = 0x0001;

struct AREABUNDLE {
    LONG lColor;     // foreground pels of the pattern
    LONG lBackColor; // background pels of the pattern (with BM_OVERPAINT)
    USHORT usMixMode;
    USHORT usBackMixMode;
    USHORT usSet;
    USHORT usSymbol;
    POINTL ptlRefPoint;
};

struct LINEBUNDLE {
    LONG lColor;
    LONG lBackColor;
    USHORT usMixMode;
    USHORT usBackMixMode;
    FIXED fxWidth;
    LONG lGeomWidth;
    USHORT usType;
    USHORT usEnd;
    USHORT usJoin;
    USHORT usReserved;
};

using PBUNDLE = PVOID;

// GpiSetColor sets the line, area and text colour together; an index that
// names no colour makes the call fail and leaves the attributes as they were.
BOOL GpiSetColor(HPS hps, LONG lColor);
inline constexpr LONG CLR_ERROR = -255;
LONG GpiQueryColor(
    HPS hps); // the line colour as set (CLR_DEFAULT at first), CLR_ERROR for a bad handle
BOOL GpiSetBackColor(HPS hps, LONG lColor);
BOOL GpiSetBackMix(HPS hps, LONG lMixMode);
BOOL GpiSetPattern(HPS hps, LONG lPatternSymbol);
BOOL GpiSetAttrs(HPS hps, LONG lPrimType, ULONG flAttrMask, ULONG flDefMask, PBUNDLE ppbunAttrs);

// ---- primitives -----------------------------------------------------------------
inline constexpr LONG DRO_FILL = 1;
inline constexpr LONG DRO_OUTLINE = 2;
inline constexpr LONG DRO_OUTLINEFILL = 3;

inline constexpr LONG FPATH_ALTERNATE = 0;
inline constexpr LONG FPATH_WINDING = 2;

BOOL GpiMove(HPS hps, PPOINTL pptlPoint);
BOOL GpiQueryCurrentPosition(HPS hps, PPOINTL pptlPoint);
LONG GpiLine(HPS hps, PPOINTL pptlEndPoint);
LONG GpiPolyLine(HPS hps, LONG lCount, PPOINTL aptlPoints);
// A box from the current position to pptlPoint, both corners included.
// lHRound and lVRound are the full axes of the corner ellipse; 0 in either
// gives square corners, the box's own size the inscribed ellipse. The exact
// pels are defined in raster.h. The current position stays where it was;
// inside a path GpiBox fails.
LONG GpiBox(HPS hps, LONG lControl, PPOINTL pptlPoint, LONG lHRound, LONG lVRound);
BOOL GpiBeginPath(HPS hps, LONG lPath);
BOOL GpiEndPath(HPS hps);
LONG GpiFillPath(HPS hps, LONG lPath, LONG lOptions);

// ---- bitmaps ------------------------------------------------------------------
struct BITMAPINFOHEADER { // 12 bytes
    ULONG cbFix;
    USHORT cx;
    USHORT cy;
    USHORT cPlanes;
    USHORT cBitCount; // 1, 24 or 32
};
using PBITMAPINFOHEADER = BITMAPINFOHEADER*;
static_assert(sizeof(BITMAPINFOHEADER) == 12);

struct RGB {
    BYTE bBlue;
    BYTE bGreen;
    BYTE bRed;
};
struct BITMAPINFO {
    ULONG cbFix;
    USHORT cx;
    USHORT cy;
    USHORT cPlanes;
    USHORT cBitCount;
    RGB argbColor[1];
};
using PBITMAPINFO = BITMAPINFO*;

inline constexpr HBITMAP HBM_ERROR = 0xFFFFFFFFu;
inline constexpr ULONG CBM_INIT = 0x0004;

HBITMAP GpiCreateBitmap(HPS hps, PBITMAPINFOHEADER pbmpNew, ULONG flOptions, PBYTE pbInitData,
                        PBITMAPINFO pbmiInfoTable);
HBITMAP GpiSetBitmap(HPS hps, HBITMAP hbm); // previous bitmap (0 for none), HBM_ERROR on failure
BOOL GpiDeleteBitmap(HBITMAP hbm);          // fails while the bitmap is selected
BOOL GpiQueryBitmapParameters(HBITMAP hbm, PBITMAPINFOHEADER pbmpData);

// ---- bit-block transfer ---------------------------------------------------------
inline constexpr LONG ROP_SRCCOPY = 0x00CC;
inline constexpr ULONG BBO_OR = 0;
inline constexpr ULONG BBO_AND = 1;
inline constexpr ULONG BBO_IGNORE = 2;

// Device coordinates on both sides. Three points: the target rectangle
// (lower-left inclusive, upper-right exclusive) and the source's lower-left.
// Four points: target rectangle and source rectangle of the same size (a
// different size fails; we do not stretch). Both sides are clipped: only
// target pels in the target's clip whose source pels lie in the source's
// buffer and clip are written. Only ROP_SRCCOPY. Returns GPI_OK, or GPI_ERROR.
LONG GpiBitBlt(HPS hpsTarget, HPS hpsSource, LONG lCount, PPOINTL aptlPoints, LONG lRop,
               ULONG flOptions);

// ---- drawing in device coordinates ------------------------------------------------
// Fills x from xLeft to xRight - 1 and y from yBottom to yTop - 1.
BOOL WinFillRect(HPS hps, PRECTL prcl, LONG lColor);
BOOL WinInvertRect(HPS hps, PRECTL prcl);

inline constexpr ULONG DB_PATCOPY = 0x0000;
inline constexpr ULONG DB_INTERIOR = 0x0008;
inline constexpr ULONG DB_STANDARD = 0x0100;
// A frame cx pels wide at the sides and cy at top and bottom in clrFore;
// DB_INTERIOR also fills the inside with clrBack.
BOOL WinDrawBorder(HPS hps, PRECTL prcl, LONG cx, LONG cy, LONG clrFore, LONG clrBack, ULONG flCmd);

inline constexpr ULONG DBM_NORMAL = 0x0000;
// Draws the part pwrcSrc (null: all) of bitmap hbm with its lower-left corner
// at pptlDst. A monochrome bitmap shows set bits in clrFore and clear bits in
// clrBack; a colour bitmap is copied as it is.
BOOL WinDrawBitmap(HPS hpsDst, HBITMAP hbm, PRECTL pwrcSrc, PPOINTL pptlDst, LONG clrFore,
                   LONG clrBack, ULONG fl);

// ---- fonts ------------------------------------------------------------------------
inline constexpr LONG FACESIZE = 32;
struct FONTMETRICS {
    CHAR szFamilyname[FACESIZE];
    CHAR szFacename[FACESIZE];
    LONG lEmHeight;
    LONG lXHeight;
    LONG lMaxAscender;
    LONG lMaxDescender;
    LONG lLowerCaseAscent;
    LONG lLowerCaseDescent;
    LONG lInternalLeading;
    LONG lExternalLeading;
    LONG lAveCharWidth;
    LONG lMaxCharInc;
    LONG lEmInc;
    LONG lMaxBaselineExt;
};
using PFONTMETRICS = FONTMETRICS*;

BOOL GpiQueryFontMetrics(HPS hps, LONG lMetricsLength, PFONTMETRICS pfmMetrics);
