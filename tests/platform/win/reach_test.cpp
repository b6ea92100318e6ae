// A change of the screen's size keeps the top-level windows where the user
// can reach them: they keep their distance from the top edge, title bars are
// moved back onto the screen, maximised frames fill it, and a frame its
// program placed with its bars outside the screen is left to its program.
#include "win_fixture.h"

namespace wintest {
namespace {

using Reach = WinFixture;

LONG Sv(LONG i) {
    return WinQuerySysValue(HWND_DESKTOP, i);
}

HWND MakeFrame(LONG x, LONG y, LONG cx, LONG cy, HWND* client) {
    ULONG fcf = FCF_TITLEBAR | FCF_SIZEBORDER | FCF_MINMAX;
    HWND f = WinCreateStdWindow(HWND_DESKTOP, 0, &fcf, "Recorder", "Frame", 0, 0, 1, client);
    WinSetWindowPos(f, HWND_TOP, x, y, cx, cy, SWP_MOVE | SWP_SIZE | SWP_SHOW | SWP_ZORDER);
    return f;
}

SWP Pos(HWND h) {
    SWP s{};
    WinQueryWindowPos(h, &s);
    return s;
}

// Where the frame's title bar lies, in screen coordinates.
RECTL TitleBar(HWND frame) {
    HWND title = WinWindowFromID(frame, FID_TITLEBAR);
    RECTL r;
    WinQueryWindowRect(title, &r);
    WinMapWindowPoints(title, HWND_DESKTOP, reinterpret_cast<PPOINTL>(&r), 2);
    return r;
}

void HostSize(WinFixture& f, int width, int height) {
    pm::win::InputEvent e;
    e.kind = pm::win::InputEvent::Kind::HostSize;
    e.width = width;
    e.height = height;
    pm::win::PostInput(e);
    (void)f;
}

// Where the frame was when its client heard of the new screen size.
SWP g_seenAtSysValue{};
HWND g_frameOfClient = 0;
MRESULT SysValueWatcher(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_SYSVALUECHANGED) {
        g_seenAtSysValue = Pos(g_frameOfClient);
    }
    return RecordingProc(hwnd, msg, mp1, mp2);
}

TEST_F(Reach, WindowsKeepTheirDistanceFromTheTopAndTheirTitleBarsOnTheScreen) {
    struct Case {
        const char* what;
        RECTL placed; // x, y, cx, cy
        int width, height;
    };
    // The screen is 320 x 240 to begin with.
    const Case cases[] = {
        {"near the top, screen lower", {10, 140, 120, 90}, 320, 160},
        {"near the top, screen higher", {10, 140, 120, 90}, 320, 400},
        {"title bar partly above the top", {40, 160, 120, 90}, 320, 180},
        {"partly off the right, screen narrower", {250, 20, 120, 90}, 200, 240},
        {"wider than the screen", {-30, 20, 400, 90}, 200, 240},
        {"taller than the screen", {10, -100, 120, 330}, 320, 120},
    };
    const LONG cyTitle = Sv(SV_CYTITLEBAR);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HWND client;
        HWND f =
            MakeFrame(c.placed.xLeft, c.placed.yBottom, c.placed.xRight, c.placed.yTop, &client);
        Pump();
        const LONG fromTop = Sv(SV_CYSCREEN) - (c.placed.yBottom + c.placed.yTop);
        HostSize(*this, c.width, c.height);
        Pump();
        ASSERT_EQ(Sv(SV_CYSCREEN), c.height);
        const RECTL bar = TitleBar(f);
        EXPECT_GE(bar.xLeft, 0);
        EXPECT_LE(bar.xRight, std::max<LONG>(c.width, bar.xRight - bar.xLeft));
        EXPECT_GE(bar.yBottom, 0);
        EXPECT_LE(bar.yTop, c.height);
        EXPECT_EQ(bar.yTop - bar.yBottom, cyTitle);
        const SWP s = Pos(f);
        EXPECT_EQ(s.cx, c.placed.xRight); // moved, never sized
        EXPECT_EQ(s.cy, c.placed.yTop);
        if (fromTop >= 0 && c.placed.xLeft >= 0 && c.placed.xLeft + c.placed.xRight <= c.width) {
            EXPECT_EQ(c.height - (s.y + s.cy), fromTop); // anchored to the top
            EXPECT_EQ(s.x, c.placed.xLeft);
        }
        WinDestroyWindow(f);
        HostSize(*this, kWidth, kHeight);
        Pump();
    }
}

TEST_F(Reach, TheFrameIsInReachBeforeItsClientHearsOfTheNewSize) {
    HWND client;
    HWND f = MakeFrame(10, 140, 120, 90, &client);
    g_frameOfClient = f;
    WinSubclassWindow(client, SysValueWatcher);
    Pump();
    HostSize(*this, 320, 160);
    Pump();
    EXPECT_EQ(g_seenAtSysValue.y, 60);
    EXPECT_EQ(Pos(f).y, 60);
}

