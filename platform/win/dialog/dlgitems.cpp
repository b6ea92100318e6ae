// The dialog's item helpers and dialog units.
#include <algorithm>
#include <cctype>
#include <string>

#include "platform/win/dialog/dialog.h"

namespace pm::win {

namespace {

// Reads the metrics afresh on each call through a desktop presentation space, released before
// returning; the unit conversions and WinMapDlgPoints all scale by this result.
FONTMETRICS SystemFont() {
    FONTMETRICS fm{};
    HPS hps = WinGetPS(HWND_DESKTOP);
    GpiQueryFontMetrics(hps, sizeof fm, &fm);
    WinReleasePS(hps);
    return fm;
}

std::string ItemText(HWND hwnd) {
    // The extra byte leaves room for the terminating null; the resize then trims the string to the
    // length actually copied.
    std::string text(static_cast<std::size_t>(WinQueryWindowTextLength(hwnd)) + 1, '\0');
    text.resize(static_cast<std::size_t>(
        WinQueryWindowText(hwnd, static_cast<LONG>(text.size()), text.data())));
    return text;
}

} // namespace

LONG DlgUnitsToPelsX(LONG x) {
    // Multiplying before dividing keeps the fraction until the end: at an average width of 6, 10
    // units give 60 / 4 = 15 pels.
    return x * SystemFont().lAveCharWidth / 4;
}

LONG DlgUnitsToPelsY(LONG y) {
    return y * SystemFont().lMaxBaselineExt / 8;
}

} // namespace pm::win

using namespace pm;
using namespace pm::win;

MRESULT WinSendDlgItemMsg(HWND hwndDlg, ULONG idItem, ULONG msg, MPARAM mp1, MPARAM mp2) {
    const HWND item = WinWindowFromID(hwndDlg, idItem);
    return item ? WinSendMsg(item, msg, mp1, mp2) : nullptr;
}

BOOL WinSetDlgItemText(HWND hwndDlg, ULONG idItem, PCSZ pszText) {
    const HWND item = WinWindowFromID(hwndDlg, idItem);
    return item ? WinSetWindowText(item, pszText) : FALSE;
}

LONG WinQueryDlgItemText(HWND hwndDlg, ULONG idItem, LONG cchBufferMax, PSZ pchBuffer) {
    const HWND item = WinWindowFromID(hwndDlg, idItem);
    return item ? WinQueryWindowText(item, cchBufferMax, pchBuffer) : 0;
}

BOOL WinSetDlgItemShort(HWND hwndDlg, ULONG idItem, USHORT usValue, BOOL fSigned) {
    const std::string text =
        fSigned ? std::to_string(static_cast<SHORT>(usValue)) : std::to_string(usValue);
    return WinSetDlgItemText(hwndDlg, idItem, text.c_str());
}

BOOL WinQueryDlgItemShort(HWND hwndDlg, ULONG idItem, PSHORT psResult, BOOL fSigned) {
    const HWND item = WinWindowFromID(hwndDlg, idItem);
    if (!item || !psResult) {
        return FALSE;
    }
    const std::string text = ItemText(item);
    std::size_t i = 0;
    std::size_t end = text.size();
    while (i < end && text[i] == ' ') {
        ++i;
    }
    while (end > i && text[end - 1] == ' ') {
        --end;
    }
    bool negative = false;
    if (fSigned && i < end && text[i] == '-') {
        negative = true;
        ++i;
    }
    if (i == end) {
        return FALSE;
    }
    long value = 0;
    for (; i < end; ++i) {
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) {
            return FALSE;
        }
        // The limit is tested after each digit, so value stays small however long the text is. The
        // sign is still unapplied here, so "-32768" passes as 32768 and is judged below.
        value = value * 10 + (text[i] - '0');
        if (value > 65535) {
            return FALSE; // beyond any 16-bit range (and no overflow on long texts)
        }
    }
    if (negative) {
        value = -value;
    }
    // The signed range can only be tested once the sign is applied: 32768 fails here, while -32768
    // is accepted. An unsigned 40000 passes and is stored as the SHORT -25536, the same 16 bits,
    // which the caller reads back as a USHORT.
    if (fSigned ? (value < -32768 || value > 32767) : value > 65535) {
        return FALSE;
    }
    *psResult = static_cast<SHORT>(value);
    return TRUE;
}

BOOL WinMapDlgPoints(HWND hwndDlg, PPOINTL prgwptl, ULONG cwpt, BOOL fCalcWindowCoords) {
    (void)hwndDlg;
    if (!prgwptl) {
        return FALSE;
    }
    FONTMETRICS fm = SystemFont();
    // At least 1, because the mapping back to dialog units divides by these.
    const LONG cx = std::max<LONG>(fm.lAveCharWidth, 1);
    const LONG cy = std::max<LONG>(fm.lMaxBaselineExt, 1);
    for (ULONG k = 0; k < cwpt; ++k) {
        POINTL& p = prgwptl[k];
        if (fCalcWindowCoords) {
            p = POINTL{p.x * cx / 4, p.y * cy / 8};
        } else {
            // Both directions truncate, so a round trip can lose a unit: at width 7, 3 units
            // become 21 / 4 = 5 pels, and 5 * 4 / 7 gives 2 units.
            p = POINTL{p.x * 4 / cx, p.y * 8 / cy};
        }
    }
    return TRUE;
}
