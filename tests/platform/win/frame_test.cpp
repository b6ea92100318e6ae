// Frame windows: the drag that runs inside WM_TRACKFRAME, minimise and
// restore, and closing from the system menu button.
#include "win_fixture.h"

namespace wintest {
namespace {

using Frames = WinFixture;

// Holds the one procedure WinSubclassWindow handed back, so TrackWatcher can serve a single
// subclassed frame at a time; each test that installs it stores the value afresh.
PFNWP g_frameProc = nullptr;
// Brackets the frame's own handling of a drag with two notes whose mp2 tells them apart, 0 before
// and 1 after, and passes the result through unchanged.
MRESULT TrackWatcher(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_TRACKFRAME) {
        Note(hwnd, WM_TRACKFRAME, mp1, MPFROMLONG(0)); // begins
        MRESULT r = g_frameProc(hwnd, msg, mp1, mp2);
        Note(hwnd, WM_TRACKFRAME, mp1, MPFROMLONG(1)); // ended
        return r;
    }
    if (msg == WM_QUERYTRACKINFO) {
        // The frame's procedure fills the structure first, so its other limits stand and only the
        // maximum is replaced. At 250 by 160 it leaves a 200 by 120 frame room to grow by 50 and
        // 40 pels.
        MRESULT r = g_frameProc(hwnd, msg, mp1, mp2);
        static_cast<TRACKINFO*>(mp2)->ptlMaxTrackSize = POINTL{250, 160};
        return r;
    }
    return g_frameProc(hwnd, msg, mp1, mp2);
}

// The tests' arithmetic relies on this placement: origin (40, 40), 200 by 120.
HWND MakeFrame(HWND* client) {
    ULONG fcf = FCF_TITLEBAR | FCF_SYSMENU | FCF_SIZEBORDER | FCF_MINBUTTON | FCF_MAXBUTTON;
    HWND f = WinCreateStdWindow(HWND_DESKTOP, 0, &fcf, "Recorder", "Frame", 0, 0, 1, client);
    WinSetWindowPos(f, HWND_TOP, 40, 40, 200, 120, SWP_MOVE | SWP_SIZE | SWP_SHOW | SWP_ZORDER);
    return f;
}

// Posts the whole gesture before the caller pumps: the tracking loop runs inside that Pump, where
// the test could not post the release itself.
void Drag(WinFixture* t, int x0, int y0, int x1, int y1) {
    using pm::win::InputEvent;
    InputEvent e;
    e.kind = InputEvent::Kind::Move;
    e.x = x0;
    e.y = y0;
    pm::win::PostInput(e);
    e.kind = InputEvent::Kind::Button;
    e.button = 1;
    e.down = true;
    pm::win::PostInput(e);
    // The event object is reused, so button stays 1 and down stays true through both moves; the
    // release at the end changes only kind and down and so happens at (x1, y1).
    e.kind = InputEvent::Kind::Move;
    e.x = (x0 + x1) / 2;
    e.y = (y0 + y1) / 2;
    pm::win::PostInput(e);
    e.x = x1;
    e.y = y1;
    pm::win::PostInput(e);
    e.kind = InputEvent::Kind::Button;
    e.down = false;
    pm::win::PostInput(e);
    (void)t;
}

TEST_F(Frames, TitleBarDragRunsInsideTrackFrame) {
    HWND client;
    HWND f = MakeFrame(&client);
    g_frameProc = WinSubclassWindow(f, TrackWatcher);
    Pump();
    ClearLog();
    // The title bar lies along the top, inside the sizing border.
    SWP title;
    WinQueryWindowPos(WinWindowFromID(f, FID_TITLEBAR), &title);
    // Child positions are relative to the frame, so its origin of 40 is added to reach screen
    // coordinates.
    const int tx = 40 + title.x + title.cx / 2;
    const int ty = 40 + title.y + title.cy / 2;
    Drag(this, tx, ty, tx + 20, ty - 10);
    Pump();
    auto track = Log(f, WM_TRACKFRAME);
    ASSERT_EQ(track.size(), 2u);
    EXPECT_EQ(track[0].mp1, TF_MOVE);
    EXPECT_EQ(track[0].mp2, 0u);
    EXPECT_EQ(track[1].mp2, 1u);
    SWP s;
    WinQueryWindowPos(f, &s);
    // The pointer went 20 right and 10 down the y axis: 40 + 20 = 60 and 40 - 10 = 30, with the
    // width untouched.
    EXPECT_EQ(s.x, 60);
    EXPECT_EQ(s.y, 30);
    EXPECT_EQ(s.cx, 200);
}

TEST_F(Frames, SizingBorderDragIsLimitedByTrackInfo) {
    HWND client;
    HWND f = MakeFrame(&client);
    g_frameProc = WinSubclassWindow(f, TrackWatcher);
    Pump();
    ClearLog();
    // The right edge, half way up: size to the right, beyond the maximum.
    Drag(this, 40 + 200 - 2, 40 + 60, 40 + 200 + 100, 40 + 60);
    Pump();
    auto track = Log(f, WM_TRACKFRAME);
    ASSERT_EQ(track.size(), 2u);
    EXPECT_EQ(track[0].mp1, TF_RIGHT);
    SWP s;
    WinQueryWindowPos(f, &s);
    EXPECT_EQ(s.x, 40);
    // The pointer travels from 238 to 340, 102 pels, which without a limit would make the frame
    // 302 wide.
    EXPECT_EQ(s.cx, 250); // the maximum from WM_QUERYTRACKINFO
    // The client followed the frame's new size.
    SWP c;
    WinQueryWindowPos(client, &c);
    EXPECT_EQ(c.cx, 250 - 2 * WinQuerySysValue(HWND_DESKTOP, SV_CXSIZEBORDER));
}

TEST_F(Frames, MinimiseAndRestoreTellTheClient) {
    HWND client;
    HWND f = MakeFrame(&client);
    Pump();
    ClearLog();
    WinSetWindowPos(f, 0, 0, 0, 0, 0, SWP_MINIMIZE);
    Pump();
    auto mm = Log(client, WM_MINMAXFRAME);
    ASSERT_EQ(mm.size(), 1u);
    SWP s;
    WinQueryWindowPos(f, &s);
    EXPECT_TRUE(s.fs & SWP_MINIMIZE);
    EXPECT_LT(s.cx, 100);
    EXPECT_FALSE(WinIsWindowVisible(client));

    // A double click on the icon restores the frame where it was.
    ClearLog();
    // Here s still holds the minimised placement, so both clicks land five pels inside the icon.
    Click(1, s.x + 5, s.y + 5, 50000);
    Click(1, s.x + 5, s.y + 5, 50100);
    Pump();
    WinQueryWindowPos(f, &s);
    EXPECT_FALSE(s.fs & SWP_MINIMIZE);
    EXPECT_EQ(s.x, 40);
    EXPECT_EQ(s.cx, 200);
    EXPECT_TRUE(WinIsWindowVisible(client));
    // The log was cleared after minimising, so this one message belongs to the restore.
    EXPECT_EQ(Log(client, WM_MINMAXFRAME).size(), 1u);
}

TEST_F(Frames, RestoringAFrameMinimisedFromMaximisedMaximisesIt) {
    HWND client;
    HWND f = MakeFrame(&client);
    WinSetWindowPos(f, 0, 0, 0, 0, 0, SWP_MAXIMIZE);
    WinSetWindowPos(f, 0, 0, 0, 0, 0, SWP_MINIMIZE);
    WinSetWindowPos(f, 0, 0, 0, 0, 0, SWP_RESTORE);
    Pump();
    SWP s;
    WinQueryWindowPos(f, &s);
    EXPECT_TRUE(s.fs & SWP_MAXIMIZE);
    // At least, not exactly, the screen's width, because a maximised frame's sizing border lies
    // off the screen.
    EXPECT_GE(s.cx, WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN));
    EXPECT_TRUE(WinIsWindowVisible(client));
    // The next restore goes back to the normal placement.
    WinSetWindowPos(f, 0, 0, 0, 0, 0, SWP_RESTORE);
    WinQueryWindowPos(f, &s);
    EXPECT_FALSE(s.fs & (SWP_MAXIMIZE | SWP_MINIMIZE));
    EXPECT_EQ(s.x, 40);
    EXPECT_EQ(s.cx, 200);
}

TEST_F(Frames, DoubleClickOnTheSystemMenuClosesTheClient) {
    HWND client;
    HWND f = MakeFrame(&client);
    Pump();
    ClearLog();
    SWP b;
    WinQueryWindowPos(WinWindowFromID(f, FID_SYSMENU), &b);
    Click(1, 40 + b.x + 3, 40 + b.y + 3, 70000);
    Click(1, 40 + b.x + 3, 40 + b.y + 3, 70100);
    // The client's default posts WM_QUIT; the test's loop sees it.
    QMSG q;
    bool quit = false;
    // Peeking by hand lets the test recognise WM_QUIT and stop before dispatching it; the 200
    // rounds keep a missing quit from hanging the test.
    for (int i = 0; i < 200 && !quit; ++i) {
        while (WinPeekMsg(hab, &q, 0, 0, 0, PM_REMOVE)) {
            if (q.msg == WM_QUIT) {
                quit = true;
                break;
            }
            WinDispatchMsg(hab, &q);
        }
        pm::win::WaitIdle(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(Log(client, WM_CLOSE).size(), 1u);
    EXPECT_TRUE(quit);
}

} // namespace
} // namespace wintest
