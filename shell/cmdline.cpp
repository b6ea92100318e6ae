// The command line: switches "/x" or "-x", letters in either case, taken
// from the last argument to the first so that the earlier one wins.
//
// Our choices:
// - The message for an unknown switch is built in its 80-character buffer;
//   an argument text longer than the 36 characters that fit is cut there.
// - The restart time of /t: is 1 to 5 decimal digits worth 1 to 31999;
//   anything else (a letter, a sign, a value past 16 bits) is message 719
//   and the delay stays, rather than being taken digit by digit with a
//   wrap at 16 bits, which turned "/t:1a" into 59 s and "/t:70000" into
//   4464 s without a word.
// - A screen saver's module is given the window to draw into in the
//   environment; a saver's preview names it on the command line as well
//   ("--window-id 0x2a00007", also with one dash), and a saver may add
//   "-root". Those switches are the saver's, not the user's: in a module
//   they are passed over, the window's value with them, where they would
//   otherwise be an unknown switch in the preview.
// - When Background Mode asked for by /b cannot be entered, the program is
//   brought back to a normal window and SETTINGS.fBackground stays 0
//   (EnterBackgroundAtStart), so a further /b tries again.
#include <string>

#include "core/settings.h"
#include "platform/pm.h"
#include "shell/app.h"
#include "shell/hostmode.h"
#include "shell/settingsio.h"

namespace {

constexpr USHORT CCH_MESSAGE = 80;
constexpr int CCH_MAXDIGITS = 5; // the restart time's digits
constexpr PCSZ PSZ_SWITCHCAPTION = "PM ZELK!";
constexpr PCSZ PSZ_BADSWITCH = "Invalid command line switch - '";
constexpr PCSZ PSZ_BADSWITCHEND = "' - See Help";
constexpr PCSZ PSZ_BADSHAPE = "Invalid Shape - '";

void Redraw(void) {
    WinInvalidateRect(hwndClient, nullptr, FALSE);
}

void Complain(USHORT idString) {
    ErrorBox(idString);
    Redraw();
}

void ShowBuilt(PCSZ pszText) {
    StartupLine(pszText);
    WinMessageBox(HWND_DESKTOP, HWND_DESKTOP, pszText, PSZ_SWITCHCAPTION, 0,
                  MB_OK | MB_ICONEXCLAMATION);
    Redraw();
}

void BadSwitch(PCSZ pszFromLetter) {
    // The argument text is cut to what the buffer holds with the message
    // around it and the terminator.
    constexpr std::size_t cchRoom = CCH_MESSAGE - 1 -
                                    std::char_traits<char>::length(PSZ_BADSWITCH) -
                                    std::char_traits<char>::length(PSZ_BADSWITCHEND);
    CHAR szArgument[cchRoom + 1];
    std::size_t i = 0;
    for (; i < cchRoom && pszFromLetter[i]; ++i) {
        szArgument[i] = pszFromLetter[i];
    }
    szArgument[i] = 0;
    CHAR szText[CCH_MESSAGE];
    CopyString(PSZ_BADSWITCH, szText);
    AppendString(szArgument, szText);
    AppendString(PSZ_BADSWITCHEND, szText);
    ShowBuilt(szText);
}

void BadShape(CHAR ch) {
    CHAR szText[CCH_MESSAGE];
    const CHAR szChar[] = {ch, '\'', 0};
    CopyString(PSZ_BADSHAPE, szText);
    AppendString(szChar, szText);
    ShowBuilt(szText);
}

CHAR Lower(CHAR ch) {
    return ch >= 'A' && ch <= 'Z' ? static_cast<CHAR>(ch - 'A' + 'a') : ch;
}

void Speed(CHAR ch) {
    switch (Lower(ch)) {
        case 's':
            SETTINGS.idSpeed = IDM_SLOW;
            break;
        case 'm':
            SETTINGS.idSpeed = IDM_MEDIUM;
            break;
        case 'f':
            SETTINGS.idSpeed = IDM_FAST;
            break;
        case 't':
            SETTINGS.idSpeed = IDM_TURBO;
            break;
        default:
            Complain(718);
            break;
    }
}

void Size(CHAR ch) {
    switch (Lower(ch)) {
        case 's':
            SETTINGS.idSize = IDM_SMALL;
            break;
        case 'm':
            SETTINGS.idSize = IDM_REGULAR;
            break;
        case 'l':
            SETTINGS.idSize = IDM_LARGE;
            break;
        case 'h':
            SETTINGS.idSize = IDM_HUNKIN;
            break;
        default:
            Complain(717);
            break;
    }
}

void RestartTime(PCSZ pszText) {
    const SHORT n = ParseDecimal(pszText);
    if (n >= 1 && n <= 31999) {
        SETTINGS.usRestartTime = n;
    } else {
        Complain(719);
    }
}

void Shapes(PCSZ pszLetters) {
    const USHORT fsKept = SETTINGS.fsActiveShapes;
    USHORT fs = 0;
    for (PCSZ p = pszLetters; *p; ++p) {
        USHORT idShape = 0;
        switch (Lower(*p)) {
            case 'e':
                idShape = ID_ELLIPSE;
                break;
            case 'r':
                idShape = ID_RECTANGLE;
                break;
            case 's':
                idShape = ID_STAR;
                break;
            case 'h':
                idShape = ID_HEXAGON;
                break;
            case 'o':
                idShape = ID_OCTAGON;
                break;
            default:
                BadShape(*p);
                continue;
        }
        fs = static_cast<USHORT>(fs | (1u << (idShape - ID_ELLIPSE)));
    }
    if (fs == 0) {
        Complain(716);
        fs = fsKept;
    }
    SETTINGS.fsActiveShapes = fs;
}

void Background(void) {
    if (SETTINGS.fBackground) {
        return;
    }
    if (EnterBackgroundAtStart()) {
        SETTINGS.fBackground = 1;
    } else {
        Redraw();
    }
}

void Argument(PCSZ psz) {
    if (psz[0] != '/' && psz[0] != '-') {
        return;
    }
    const CHAR chSwitch = psz[1];
    // The switches with a value need their colon; without it the argument
    // is passed over in silence.
    const bool fValue = chSwitch != 0 && psz[2] == ':';
    switch (Lower(chSwitch)) {
        case 'a':
            SETTINGS.fAutoRestart = 1;
            break;
        case 'b':
            Background();
            break;
        case 'c':
            SETTINGS.fVariableColor = 1;
            break;
        case 'f':
            SETTINGS.fFriction = 1;
            break;
        case 'h':
        case '?':
            Complain(700);
            break;
        case 'm':
            SETTINGS.fMemPig = 1;
            break;
        case 'p':
            SETTINGS.fPlaid = 1;
            break;
        case 's':
            if (fValue) {
                Shapes(psz + 3);
            }
            break;
        case 't':
            if (fValue) {
                RestartTime(psz + 3);
            }
            break;
        case 'v':
            if (fValue) {
                Speed(psz[3]);
            }
            break;
        case 'z':
            if (fValue) {
                Size(psz[3]);
            }
            break;
        default:
            BadSwitch(psz + 1);
            break;
    }
}

} // namespace

