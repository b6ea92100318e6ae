// The Options dialog: its set-up, its Ok and Cancel, the colour scroll bar
// and the Memory Pig check box.
//
// Ok checks the six numbers in a fixed order and stores each as soon as it is
// accepted, so a rejected field leaves the ones before it stored (and Cancel
// then keeps them); the core copes with such a half-edited record. A
// background colour whose index is outside the table (a stored block can
// hold one) stands at the position of black, the default; Ok without a move
// of the scroll bar then changes nothing.
#include "dialogs/options.h"

#include "core/settings.h"
#include "dialogs/dialogs.h"
#include "render/surfaces.h"
#include "resources/commands.h"
#include "resources/stringbox.h"

SHORT iColorPos = 0;
HWND hwndColorExample = 0;
LONG lExampleColor = CLR_BLACK;
PFNWP pfnOldStaticProc = nullptr;
PFNWP pfnOldEditProc = nullptr;

namespace {

constexpr SHORT I_LASTCOLOR = C_COLORS - 1;
constexpr SHORT I_BLACK = 7;

// Where a background colour stands on the scroll bar.
SHORT ColorPosition(LONG lColor) {
    if (lColor == CLR_WHITE) {
        return 0;
    }
    if (lColor == CLR_BLACK || lColor < 0 || lColor > I_LASTCOLOR) {
        return I_BLACK;
    }
    return static_cast<SHORT>(lColor);
}

// The numeric fields in the order Ok checks them. A maximum's lower bound is
// the minimum just accepted before it (fMinIsPrevious).
struct NUMBERFIELD {
    USHORT id;
    Shared<SHORT> SETTINGSBLOCK::*pField;
    BOOL fMinIsPrevious;
    SHORT sMin;
    SHORT sMax;
    PCSZ pszMsg;
};

const NUMBERFIELD aNumberFields[] = {
    {IDC_MINTUBES, &SETTINGSBLOCK::cMinTubes, FALSE, 2, 30, "Invalid Minimum Number of Tubes"},
    {IDC_MAXTUBES, &SETTINGSBLOCK::cMaxTubes, TRUE, 0, 30, "Invalid Maximum Number of Tubes"},
    {IDC_MINMASS, &SETTINGSBLOCK::usMinMass, FALSE, 10, 500, "Invalid Minimum Mass"},
    {IDC_MAXMASS, &SETTINGSBLOCK::usMaxMass, TRUE, 0, 500, "Invalid Maximum Mass"},
    {IDC_RESTARTTIME, &SETTINGSBLOCK::usRestartTime, FALSE, 1, 3600, "Invalid Restart Time"},
    {IDC_COLORCYCLE, &SETTINGSBLOCK::cColorCycle, FALSE, 1, 32000, "Invalid Color Cycle Value"},
};

// The fields in the order they are subclassed.
const USHORT aidEntryFields[] = {IDC_MINMASS, IDC_MINTUBES,    IDC_MAXTUBES,
                                 IDC_MAXMASS, IDC_RESTARTTIME, IDC_COLORCYCLE};

BOOL StoreNumbers(HWND hwndDlg) {
    SHORT sPrevious = 0;
    for (const NUMBERFIELD& f : aNumberFields) {
        Shared<SHORT>& field = SETTINGS.*f.pField;
        SHORT v = field;
        const SHORT sMin = f.fMinIsPrevious ? sPrevious : f.sMin;
        if (!QueryDlgNumber(hwndDlg, f.id, &v, sMin, f.sMax, f.pszMsg)) {
            return FALSE;
        }
        field = v;
        sPrevious = v;
    }
    return TRUE;
}

void ApplyBackgroundColor(void) {
    if (iColorPos == ColorPosition(lBackColor)) {
        return;
    }
    lBackColor = lExampleColor;
    SETTINGS.lBackgroundColor = lExampleColor;
    WinPostMsg(dlgenv.hwndClient, WM_COMMAND, MPFROMSHORT(IDM_NEWPATTERN), nullptr);
}

// The bitmap starts as the picture on the screen: where the dialog was, the
// client has been repainted first.
void CapturePicture(void) {
    RECTL r;
    WinQueryWindowRect(dlgenv.hwndClient, &r);
    POINTL aptl[3] = {{r.xLeft, r.yBottom}, {r.xRight, r.yTop}, {r.xLeft, r.yBottom}};
    DosSemRequest(&semDraw, SEM_INDEFINITE_WAIT);
    WinFillRect(hpsMem, &r, lBackColor);
    GpiBitBlt(hpsMem, hpsClient, 3, aptl, ROP_SRCCOPY, BBO_IGNORE);
    DosSemClear(&semDraw);
}

void ApplyMemPig(HWND hwndDlg) {
    const BOOL fChecked =
        SHORT1FROMMR(WinSendDlgItemMsg(hwndDlg, IDC_MEMPIG, BM_QUERYCHECK, nullptr, nullptr));
    if (SETTINGS.fMemPig && !fChecked) {
        if (!DestroyMemPig()) {
            StringBox(dlgenv.hab, dlgenv.pszTitle, 708);
        }
    } else if (!SETTINGS.fMemPig && fChecked) {
        WinShowWindow(hwndDlg, FALSE);
        WinUpdateWindow(dlgenv.hwndClient);
        if (!CreateMemPig()) {
            StringBox(dlgenv.hab, dlgenv.pszTitle, 705);
            return;
        }
        SWP swp{};
        WinQueryWindowPos(dlgenv.hwndClient, &swp);
        if (!ResetViewport(swp.cx, swp.cy)) {
            StringBox(dlgenv.hab, dlgenv.pszTitle, 709);
        }
        CapturePicture();
    }
}

// "Show" the chosen colour: the example and the thumb.
MRESULT ShowColor(HWND hwndDlg) {
    lExampleColor = alColorTable[iColorPos];
    WinSendDlgItemMsg(hwndDlg, IDC_COLORSCROLL, SBM_SETPOS, MPFROMSHORT(iColorPos), nullptr);
    WinInvalidateRect(hwndColorExample, nullptr, FALSE);
    WinUpdateWindow(hwndColorExample);
    return nullptr;
}

MRESULT ColorScroll(HWND hwndDlg, MPARAM mp1, MPARAM mp2) {
    switch (SHORT2FROMMP(mp2)) {
        case SB_LINELEFT:
            if (iColorPos > 0) {
                --iColorPos;
            }
            return ShowColor(hwndDlg);
        case SB_LINERIGHT:
            if (iColorPos < I_LASTCOLOR) {
                ++iColorPos;
            }
            return ShowColor(hwndDlg);
        case SB_PAGELEFT:
            iColorPos = static_cast<SHORT>(iColorPos > 4 ? iColorPos - 4 : 0);
            return ShowColor(hwndDlg);
        case SB_PAGERIGHT:
            iColorPos =
                static_cast<SHORT>(iColorPos < I_LASTCOLOR - 4 ? iColorPos + 4 : I_LASTCOLOR);
            return ShowColor(hwndDlg);
        case SB_SLIDERTRACK: {
            // The bar keeps the thumb inside its range of 0 to 15; a stray
            // value must still not reach past the table.
            const SHORT sSlider = static_cast<SHORT>(SHORT1FROMMP(mp2));
            if (sSlider != iColorPos && sSlider >= 0 && sSlider <= I_LASTCOLOR) {
                iColorPos = sSlider;
                lExampleColor = alColorTable[iColorPos];
                WinInvalidateRect(hwndColorExample, nullptr, FALSE);
                WinUpdateWindow(hwndColorExample);
            }
            return WinDefDlgProc(hwndDlg, WM_HSCROLL, mp1, mp2);
        }
        case SB_SLIDERPOSITION:
            return ShowColor(hwndDlg);
        default:
            return WinDefDlgProc(hwndDlg, WM_HSCROLL, mp1, mp2);
    }
}

void ShowEstimate(HWND hwndDlg) {
    const HWND hwndEstimate = WinWindowFromID(hwndDlg, IDC_ESTIMATE);
    // The template's text, then room for the number, "K)" and the end.
    CHAR szText[256 + 16] = {};
    WinQueryWindowText(hwndEstimate, 256, szText);
    PCH pch = szText;
    while (*pch && *pch != 'M') {
        ++pch;
    }
    if (!*pch) {
        return;
    }
    pch = LongToText(pch, MemPigEstimate());
    *pch++ = 'K';
    *pch++ = ')';
    *pch = '\0';
    WinSetWindowText(hwndEstimate, szText);
}

} // namespace

