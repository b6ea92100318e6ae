// The About dialog: the program's name and credits, and two program icons
// that slide towards each other until they touch, then apart until the left
// one is back where it started, for as long as the dialog is up.
#include "dialogs/dialogs.h"

SWP aswpAboutIcons[2];
SHORT sAboutStep = 1;
SHORT xAboutStart = 0;

namespace {

// Timer id 0 with period 0: the platform's shortest tick.
constexpr ULONG ID_ABOUTTIMER = 0;

} // namespace

MRESULT ABOUTDLGPROC(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
        case WM_INITDLG:
            CenterDialog(hwnd, WinQueryWindow(hwnd, QW_OWNER, FALSE));
            WinQueryWindowPos(WinWindowFromID(hwnd, IDC_ABOUTICONLEFT), &aswpAboutIcons[0]);
            WinQueryWindowPos(WinWindowFromID(hwnd, IDC_ABOUTICONRIGHT), &aswpAboutIcons[1]);
            aswpAboutIcons[0].hwnd = WinWindowFromID(hwnd, IDC_ABOUTICONLEFT);
            aswpAboutIcons[1].hwnd = WinWindowFromID(hwnd, IDC_ABOUTICONRIGHT);
            aswpAboutIcons[0].fs = SWP_MOVE;
            aswpAboutIcons[1].fs = SWP_MOVE;
            sAboutStep = 1;
            xAboutStart = static_cast<SHORT>(aswpAboutIcons[0].x);
            WinStartTimer(dlgenv.hab, hwnd, ID_ABOUTTIMER, 0);
            return MRFROMLONG(FALSE);
        case WM_TIMER:
            aswpAboutIcons[0].x += sAboutStep;
            aswpAboutIcons[1].x -= sAboutStep;
            if (aswpAboutIcons[0].x + aswpAboutIcons[0].cx >= aswpAboutIcons[1].x ||
                aswpAboutIcons[0].x <= xAboutStart) {
                sAboutStep = static_cast<SHORT>(-sAboutStep);
            }
            WinSetMultWindowPos(dlgenv.hab, aswpAboutIcons, 2);
            return nullptr;
        case WM_COMMAND: // Ok, Enter and Escape alike
            WinDismissDlg(hwnd, TRUE);
            WinStopTimer(dlgenv.hab, hwnd, ID_ABOUTTIMER);
            return nullptr;
        default:
            return WinDefDlgProc(hwnd, msg, mp1, mp2);
    }
}
