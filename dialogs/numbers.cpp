// The Options dialog's numbers: reading an entry field, writing a LONG as
// text, and the Memory Pig estimate.
#include "core/arith.h"
#include "dialogs/dialogs.h"
#include "dialogs/options.h"
#include "render/surfaces.h"

BOOL QueryDlgNumber(HWND hwndDlg, USHORT id, PSHORT pValue, SHORT sMin, SHORT sMax, PCSZ pszMsg) {
    SHORT v = 0;
    if (WinQueryDlgItemShort(hwndDlg, id, &v, FALSE) && sMin <= v && v <= sMax) {
        *pValue = v;
        return TRUE;
    }
    WinMessageBox(HWND_DESKTOP, hwndDlg, pszMsg, dlgenv.pszTitle, 0, MB_OK | MB_ICONEXCLAMATION);
    // The user types the new value at once: the field has the focus, its
    // whole text selected (also when it had the focus already).
    const HWND hwndField = WinWindowFromID(hwndDlg, id);
    WinSetFocus(HWND_DESKTOP, hwndField);
    WinSendMsg(hwndField, EM_SETSEL,
               MPFROM2SHORT(0, static_cast<USHORT>(WinQueryWindowTextLength(hwndField))), nullptr);
    return FALSE;
}

// The magnitude is taken as unsigned, so that -2^31 is written whole rather
// than negated past the range of a LONG.
PCH LongToText(PCH pch, LONG l) {
    ULONG ul = static_cast<ULONG>(l);
    if (l < 0) {
        *pch++ = '-';
        ul = 0u - ul;
    }
    PCH pchFirst = pch;
    while (ul >= 10) {
        *pch++ = static_cast<CHAR>('0' + ul % 10);
        ul /= 10;
    }
    *pch++ = static_cast<CHAR>('0' + ul);
    for (PCH pchLow = pchFirst, pchHigh = pch - 1; pchLow < pchHigh; ++pchLow, --pchHigh) {
        const CHAR ch = *pchLow;
        *pchLow = *pchHigh;
        *pchHigh = ch;
    }
    return pch;
}

// Signed 32-bit throughout, wrapping as the program's arithmetic does; the
// divisor is 8096, not 8192, as the program has always shown it.
LONG MemPigEstimate(void) {
    LONG e = MulWrap(WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN),
                     WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN));
    LONG lBitCount = 0;
    DevQueryCaps(GpiQueryDevice(hpsClient), CAPS_COLOR_BITCOUNT, 1, &lBitCount);
    e = MulWrap(e, lBitCount);
    return DivTrunc(e, 8096);
}
