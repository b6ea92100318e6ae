// Every command, whatever its source (menu bar, accelerator, pop-up menu,
// double click, AutoRestart timer, a dialog's posted command, the paint
// thread after an escape), comes through DoCommand.
#include "shell/commands.h"

#include "core/bodies.h"
#include "core/pattern.h"
#include "core/settings.h"
#include "dialogs/dialogs.h"
#include "render/surfaces.h"
#include "shell/app.h"
#include "shell/background.h"
#include "shell/hostmode.h"
#include "shell/paintthread.h"
#include "shell/rundialog.h"
#include "shell/settingsio.h"

namespace {

// Any nonzero value gives 0, so the result is always 0 or 1, whatever nonzero value stood for "on"
// before.
SHORT Toggled(SHORT f) {
    return f ? 0 : 1;
}

// Flips an on/off setting and its menu item's check mark.
void ToggleChecked(HWND hwnd, USHORT id, Shared<SHORT>& f) {
    f = Toggled(f);
    SetMenuCheck(hwnd, id, MIA_CHECKED, f);
}

// Makes item id the checked one of its group (speed or size), stored in
// setting.
void CheckOneOf(HWND hwnd, USHORT id, Shared<SHORT>& setting) {
    // The old mark goes first because the setting is the only record here of which item carries
    // it; once the new id is stored, the old one is lost. Choosing the item already in force
    // clears its mark and sets it again.
    SetMenuCheck(hwnd, static_cast<USHORT>(setting), MIA_CHECKED, FALSE);
    setting = static_cast<SHORT>(id);
    SetMenuCheck(hwnd, id, MIA_CHECKED, TRUE);
}

} // namespace

// hwnd is the client: the menu bar is found as the FID_MENU child of its parent, the frame. The
// TRUE beside the id makes the menu look in its submenus too.
void SetMenuCheck(HWND hwnd, USHORT id, USHORT usAttr, BOOL fSet) {
    HWND hwndMenu = WinWindowFromID(WinQueryWindow(hwnd, QW_PARENT, FALSE), FID_MENU);
    const USHORT usCurrent = SHORT1FROMMR(
        WinSendMsg(hwndMenu, MM_QUERYITEMATTR, MPFROM2SHORT(id, TRUE), MPFROMSHORT(usAttr)));
    // Both sides are reduced to 0 or 1, since the query answers with attribute bits while fSet may
    // be any nonzero value. When they agree, nothing is sent to the menu.
    if (!!usCurrent != !!fSet) {
        WinSendMsg(hwndMenu, MM_SETITEMATTR, MPFROM2SHORT(id, TRUE),
                   MPFROM2SHORT(usAttr, fSet ? usAttr : 0));
    }
}

void InitMenuChecks(void) {
    SetMenuCheck(hwndClient, IDM_AUTORESTART, MIA_CHECKED, SETTINGS.fAutoRestart);
    SetMenuCheck(hwndClient, IDM_PLAID, MIA_CHECKED, SETTINGS.fPlaid);
    SetMenuCheck(hwndClient, IDM_FRICTION, MIA_CHECKED, SETTINGS.fFriction);
    SetMenuCheck(hwndClient, IDM_VARIABLECOLOR, MIA_CHECKED, SETTINGS.fVariableColor);
    // For speed and size only the current item is marked and no other is cleared, so this relies
    // on the rest of each group being unmarked beforehand.
    SetMenuCheck(hwndClient, static_cast<USHORT>(SETTINGS.idSpeed), MIA_CHECKED, TRUE);
    SetMenuCheck(hwndClient, static_cast<USHORT>(SETTINGS.idSize), MIA_CHECKED, TRUE);
    SetMenuCheck(hwndClient, IDM_UNLIMITEDFRAMES, MIA_CHECKED, fUnlimitedFrames);
}

// Counts the one-second ticks and compares the count from before the current tick. With
// usRestartTime 5, the ticks that find 0 to 4 return; the one that finds 5 sets the count back to
// 0 and asks for a new pattern.
void AutoRestartTick(HWND hwnd, USHORT idTimer) {
    // Ticks during a pause or a dialog are dropped without touching the count, so the interval
    // goes on afterwards from where it stood.
    if (!SETTINGS.fAutoRestart || idTimer != ID_RESTARTTIMER || fInDialog || SETTINGS.fPaused) {
        return;
    }
    const SHORT n = cRestartSeconds;
    cRestartSeconds = static_cast<SHORT>(n + 1);
    if (SETTINGS.usRestartTime > n) {
        return;
    }
    cRestartSeconds = 0;
    DoCommand(hwnd, IDM_NEWPATTERN);
}