BOOL InitOptionsDialog(HWND hwndDlg) {
    CenterDialog(hwndDlg, WinQueryWindow(hwndDlg, QW_OWNER, FALSE));
    WinSetDlgItemShort(hwndDlg, IDC_MINTUBES, static_cast<USHORT>(SETTINGS.cMinTubes), FALSE);
    WinSetDlgItemShort(hwndDlg, IDC_MAXTUBES, static_cast<USHORT>(SETTINGS.cMaxTubes), FALSE);
    WinSetDlgItemShort(hwndDlg, IDC_MINMASS, static_cast<USHORT>(SETTINGS.usMinMass), FALSE);
    WinSetDlgItemShort(hwndDlg, IDC_MAXMASS, static_cast<USHORT>(SETTINGS.usMaxMass), FALSE);
    WinSetDlgItemShort(hwndDlg, IDC_RESTARTTIME, static_cast<USHORT>(SETTINGS.usRestartTime),
                       FALSE);
    WinSetDlgItemShort(hwndDlg, IDC_COLORCYCLE, static_cast<USHORT>(SETTINGS.cColorCycle), FALSE);

    for (USHORT id : aidEntryFields) {
        // A field that cannot be subclassed keeps its own procedure; the
        // others must still find the class's.
        if (PFNWP pfn = WinSubclassWindow(WinWindowFromID(hwndDlg, id), EDITSUBWNDPROC)) {
            pfnOldEditProc = pfn;
        }
    }

    const SHORT sPos = ColorPosition(SETTINGS.lBackgroundColor);
    hwndColorExample = WinWindowFromID(hwndDlg, IDC_COLOREXAMPLE);
    pfnOldStaticProc = WinSubclassWindow(hwndColorExample, STATICSUBWNDPROC);
    WinSendDlgItemMsg(hwndDlg, IDC_COLORSCROLL, SBM_SETSCROLLBAR, MPFROMSHORT(sPos),
                      MPFROM2SHORT(0, I_LASTCOLOR));
    iColorPos = sPos;
    lExampleColor = alColorTable[sPos];
    WinSendDlgItemMsg(hwndDlg, IDC_MEMPIG, BM_SETCHECK,
                      MPFROMSHORT(static_cast<USHORT>(SETTINGS.fMemPig)), nullptr);
    ShowEstimate(hwndDlg);
    PlaceCornerIcon(hwndDlg);
    return TRUE;
}