SHORT ParseDecimal(PCSZ pszText) {
    // Digits only, and no more than the delay's largest needs: a stray
    // letter or a wrap at 16 bits would set a delay the user never typed.
    LONG lValue = 0;
    int cDigits = 0;
    for (PCSZ p = pszText; *p; ++p, ++cDigits) {
        if (*p < '0' || *p > '9' || cDigits == CCH_MAXDIGITS) {
            return 0;
        }
        lValue = lValue * 10 + (*p - '0');
    }
    return lValue <= 32767 ? static_cast<SHORT>(lValue) : 0;
}

namespace {

bool SameText(PCSZ psz1, PCSZ psz2) {
    return std::char_traits<char>::compare(psz1, psz2, std::char_traits<char>::length(psz2) + 1) ==
           0;
}

bool SaverWindowSwitch(PCSZ psz) {
    return SameText(psz, "-window-id") || SameText(psz, "--window-id");
}

bool SaverRootSwitch(PCSZ psz) {
    return SameText(psz, "-root") || SameText(psz, "--root");
}

} // namespace

void ParseCommandLine(int argc, char* argv[]) {
    const bool fModule = usHostMode == HOSTMODE_MODULE;
    for (int i = argc - 1; i >= 1; --i) {
        if (!argv[i]) {
            continue;
        }
        // The window's value, not being a switch, is passed over anyway.
        if (fModule && (SaverWindowSwitch(argv[i]) || SaverRootSwitch(argv[i]))) {
            continue;
        }
        Argument(argv[i]);
    }
}