// TRUE means the id is known, not that something changed. On FALSE, MAINWNDPROC hands the message
// to the default procedure.
BOOL DoCommand(HWND hwnd, USHORT idCommand) {
    switch (idCommand) {
        case IDM_CLEARWINDOW:
            ClearWindow();
            return TRUE;
        case IDM_NEWPATTERN:
            // The paint thread holds semDraw for a whole frame, so this waits for the frame to end
            // before the bodies are rewritten. The paint thread also comes here itself after an
            // escape, by which time it has released the lock.
            DosSemRequest(&semDraw, SEM_INDEFINITE_WAIT);
            NewPattern();
            DosSemClear(&semDraw);
            ClearWindow();
            return TRUE;
        case IDM_ABOUT:
            RunDialog(IDD_ABOUT, hwndFrame);
            return TRUE;
        case IDM_PAUSE:
            SETTINGS.fPaused = Toggled(SETTINGS.fPaused);
            // The pop-up menu has its own Pause item, marked separately from the menu bar's; its
            // window exists only in Background Mode.
            if (SETTINGS.fBackground) {
                WinSendMsg(hwndPopupMenu, MM_SETITEMATTR, MPFROM2SHORT(IDM_PAUSE, TRUE),
                           MPFROM2SHORT(MIA_CHECKED, SETTINGS.fPaused ? MIA_CHECKED : 0));
            }
            SetMenuCheck(hwnd, IDM_PAUSE, MIA_CHECKED, SETTINGS.fPaused);
            // A set semPause closes the gate: the paint thread finishes the frame it is in and
            // stops before the next one.
            if (SETTINGS.fPaused) {
                DosSemSet(&semPause);
            } else {
                DosSemClear(&semPause);
            }
            return TRUE;
        case IDM_BACKGROUND:
            if (BackgroundOnly()) {
                return TRUE; // the host's mode: there is no window to go back to
            }
            // SetBackgroundMode expects the setting to be toggled already. Painting stays
            // suspended until the switch and the check mark are done, and a failure also runs on
            // to ResumePainting, without which the picture would stand still.
            SETTINGS.fBackground = Toggled(SETTINGS.fBackground);
            SuspendPainting();
            if (!SetBackgroundMode(hwnd, SETTINGS.fBackground)) {
                ErrorBox(711);
            }
            // After a failure the switch has put SETTINGS.fBackground to the
            // mode in force; the mark follows it in both cases.
            SetMenuCheck(hwnd, IDM_BACKGROUND, MIA_CHECKED, SETTINGS.fBackground);
            ResumePainting();
            return TRUE;
        case IDM_PLAID:
            SETTINGS.fPlaid = Toggled(SETTINGS.fPlaid);
            if (!SETTINGS.fPlaid) {
                // Only switching off has to touch the presentation spaces, to put back the plain
                // pattern. It is done under semDraw so that the pattern does not change in the
                // middle of a frame.
                DosSemRequest(&semDraw, SEM_INDEFINITE_WAIT);
                GpiSetPattern(hpsClient, PATSYM_NOSHADE);
                if (SETTINGS.fMemPig) {
                    GpiSetPattern(hpsMem, PATSYM_NOSHADE);
                }
                DosSemClear(&semDraw);
            }
            SetMenuCheck(hwnd, IDM_PLAID, MIA_CHECKED, SETTINGS.fPlaid);
            return TRUE;
        case IDM_AUTORESTART:
            SETTINGS.fAutoRestart = Toggled(SETTINGS.fAutoRestart);
            // The count starts from zero on either change, so switching on gives a full interval
            // before the first new pattern.
            cRestartSeconds = 0;
            if (SETTINGS.fAutoRestart) {
                // The timer belongs to the client, so its ticks reach AutoRestartTick through
                // MAINWNDPROC. Switching off does not stop it here; AutoRestartTick ignores the
                // ticks while the setting is 0.
                WinStartTimer(hab, hwndClient, ID_RESTARTTIMER, 1000);
            }
            SetMenuCheck(hwnd, IDM_AUTORESTART, MIA_CHECKED, SETTINGS.fAutoRestart);
            return TRUE;
        case IDM_FRICTION:
            ToggleChecked(hwnd, IDM_FRICTION, SETTINGS.fFriction);
            return TRUE;
        case IDM_VARIABLECOLOR:
            ToggleChecked(hwnd, IDM_VARIABLECOLOR, SETTINGS.fVariableColor);
            cColorFrames = 0;
            return TRUE;
        case IDM_OPTIONS:
            RunDialog(IDD_OPTIONS, hwndFrame);
            return TRUE;
        case IDM_SLOW:
        case IDM_MEDIUM:
        case IDM_FAST:
        case IDM_TURBO:
            // CheckOneOf stores the new id first; ApplySpeed takes no argument, so it is not told
            // the choice directly. The size commands below keep the same order.
            CheckOneOf(hwnd, idCommand, SETTINGS.idSpeed);
            ApplySpeed();
            return TRUE;
        case IDM_UNLIMITEDFRAMES:
            // Independent of the speed: the speed sets the time step, this
            // only whether frames wait for the display.
            fUnlimitedFrames = Toggled(static_cast<SHORT>(fUnlimitedFrames));
            SetMenuCheck(hwnd, IDM_UNLIMITEDFRAMES, MIA_CHECKED, fUnlimitedFrames);
            return TRUE;
        case IDM_SMALL:
        case IDM_REGULAR:
        case IDM_LARGE:
        case IDM_HUNKIN:
            CheckOneOf(hwnd, idCommand, SETTINGS.idSize);
            ApplySize();
            return TRUE;
        case IDM_SHAPES:
            RunDialog(IDD_SHAPES, hwndFrame);
            return TRUE;
        case IDM_QUIT:
            // Posted rather than sent, so this command returns before the close is handled;
            // MAINWNDPROC then turns WM_CLOSE into WM_QUIT.
            WinPostMsg(hwnd, WM_CLOSE, nullptr, nullptr);
            return TRUE;
        case IDM_SAVE:
            SaveSettings();
            return TRUE;
        case IDM_HELP:
            RunDialog(IDD_HELP, hwndFrame);
            return TRUE;
        default:
            return FALSE;
    }
}