TEST_F(Reach, AMaximisedFrameFillsTheNewScreenAndRestoresInReach) {
    HWND client;
    HWND f = MakeFrame(10, 140, 120, 90, &client);
    WinSetWindowPos(f, 0, 0, 0, 0, 0, SWP_MAXIMIZE);
    Pump();
    ClearLog();
    HostSize(*this, 400, 160);
    Pump();
    const LONG bx = Sv(SV_CXSIZEBORDER);
    const LONG by = Sv(SV_CYSIZEBORDER);
    SWP s = Pos(f);
    EXPECT_TRUE(s.fs & SWP_MAXIMIZE);
    EXPECT_EQ(s.x, -bx);
    EXPECT_EQ(s.y, -by);
    EXPECT_EQ(s.cx, 400 + 2 * bx);
    EXPECT_EQ(s.cy, 160 + 2 * by);
    // The client grew with it, and was not told of a new maximise.
    EXPECT_EQ(Pos(client).cx, 400);
    EXPECT_TRUE(Log(client, WM_MINMAXFRAME).empty());

    WinSetWindowPos(f, 0, 0, 0, 0, 0, SWP_RESTORE);
    Pump();
    s = Pos(f);
    EXPECT_FALSE(s.fs & SWP_MAXIMIZE);
    EXPECT_EQ(s.y, 60); // 10 pels below the top, as before
    EXPECT_EQ(s.cy, 90);
}

TEST_F(Reach, AMinimisedFrameStaysAtTheBottomAndRestoresInReach) {
    HWND client;
    HWND f = MakeFrame(10, 140, 120, 90, &client);
    WinSetWindowPos(f, 0, 0, 0, 0, 0, SWP_MINIMIZE);
    Pump();
    const SWP icon = Pos(f);
    HostSize(*this, 320, 160);
    Pump();
    EXPECT_EQ(Pos(f).y, icon.y);
    WinSetWindowPos(f, 0, 0, 0, 0, 0, SWP_RESTORE);
    Pump();
    EXPECT_EQ(Pos(f).y, 60);
}

TEST_F(Reach, AFramePlacedWithItsBarsOutsideIsLeftToItsProgram) {
    // As Background Mode places itself: borders just outside the screen, the
    // title bar above its top.
    const LONG bx = Sv(SV_CXSIZEBORDER);
    const LONG by = Sv(SV_CYSIZEBORDER);
    const LONG bars = Sv(SV_CYTITLEBAR) + 1;
    HWND client;
    HWND f = MakeFrame(-bx, -by, kWidth + 2 * bx, kHeight + 2 * by + bars, &client);
    Pump();
    HostSize(*this, 300, 160);
    Pump();
    SWP s = Pos(f);
    EXPECT_EQ(s.x, -bx);
    EXPECT_EQ(s.y, -by);
    EXPECT_EQ(s.cy, kHeight + 2 * by + bars);
    EXPECT_EQ(Log(client, WM_SYSVALUECHANGED).size(), 1u);

    // Once its program puts it in reach, the rule holds for it again.
    WinSetWindowPos(f, 0, 10, 30, 120, 90, SWP_MOVE | SWP_SIZE);
    Pump();
    HostSize(*this, 300, 120);
    Pump();
    EXPECT_EQ(Pos(f).y, -10);
}

TEST_F(Reach, ATitleBarDraggedAboveTheTopComesBackWithTheNextResize) {
    HWND client;
    HWND f = MakeFrame(10, 100, 120, 90, &client);
    Pump();
    // Drag the title bar by its middle far above the top of the screen.
    const RECTL bar = TitleBar(f);
    const int x = (bar.xLeft + bar.xRight) / 2;
    const int y = (bar.yBottom + bar.yTop) / 2;
    using pm::win::InputEvent;
    for (int to : {y, y + 150, y + 300}) {
        InputEvent e;
        e.kind = InputEvent::Kind::Move;
        e.x = x;
        e.y = to;
        Post(e);
        if (to == y) {
            e.kind = InputEvent::Kind::Button;
            e.button = 1;
            e.down = true;
            Post(e);
        }
    }
    InputEvent up;
    up.kind = InputEvent::Kind::Button;
    up.button = 1;
    up.x = x;
    up.y = y + 300;
    Post(up);
    Pump();
    ASSERT_GT(TitleBar(f).yBottom, kHeight);
    HostSize(*this, 320, 200);
    Pump();
    EXPECT_EQ(TitleBar(f).yTop, 200); // just under the top edge
}

} // namespace
} // namespace wintest
