// The Active Shapes dialog and its previews.
//
// The dialog edits aShapes live; SETTINGS.fsActiveShapes keeps the choice
// the dialog opened with, so that Cancel can put it back.
#include "dialogs/shapes.h"

#include "core/settings.h"
#include "dialogs/dialogs.h"
#include "resources/commands.h"
#include "resources/stringbox.h"

HBITMAP hbmFocus = 0;
PFNWP pfnOldShapeProc = nullptr;

namespace {

// The previews in the order they are subclassed.
const USHORT aidPreviews[] = {ID_RECTANGLE, ID_STAR, ID_ELLIPSE, ID_OCTAGON, ID_HEXAGON};

BOOL AnyShapeActive(void) {
    for (const SHAPEENTRY& shape : aShapes) {
        if (shape.fActive) {
            return TRUE;
        }
    }
    return FALSE;
}

// The bitmap goes with the dialog; a preview that loses the focus while the
// dialog is being dismissed then finds none and draws nothing.
void FreeFocusBitmap(void) {
    if (hbmFocus) {
        GpiDeleteBitmap(hbmFocus);
        hbmFocus = 0;
    }
}

void ShapeCommand(HWND hwndDlg, USHORT idCommand) {
    if (idCommand == DID_OK) {
        if (!AnyShapeActive()) {
            WinMessageBox(HWND_DESKTOP, hwndDlg, "At least one shape must be selected", "Zelk!", 23,
                          MB_OK | MB_ICONEXCLAMATION);
            return;
        }
        SETTINGS.fRestartWithNewShapes = static_cast<SHORT>(SHORT1FROMMR(
            WinSendDlgItemMsg(hwndDlg, IDC_RESTARTNEWSHAPES, BM_QUERYCHECK, nullptr, nullptr)));
        if (SETTINGS.fRestartWithNewShapes) {
            WinPostMsg(dlgenv.hwndClient, WM_COMMAND, MPFROMSHORT(IDM_NEWPATTERN), nullptr);
        }
        FreeFocusBitmap();
        WinDismissDlg(hwndDlg, TRUE);
        return;
    }
    // Cancel: each shape gets back the value of its own bit, which counts
    // as active.
    for (int i = 0; i < C_SHAPES; ++i) {
        aShapes[i].fActive = static_cast<USHORT>(SETTINGS.fsActiveShapes & (1u << i));
    }
    FreeFocusBitmap();
    WinDismissDlg(hwndDlg, FALSE);
}

SHAPEENTRY* ShapeOf(HWND hwndPreview) {
    const USHORT id = WinQueryWindowUShort(hwndPreview, QWS_ID);
    return id >= ID_ELLIPSE && id < ID_ELLIPSE + C_SHAPES ? &aShapes[id - ID_ELLIPSE] : nullptr;
}

void PaintPreview(HWND hwnd) {
    // The whole preview is drawn, whatever was invalid.
    WinEndPaint(WinBeginPaint(hwnd, 0, nullptr));
    HPS hps = WinGetPS(hwnd);
    RECTL r;
    WinQueryWindowRect(hwnd, &r);
    WinDrawBorder(hps, &r, 1, 1, CLR_BLACK, CLR_WHITE, DB_STANDARD | DB_INTERIOR);
    WinInflateRect(dlgenv.hab, &r, -1, -1);
    DrawShapePreview(hps, &r, WinQueryWindowUShort(hwnd, QWS_ID));
    const SHAPEENTRY* pShape = ShapeOf(hwnd);
    if (pShape && pShape->fActive) {
        WinInvertRect(hps, &r);
    }
    if (WinQueryFocus(HWND_DESKTOP) == hwnd) {
        DrawFocusArrow(hwnd, TRUE);
    }
    WinReleasePS(hps);
}

void TogglePreview(HWND hwnd) {
    if (SHAPEENTRY* pShape = ShapeOf(hwnd)) {
        pShape->fActive = pShape->fActive ? 0 : 1;
    }
    WinInvalidateRect(hwnd, nullptr, FALSE);
    WinUpdateWindow(hwnd);
    WinSetFocus(HWND_DESKTOP, hwnd);
}

} // namespace

