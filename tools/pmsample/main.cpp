// pmsample: a small program of the window system's own. It opens a frame
// centred on the screen whose client paints a pattern of coloured bands and
// writes every pointer and key message it receives to standard output, one
// line each:
//   WM_BUTTON1DOWN x=120 y=80 hit=0 flags=0x0000
//   WM_CHAR flags=0x0026 repeat=1 scan=0 char=0x72 vkey=0x0000
//   frame x=256 y=192 cx=512 cy=384
// It ends when its frame is closed.
#include <cstdio>

#include "platform/pm.h"

namespace {

const char* Name(ULONG msg) {
    switch (msg) {
        case WM_MOUSEMOVE:
            return "WM_MOUSEMOVE";
        case WM_BUTTON1DOWN:
            return "WM_BUTTON1DOWN";
        case WM_BUTTON1UP:
            return "WM_BUTTON1UP";
        case WM_BUTTON1DBLCLK:
            return "WM_BUTTON1DBLCLK";
        case WM_BUTTON2DOWN:
            return "WM_BUTTON2DOWN";
        case WM_BUTTON2UP:
            return "WM_BUTTON2UP";
        case WM_BUTTON2DBLCLK:
            return "WM_BUTTON2DBLCLK";
        case WM_BUTTON3DOWN:
            return "WM_BUTTON3DOWN";
        case WM_BUTTON3UP:
            return "WM_BUTTON3UP";
        case WM_BUTTON3DBLCLK:
            return "WM_BUTTON3DBLCLK";
        default:
            return nullptr;
    }
}

MRESULT SampleProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (const char* name = Name(msg)) {
        std::printf("%s x=%d y=%d hit=%d flags=0x%04x\n", name, SHORT1FROMMP_SIGNED(mp1),
                    SHORT2FROMMP_SIGNED(mp1), SHORT1FROMMP_SIGNED(mp2), SHORT2FROMMP(mp2));
        std::fflush(stdout);
        return MRFROMLONG(TRUE);
    }
    switch (msg) {
        case WM_CHAR:
            std::printf("WM_CHAR flags=0x%04x repeat=%u scan=%u char=0x%02x vkey=0x%04x\n",
                        SHORT1FROMMP(mp1), CHAR3FROMMP(mp1), CHAR4FROMMP(mp1), SHORT1FROMMP(mp2),
                        SHORT2FROMMP(mp2));
            std::fflush(stdout);
            // On to the frame, which closes on Alt+F4.
            return WinDefWindowProc(hwnd, msg, mp1, mp2);
        case WM_PAINT: {
            RECTL r;
            HPS hps = WinBeginPaint(hwnd, 0, &r);
            RECTL all;
            WinQueryWindowRect(hwnd, &all);
            // Diagonal bands of the sixteen colours, and a frame.
            const LONG colours[] = {CLR_BLUE, CLR_RED, CLR_PINK, CLR_GREEN, CLR_CYAN, CLR_YELLOW};
            for (LONG x = 0; x < all.xRight; x += 16) {
                RECTL band{x, 0, x + 16, all.yTop};
                WinFillRect(hps, &band, colours[(x / 16) % 6]);
            }
            WinDrawBorder(hps, &all, 2, 2, CLR_BLACK, 0, DB_STANDARD);
            WinEndPaint(hps);
            return nullptr;
        }
        default:
            return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

PFNWP pfnFrameProc = nullptr;

// The frame's moves and sizes, as the window system reports them.
MRESULT FrameWatch(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_WINDOWPOSCHANGED) {
        const SWP* now = static_cast<const SWP*>(mp1);
        if (now->fs & (SWP_MOVE | SWP_SIZE)) {
            std::printf("frame x=%d y=%d cx=%d cy=%d\n", now->x, now->y, now->cx, now->cy);
            std::fflush(stdout);
        }
    }
    return pfnFrameProc(hwnd, msg, mp1, mp2);
}

} // namespace

int main() {
    HAB hab = WinInitialize(0);
    if (!hab) {
        return 1;
    }
    HMQ hmq = WinCreateMsgQueue(hab, 0);
    WinRegisterClass(hab, "pmsample", SampleProc, 0, 0);
    ULONG fcf = FCF_TITLEBAR | FCF_SYSMENU | FCF_SIZEBORDER | FCF_MINBUTTON | FCF_MAXBUTTON;
    HWND hwndClient = 0;
    HWND hwndFrame =
        WinCreateStdWindow(HWND_DESKTOP, 0, &fcf, "pmsample", "Sample", 0, 0, 1, &hwndClient);
    if (!hwndFrame) {
        return 1;
    }
    pfnFrameProc = WinSubclassWindow(hwndFrame, FrameWatch);
    // Centred on the screen, half its size: the screen's centre lies in the
    // client.
    const LONG cx = WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN);
    const LONG cy = WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN);
    WinSetWindowPos(hwndFrame, HWND_TOP, cx / 4, cy / 4, cx / 2, cy / 2,
                    SWP_MOVE | SWP_SIZE | SWP_SHOW | SWP_ZORDER | SWP_ACTIVATE);
    std::printf("ready\n");
    std::fflush(stdout);
    QMSG qmsg;
    while (WinGetMsg(hab, &qmsg, 0, 0, 0)) {
        WinDispatchMsg(hab, &qmsg);
    }
    WinDestroyWindow(hwndFrame);
    WinDestroyMsgQueue(hmq);
    WinTerminate(hab);
    return 0;
}