void OptionsCommand(HWND hwndDlg, MPARAM mp1) {
    switch (SHORT1FROMMP(mp1)) {
        case DID_CANCEL:
            WinDismissDlg(hwndDlg, FALSE);
            return;
        case DID_OK:
            if (!StoreNumbers(hwndDlg)) {
                return;
            }
            ApplyBackgroundColor();
            ApplyMemPig(hwndDlg);
            WinDismissDlg(hwndDlg, TRUE);
            return;
        default:
            return;
    }
}

MRESULT OPTIONSDLGPROC(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
        case WM_INITDLG:
            if (!InitOptionsDialog(hwnd)) {
                WinDismissDlg(hwnd, FALSE);
            }
            return MRFROMLONG(FALSE);
        case WM_COMMAND:
            OptionsCommand(hwnd, mp1);
            return nullptr;
        case WM_HSCROLL:
            return ColorScroll(hwnd, mp1, mp2);
        case WM_CONTROL:
            // The Memory Pig box is a plain check box: the dialog keeps its
            // state, flipping it on every notification.
            if (SHORT1FROMMP(mp1) == IDC_MEMPIG) {
                const USHORT usState = SHORT1FROMMR(
                    WinSendDlgItemMsg(hwnd, IDC_MEMPIG, BM_QUERYCHECK, nullptr, nullptr));
                WinSendDlgItemMsg(hwnd, IDC_MEMPIG, BM_SETCHECK, MPFROMSHORT(usState ^ 1), nullptr);
            }
            return nullptr;
        default:
            return WinDefDlgProc(hwnd, msg, mp1, mp2);
    }
}

MRESULT EDITSUBWNDPROC(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_SETFOCUS && SHORT1FROMMP(mp2)) {
        const MRESULT mr = pfnOldEditProc(hwnd, msg, mp1, mp2);
        WinSendMsg(hwnd, EM_SETSEL,
                   MPFROM2SHORT(0, static_cast<USHORT>(WinQueryWindowTextLength(hwnd))), nullptr);
        return mr;
    }
    return pfnOldEditProc(hwnd, msg, mp1, mp2);
}

MRESULT STATICSUBWNDPROC(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_PAINT) {
        HPS hps = WinBeginPaint(hwnd, 0, nullptr);
        RECTL r;
        WinQueryWindowRect(hwnd, &r);
        WinFillRect(hps, &r, lExampleColor);
        WinEndPaint(hps);
        return nullptr;
    }
    return pfnOldStaticProc(hwnd, msg, mp1, mp2);
}
