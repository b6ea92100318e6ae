// The static control (WC_STATIC): texts (laid out by WinDrawText, several
// lines with DT_WORDBREAK), icons, filled rectangles and frames. Statics
// are transparent to the pointer unless a subclass answers WM_HITTEST
// otherwise, and answer DLGC_STATIC, so the dialog keyboard passes them by.
#include <cstdlib>

#include "platform/win/controls/control.h"
#include "platform/win/frame.h"
#include "platform/win/text.h"

namespace pm::win {

MRESULT StaticProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
        case WM_HITTEST:
            // Static controls let the pointer through to what is beneath.
            return MRFROMLONG(static_cast<ULONG>(HT_TRANSPARENT));
        case WM_QUERYDLGCODE:
            return MRFROMLONG(DLGC_STATIC);
        case WM_SETWINDOWPARAMS:
            WinInvalidateRect(hwnd, nullptr, FALSE);
            return nullptr;
        case WM_PAINT: {
            HPS hps = WinBeginPaint(hwnd, 0, nullptr);
            RECTL r;
            WinQueryWindowRect(hwnd, &r);
            const ULONG style = WinQueryWindowULong(hwnd, QWL_STYLE);
            char text[256];
            WinQueryWindowText(hwnd, sizeof text, text);
            switch (style & SS_TYPEMASK) {
                case SS_TEXT: {
                    WinFillRect(hps, &r, SYSCLR_DIALOGBACKGROUND);
                    const ULONG fl = style & (DT_CENTER | DT_RIGHT | DT_VCENTER | DT_BOTTOM |
                                              DT_MNEMONIC | DT_WORDBREAK);
                    if (fl & DT_WORDBREAK) {
                        DrawTextLines(hps, text, r, SYSCLR_WINDOWTEXT, fl);
                    } else {
                        WinDrawText(hps, -1, text, &r, SYSCLR_WINDOWTEXT, 0, fl);
                    }
                    break;
                }
                case SS_ICON:
                    WinFillRect(hps, &r, SYSCLR_DIALOGBACKGROUND);
                    if (text[0] == '#') {
                        DrawIcon(hps, static_cast<ULONG>(std::atol(text + 1)), POINTL{0, 0});
                    }
                    break;
                case SS_FGNDRECT:
                    WinFillRect(hps, &r, SYSCLR_WINDOWTEXT);
                    break;
                case SS_BKGNDRECT:
                    WinFillRect(hps, &r, SYSCLR_DIALOGBACKGROUND);
                    break;
                case SS_HALFTONERECT:
                    WinFillRect(hps, &r, SYSCLR_BUTTONDARK);
                    break;
                // A parent never paints beneath its children here, so the
                // inside of a frame shows the dialog background.
                case SS_FGNDFRAME:
                    WinDrawBorder(hps, &r, 1, 1, SYSCLR_WINDOWTEXT, SYSCLR_DIALOGBACKGROUND,
                                  DB_STANDARD | DB_INTERIOR);
                    break;
                case SS_BKGNDFRAME:
                case SS_HALFTONEFRAME:
                    WinDrawBorder(hps, &r, 1, 1, SYSCLR_BUTTONDARK, SYSCLR_DIALOGBACKGROUND,
                                  DB_STANDARD | DB_INTERIOR);
                    break;
                default:
                    break;
            }
            WinEndPaint(hps);
            return nullptr;
        }
        default:
            return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

} // namespace pm::win