BOOL InitShapeDlg(HWND hwndDlg) {
    CenterDialog(hwndDlg, WinQueryWindow(hwndDlg, QW_OWNER, FALSE));
    for (USHORT id : aidPreviews) {
        // A preview that cannot be subclassed stays a plain frame.
        if (PFNWP pfn = WinSubclassWindow(WinWindowFromID(hwndDlg, id), SHAPERECTPROC)) {
            pfnOldShapeProc = pfn;
        }
    }
    MaskFromShapes();
    WinSendDlgItemMsg(hwndDlg, IDC_RESTARTNEWSHAPES, BM_SETCHECK,
                      MPFROMSHORT(static_cast<USHORT>(SETTINGS.fRestartWithNewShapes)), nullptr);
    PlaceCornerIcon(hwndDlg);
    hbmFocus = CreateFocusBitmap();
    return hbmFocus ? TRUE : FALSE;
}

MRESULT SHAPEDLGPROC(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
        case WM_INITDLG:
            if (!InitShapeDlg(hwnd)) {
                StringBox(dlgenv.hab, dlgenv.pszTitle, 703);
                WinDismissDlg(hwnd, FALSE);
            }
            return MRFROMLONG(FALSE);
        case WM_COMMAND:
            ShapeCommand(hwnd, SHORT1FROMMP(mp1));
            return nullptr;
        case WM_DESTROY:
            // A dialog ended from outside (the program quitting while it is
            // up) had no Ok or Cancel to free the arrow.
            FreeFocusBitmap();
            return WinDefDlgProc(hwnd, msg, mp1, mp2);
        default:
            return WinDefDlgProc(hwnd, msg, mp1, mp2);
    }
}

MRESULT SHAPERECTPROC(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
        case WM_QUERYDLGCODE:
            return MRFROMLONG(DLGC_PUSHBUTTON);
        case WM_HITTEST:
            return MRFROMLONG(static_cast<ULONG>(HT_NORMAL));
        case WM_SETFOCUS:
            DrawFocusArrow(hwnd, SHORT1FROMMP(mp2));
            return pfnOldShapeProc(hwnd, msg, mp1, mp2);
        case WM_PAINT:
            PaintPreview(hwnd);
            return nullptr;
        case WM_BUTTON1DOWN:
        case WM_BUTTON1DBLCLK:
        case WM_BUTTON2DOWN:
        case WM_BUTTON2DBLCLK:
            TogglePreview(hwnd);
            return nullptr;
        case WM_CHAR: {
            const USHORT fs = SHORT1FROMMP(mp1);
            const USHORT vk = (fs & KC_VIRTUALKEY) ? SHORT2FROMMP(mp2) : 0;
            if (vk == VK_SPACE && !(fs & KC_KEYUP)) {
                WinSendMsg(hwnd, WM_BUTTON1DOWN, nullptr, nullptr);
                return MRFROMLONG(TRUE);
            }
            // Keypad Enter and Escape are Ok and Cancel, posted on the press
            // only: the release too would post a second Ok, and with no shape
            // chosen a second message for one key.
            if (vk == VK_ENTER || vk == VK_ESC) {
                if (!(fs & KC_KEYUP)) {
                    WinPostMsg(WinQueryWindow(hwnd, QW_PARENT, FALSE), WM_COMMAND,
                               MPFROMSHORT(vk == VK_ENTER ? DID_OK : DID_CANCEL), nullptr);
                }
                return MRFROMLONG(TRUE);
            }
            return pfnOldShapeProc(hwnd, msg, mp1, mp2);
        }
        default:
            return pfnOldShapeProc(hwnd, msg, mp1, mp2);
    }
}
