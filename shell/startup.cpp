// Start-up, message loop and shutdown on the main thread.
//
// Our choices where the design leaves them open:
// - A pause saved in the profile is not honoured at start: start-up releases
//   the paint thread and leaves Pause unchecked, so the saved flag is reset
//   to 0 with it, and the AutoRestart tick and the end of a frame drag agree.
// - The page viewport is set for the client's size during start-up in both
//   modes, since the window system reports no size change at the first
//   display of a window that was sized while hidden.
// - The exit status is 0 after a normal end and 1 after a failed start, as
//   the shell expects of a program; the platform's own results are not
//   passed on as the status. Finding another copy running (701) is no
//   failure: nothing went wrong, so that start ends with 0 too.
// - The window system offers the other processes' frames among the
//   desktop's children, so the single-instance check and the shell-window
//   search are the plain enumeration. The user's start-up lock is held from
//   the check for another copy until our own frame exists (and so can be
//   found), so two copies started at the same moment never both run; every
//   way out of those steps releases it before anything is shown. A start
//   that cannot have the lock (another start holds it past its limit, or
//   the runtime folder is unfit) ends with status 1 and the platform's one
//   line, never running unchecked.
// - A second start first asks the running copy to come to the front
//   (WinSetActiveWindow on its frame, which the platform passes to that
//   process's host window); message 701 is shown only when it could not,
//   and said on standard error either way.
#include "shell/startup.h"

#include <cstring>

#include "core/bodies.h"
#include "core/pattern.h"
#include "core/settings.h"
#include "render/surfaces.h"
#include "resources/resources.h"
#include "shell/app.h"
#include "shell/background.h"
#include "shell/commands.h"
#include "shell/hostmode.h"
#include "shell/mainwnd.h"
#include "shell/paintthread.h"
#include "shell/settingsio.h"
#include "shell/stats.h"

HAB hab = 0;
HMQ hmq = 0;
PSZ pszTitle = nullptr;
HWND hwndFrame = 0;
HWND hwndClient = 0;
SHORT cyEm = 0;
SHORT cxAveChar = 0;
USHORT usDosVersion = 0;
HWND hwndShellMain = 0;
HWND hwndShellTasks = 0;
SWCNTRL swctl{};
HSWITCH hswitch = 0;
PFNWP pfnOldFrameProc = nullptr;
TID tidPaint = 0;
USHORT fInitialized = 0;
USHORT fOtherCopy = 0;

namespace {

constexpr ULONG FCF_ZELK = 0x0000C43F; // the standard set without the task list entry

ULONG QueryPlatformTime(void) {
    ULONG ulSeconds = 0;
    DosGetCalendarTime(&ulSeconds);
    return ulSeconds;
}

// Fails with message n: show it and give up; nothing made so far is undone.
BOOL Fail(USHORT idString) {
    ErrorBox(idString);
    return FALSE;
}

} // namespace

BOOL InitApp(int argc, char* argv[]) {
    hab = WinInitialize(0);
    if (!hab) {
        return Fail(704);
    }
    hmq = WinCreateMsgQueue(hab, 0);
    if (!hmq) {
        return Fail(703);
    }

    CHAR szTitle[80];
    const LONG cchTitle = WinLoadString(hab, 0, 713, sizeof szTitle, szTitle);
    if (cchTitle == 0) {
        return Fail(704);
    }
    SEL sel = 0;
    if (DosAllocSeg(static_cast<USHORT>(cchTitle + 1), &sel, 0) != 0) {
        return Fail(703);
    }
    pszTitle = static_cast<PSZ>(MAKEP(sel, 0));
    WinLoadString(hab, 0, 713, cchTitle + 1, pszTitle);

    QueryHostMode();
    // A screen saver's copies run side by side, one a monitor: a module
    // neither looks for another copy nor waits for one.
    const BOOL fSingle = usHostMode != HOSTMODE_MODULE;
    if (fSingle) {
        // Without the lock another copy may be starting unseen: the
        // platform has said why in one line, and this start ends.
        if (!WinRequestStartupLock(hab)) {
            return FALSE;
        }
        if (const HWND hwndOther = FindTopWindow(pszTitle)) {
            WinReleaseStartupLock(hab);
            fOtherCopy = 1;
            // Brought to the front, the running copy is the answer the
            // user wanted: the message is then only said, not shown.
            if (WinSetActiveWindow(HWND_DESKTOP, hwndOther)) {
                ErrorLine(701);
                return FALSE;
            }
            return Fail(701);
        }
    }
    if (!WinRegisterClass(hab, pszTitle, MAINWNDPROC, 0, 0)) {
        if (fSingle) {
            WinReleaseStartupLock(hab);
        }
        return Fail(703);
    }
    ULONG flCreate = FCF_ZELK;
    hwndFrame = WinCreateStdWindow(HWND_DESKTOP, 0, &flCreate, pszTitle, pszTitle, 0, 0,
                                   ID_RESOURCES, &hwndClient);
    if (fSingle) {
        WinReleaseStartupLock(hab); // the frame can be found from here on
    }
    if (!hwndFrame || !hwndClient) {
        return Fail(703);
    }
    WinSetWindowText(hwndFrame, pszTitle);

    HPS hps = WinGetPS(hwndClient);
    if (!hps) {
        return Fail(703);
    }
    FONTMETRICS fm;
    GpiQueryFontMetrics(hps, sizeof fm, &fm);
    WinReleasePS(hps);
    cyEm = static_cast<SHORT>(fm.lEmHeight);
    cxAveChar = static_cast<SHORT>(fm.lAveCharWidth);

    DosGetVersion(&usDosVersion);
    const bool fNewShell = (usDosVersion & 0xFF) > 10;
    hwndShellMain = FindTopWindow(fNewShell ? "Desktop Manager" : "Start Programs");
    if (!hwndShellMain && !ErrorBox(714)) {
        return FALSE;
    }
    hwndShellTasks = FindTopWindow(fNewShell ? "Task List" : "Task Manager");
    if (!hwndShellTasks && !ErrorBox(714)) {
        return FALSE;
    }
    CalcBackgroundPos(hwndFrame);

    PID pid = 0;
    WinQueryWindowProcess(hwndFrame, &pid, nullptr);
    swctl.hwnd = hwndFrame;
    swctl.hwndIcon = 0;
    swctl.hprog = 0;
    swctl.idProcess = static_cast<USHORT>(pid);
    swctl.idSession = 0;
    swctl.uchVisibility = SWL_VISIBLE;
    swctl.fbJump = SWL_JUMPABLE;
    CopyString(pszTitle, swctl.szSwtitle);
    hswitch = WinAddSwitchEntry(&swctl);
    if (!hswitch && !ErrorBox(706)) {
        return FALSE;
    }

    InitShapeTable();
    LoadSettings();
    if (argc > 1) {
        ParseCommandLine(argc, argv);
    }
    EnterHostBackground();
    SETTINGS.fPaused = 0;
    ShapesFromMask();
    InitColorTable();
    InitMenuChecks();
    ApplySpeed();
    ApplySize();
    pfnCalendarTime = QueryPlatformTime;
    NewPattern();

    pfnOldFrameProc = WinSubclassWindow(hwndFrame, FRAMESUBWNDPROC);
    if (!pfnOldFrameProc) {
        return Fail(704);
    }
    if (!CreateClientPS(hab, hwndClient)) {
        return Fail(703);
    }
    SWP swp;
    WinQueryWindowPos(hwndClient, &swp);
    if (!ResetViewport(swp.cx, swp.cy)) {
        ErrorBox(709);
    }

    SEL selStack = 0;
    if (DosAllocSeg(4096, &selStack, 0) != 0) {
        return Fail(703);
    }
    PBYTE pbStack = static_cast<PBYTE>(MAKEP(selStack, 0)) + 4096;
    if (DosCreateThread(PaintThread, &tidPaint, pbStack) != 0) {
        return Fail(715);
    }
    DosSetThreadName(tidPaint, "paint");
    if (SETTINGS.fAutoRestart) {
        WinStartTimer(hab, hwndClient, ID_RESTARTTIMER, 1000);
    }
    return TRUE;
}

int RunZelk(int argc, char* argv[]) {
    if (!CheckStatsSetting() || !RegisterResources()) {
        return 1;
    }
    DosSemSet(&semPause);
    fInitialized = static_cast<USHORT>(InitApp(argc, argv));
    if (!fInitialized) {
        return fOtherCopy ? 0 : 1;
    }
    if (!WinShowWindow(hwndFrame, TRUE)) {
        ErrorBox(704);
        return 1;
    }
    fFrameShown = 1;
    WinInvalidateRect(hwndFrame, nullptr, FALSE);
    WinUpdateWindow(hwndFrame);
    StartStats();
    DosSemClear(&semPause);

    QMSG qmsg;
    while (WinGetMsg(hab, &qmsg, 0, 0, 0)) {
        WinDispatchMsg(hab, &qmsg);
    }

    DosSemRequest(&semDraw, SEM_INDEFINITE_WAIT);
    DosSuspendThread(tidPaint);
    DosSemClear(&semDraw);
    StopStats();
    if (SETTINGS.fMemPig) {
        DestroyMemPig();
    }
    if (hwndPopupMenu) {
        ChangeDesktopColor(hwndFrame, FALSE);
        WinDestroyWindow(hwndPopupMenu);
        hwndPopupMenu = 0;
    }
    if (!SETTINGS.fBackground) {
        WinRemoveSwitchEntry(hswitch);
    }
    WinDestroyWindow(hwndFrame);
    WinDestroyMsgQueue(hmq);
    WinTerminate(hab);
    return 0;
}
