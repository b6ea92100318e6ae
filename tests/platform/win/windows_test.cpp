// The window manager on a headless screen: what a window sees, what it is
// asked to paint, where the pointer goes, and how placement is negotiated.
#include <atomic>
#include <thread>

#include "win_fixture.h"

namespace wintest {
namespace {

constexpr ULONG kRed = 0xFF0000, kBlue = 0x0000FF, kGreen = 0x00FF00;

using WindowManager = WinFixture;

TEST_F(WindowManager, UncoveringRepaintsExactlyTheUncoveredPart) {
    HWND a = Make(HWND_DESKTOP, 20, 20, 100, 100, CLR_RED);
    HWND b = Make(HWND_DESKTOP, 60, 60, 100, 100, CLR_BLUE);
    Pump();
    EXPECT_EQ(Pel(30, 30), kRed);
    EXPECT_EQ(Pel(70, 70), kBlue); // b is above a
    ClearLog();

    // Hiding b leaves its pels until a has painted: no compositing.
    WinShowWindow(b, FALSE);
    EXPECT_EQ(Pel(70, 70), kBlue);
    Pump();
    auto paints = Log(a, WM_PAINT);
    ASSERT_EQ(paints.size(), 1u);
    EXPECT_EQ(paints[0].paint.xLeft, 40);
    EXPECT_EQ(paints[0].paint.yBottom, 40);
    EXPECT_EQ(paints[0].paint.xRight, 100);
    EXPECT_EQ(paints[0].paint.yTop, 100);
    EXPECT_EQ(Pel(70, 70), kRed);

    // Bringing a covered window to the top repaints what was covered.
    WinShowWindow(b, TRUE);
    Pump();
    EXPECT_EQ(Pel(70, 70), kBlue);
    ClearLog();
    WinSetWindowPos(a, HWND_TOP, 0, 0, 0, 0, SWP_ZORDER);
    Pump();
    paints = Log(a, WM_PAINT);
    ASSERT_EQ(paints.size(), 1u);
    EXPECT_EQ(paints[0].paint.xLeft, 40);
    EXPECT_EQ(paints[0].paint.yTop, 100);
    EXPECT_EQ(Pel(70, 70), kRed);
    EXPECT_TRUE(Log(b, WM_PAINT).empty());
}

TEST_F(WindowManager, ChildrenAndSiblingsClip) {
    HWND parent = Make(HWND_DESKTOP, 10, 10, 100, 100, CLR_RED);
    HWND child = Make(parent, 10, 10, 30, 30, CLR_GREEN);
    HWND above = Make(HWND_DESKTOP, 80, 80, 50, 50, CLR_BLUE);
    Pump();
    EXPECT_EQ(Pel(25, 25), kGreen); // the child, not the parent's fill
    EXPECT_EQ(Pel(60, 60), kRed);
    EXPECT_EQ(Pel(90, 90), kBlue); // the sibling above clips the parent
    // A child never shows outside its parent.
    WinSetWindowPos(child, 0, 90, 90, 50, 50, SWP_MOVE | SWP_SIZE);
    WinShowWindow(above, FALSE);
    Pump();
    EXPECT_EQ(Pel(105, 105), kGreen);
    EXPECT_NE(Pel(115, 115), kGreen);
}

TEST_F(WindowManager, SaveBitsPutTheScreenBackUnlessSomethingChangedBeneath) {
    HWND a = Make(HWND_DESKTOP, 0, 0, 200, 200, CLR_RED);
    // Shown before a has painted, the saved bits would hold nothing true.
    HWND early = Make(HWND_DESKTOP, 150, 150, 20, 20, CLR_GREEN, WS_VISIBLE | WS_SAVEBITS);
    Pump();
    ClearLog();
    WinDestroyWindow(early);
    Pump();
    EXPECT_EQ(Log(a, WM_PAINT).size(), 1u);
    EXPECT_EQ(Pel(155, 155), kRed);

    HWND s = Make(HWND_DESKTOP, 40, 40, 60, 60, CLR_BLUE, WS_VISIBLE | WS_SAVEBITS);
    Pump();
    EXPECT_EQ(Pel(50, 50), kBlue);
    ClearLog();
    WinShowWindow(s, FALSE);
    EXPECT_EQ(Pel(50, 50), kRed); // at once, from the saved bits
    Pump();
    EXPECT_TRUE(Log(a, WM_PAINT).empty());

    // An invalidation beneath spoils the saved bits: then a paints.
    WinShowWindow(s, TRUE);
    Pump();
    WinInvalidateRect(a, nullptr, FALSE);
    Pump();
    ClearLog();
    WinShowWindow(s, FALSE);
    Pump();
    auto paints = Log(a, WM_PAINT);
    ASSERT_EQ(paints.size(), 1u);
    EXPECT_EQ(paints[0].paint.xLeft, 40);
    EXPECT_EQ(paints[0].paint.xRight, 100);

    // Only what is invalidated spoils them: a parent invalidated without its
    // children (a frame redrawing its border) leaves a child's pels beneath
    // as they were.
    HWND child = Make(a, 20, 20, 120, 120, CLR_GREEN);
    Pump();
    WinShowWindow(s, TRUE);
    Pump();
    WinInvalidateRect(a, nullptr, FALSE);
    Pump();
    ClearLog();
    WinShowWindow(s, FALSE);
    EXPECT_EQ(Pel(50, 50), kGreen);
    Pump();
    EXPECT_TRUE(Log(child, WM_PAINT).empty());
}

TEST_F(WindowManager, DrawingBeneathSaveBitsIsPaintedAgainWhenTheyGo) {
    HWND a = Make(HWND_DESKTOP, 0, 0, 200, 200, CLR_RED);
    Pump();
    HWND s = Make(HWND_DESKTOP, 40, 40, 60, 60, CLR_BLUE, WS_VISIBLE | WS_SAVEBITS);
    Pump();
    // A box drawn into a reaches under s's lower left quarter; the saver
    // itself keeps its pels.
    HPS hps = WinGetPS(a);
    RECTL box{20, 20, 70, 70};
    WinFillRect(hps, &box, CLR_GREEN);
    // A transfer from a reads nothing under s: a memory bitmap keeps its
    // white there, shown again in a at (150, 150).
    HDC hdcMem = DevOpenDC(hab, OD_MEMORY, "*", 0, nullptr, 0);
    SIZEL page{0, 0};
    HPS hpsMem = GpiCreatePS(hab, hdcMem, &page, PU_PELS | GPIA_ASSOC);
    BITMAPINFOHEADER bih{sizeof bih, 16, 16, 1, 24};
    HBITMAP hbm = GpiCreateBitmap(hpsMem, &bih, 0, nullptr, nullptr);
    GpiSetBitmap(hpsMem, hbm);
    RECTL all{0, 0, 16, 16};
    WinFillRect(hpsMem, &all, CLR_WHITE);
    POINTL fromA[3] = {{0, 0}, {16, 16}, {75, 75}};
    GpiBitBlt(hpsMem, hps, 3, fromA, ROP_SRCCOPY, BBO_IGNORE);
    POINTL toA[3] = {{150, 150}, {166, 166}, {0, 0}};
    GpiBitBlt(hps, hpsMem, 3, toA, ROP_SRCCOPY, BBO_IGNORE);
    GpiSetBitmap(hpsMem, 0);
    GpiDeleteBitmap(hbm);
    GpiDestroyPS(hpsMem);
    DevCloseDC(hdcMem);
    WinReleasePS(hps);
    EXPECT_EQ(Pel(155, 155), 0xFFFFFFu);
    EXPECT_EQ(Pel(30, 30), kGreen);
    EXPECT_EQ(Pel(50, 50), kBlue);
    ClearLog();
    WinShowWindow(s, FALSE);
    // The rest comes back from the saved bits at once; a paints the part
    // drawn beneath.
    EXPECT_EQ(Pel(80, 80), kRed);
    Pump();
    auto paints = Log(a, WM_PAINT);
    ASSERT_EQ(paints.size(), 1u);
    EXPECT_EQ(paints[0].paint.xLeft, 40);
    EXPECT_EQ(paints[0].paint.yBottom, 40);
    EXPECT_EQ(paints[0].paint.xRight, 70);
    EXPECT_EQ(paints[0].paint.yTop, 70);
}

// One presentation space kept across figures while its window moves, is
// covered, and has a save-bits window put over it: each figure is clipped
// and placed as the window stands at that moment.
TEST_F(WindowManager, FiguresFollowTheWindowAsItChangesBetweenThem) {
    HWND a = Make(HWND_DESKTOP, 10, 10, 40, 40, CLR_RED);
    Pump();
    HPS hps = WinGetPS(a);
    RECTL all{0, 0, 40, 40};
    WinFillRect(hps, &all, CLR_GREEN);
    EXPECT_EQ(Pel(20, 20), kGreen);

    WinSetWindowPos(a, 0, 100, 100, 0, 0, SWP_MOVE);
    Pump();
    WinFillRect(hps, &all, CLR_BLUE);
    EXPECT_EQ(Pel(110, 110), kBlue);
    EXPECT_NE(Pel(20, 20), kBlue);

    HWND b = Make(HWND_DESKTOP, 120, 120, 40, 40, CLR_RED);
    Pump();
    WinFillRect(hps, &all, CLR_GREEN);
    EXPECT_EQ(Pel(110, 110), kGreen);
    EXPECT_EQ(Pel(130, 130), kRed);
    WinDestroyWindow(b);
    Pump();

    // Drawn beneath a save-bits window: a paints that part again when it
    // goes, instead of the saved green coming back.
    HWND s = Make(HWND_DESKTOP, 100, 100, 15, 15, CLR_RED, WS_VISIBLE | WS_SAVEBITS);
    Pump();
    WinFillRect(hps, &all, CLR_BLUE);
    EXPECT_EQ(Pel(105, 105), kRed);
    EXPECT_EQ(Pel(125, 125), kBlue);
    WinShowWindow(s, FALSE);
    Pump();
    EXPECT_EQ(Pel(105, 105), kRed);
    WinReleasePS(hps);
}

// Another thread draws without pause while the window moves under it: no
// figure may land where the window has been, once its old place is painted.
TEST_F(WindowManager, FiguresFromAnotherThreadStayInsideAMovingWindow) {
    HWND a = Make(HWND_DESKTOP, 0, 0, 40, 40, CLR_RED);
    Pump();
    HPS hps = WinGetPS(a);
    std::atomic<bool> stop{false};
    std::atomic<int> figures{0};
    std::thread painter([&] {
        RECTL all{0, 0, 40, 40};
        while (!stop) {
            WinFillRect(hps, &all, CLR_GREEN);
            ++figures;
        }
    });
    LONG x = 0;
    LONG y = 0;
    for (int i = 1; i <= 60; ++i) {
        // Wait for the painter to reach the window where it stands.
        const int seen = figures;
        while (figures < seen + 2) {
            std::this_thread::yield();
        }
        x = (i * 37) % (kWidth - 40);
        y = (i * 23) % (kHeight - 40);
        WinSetWindowPos(a, 0, x, y, 0, 0, SWP_MOVE);
        Pump();
    }
    for (const int seen = figures; figures < seen + 2;) {
        std::this_thread::yield();
    }
    stop = true;
    painter.join();
    WinReleasePS(hps);
    Pump();
    int strays = 0;
    for (int py = 0; py < kHeight; ++py) {
        for (int px = 0; px < kWidth; ++px) {
            const bool inside = px >= x && px < x + 40 && py >= y && py < y + 40;
            strays += !inside && Pel(px, py) == kGreen;
        }
    }
    EXPECT_EQ(strays, 0);
    EXPECT_EQ(Pel(x + 20, y + 20), kGreen);
}

TEST_F(WindowManager, UpdateWindowFromAnotherThreadIsPaintedByTheOwner) {
    HWND a = Make(HWND_DESKTOP, 0, 0, 50, 50, CLR_RED);
    Pump();
    ClearLog();
    std::atomic<bool> returned{false};
    std::atomic<bool> paintedBeforeReturn{false};
    std::thread other([&] {
        WinInvalidateRect(a, nullptr, FALSE);
        WinUpdateWindow(a);
        paintedBeforeReturn = !Log(a, WM_PAINT).empty();
        returned = true;
    });
    // The owner keeps serving its queue; the other thread waits meanwhile.
    while (!returned) {
        QMSG q;
        while (WinPeekMsg(hab, &q, 0, 0, 0, PM_REMOVE)) {
            WinDispatchMsg(hab, &q);
        }
        std::this_thread::yield();
    }
    other.join();
    EXPECT_TRUE(paintedBeforeReturn);
}

TEST_F(WindowManager, DoubleClickIsPressReleaseDoubleClickRelease) {
    HWND a = Make(HWND_DESKTOP, 0, 0, 100, 100, CLR_RED);
    Pump();
    const struct {
        const char* what;
        ULONG time;
        int x;
        ULONG expected;
    } clicks[] = {
        {"first press", 1000, 50, WM_BUTTON1DOWN},
        {"second press in time", 1200, 52, WM_BUTTON1DBLCLK},
        {"a third press starts anew", 1400, 52, WM_BUTTON1DOWN},
        {"too late for a double click", 3000, 52, WM_BUTTON1DOWN},
        {"too far for a double click", 3100, 70, WM_BUTTON1DOWN},
    };
    for (const auto& c : clicks) {
        ClearLog();
        Click(1, c.x, 50, c.time);
        Pump();
        std::vector<ULONG> got;
        for (const Record& r : Log(a)) {
            if (r.msg >= WM_BUTTON1DOWN && r.msg <= WM_BUTTON3DBLCLK) {
                got.push_back(r.msg);
            }
        }
        EXPECT_EQ(got, (std::vector<ULONG>{c.expected, WM_BUTTON1UP})) << c.what;
    }
    // The pointer position arrives in window coordinates.
    ClearLog();
    HWND b = Make(HWND_DESKTOP, 100, 120, 50, 50, CLR_BLUE);
    Pump();
    Click(2, 110, 125, 9000);
    Pump();
    auto downs = Log(b, WM_BUTTON2DOWN);
    ASSERT_EQ(downs.size(), 1u);
    EXPECT_EQ(SHORT1FROMMP(MPFROMLONG(downs[0].mp1)), 10);
    EXPECT_EQ(SHORT2FROMMP(MPFROMLONG(downs[0].mp1)), 5);
}

// A window that lets the pointer through while the flag is set.
std::atomic<bool> g_transparent{false};
PFNWP g_oldProc = nullptr;
MRESULT TransparentProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_HITTEST && g_transparent) {
        return MRFROMLONG(static_cast<ULONG>(HT_TRANSPARENT));
    }
    return g_oldProc(hwnd, msg, mp1, mp2);
}

TEST_F(WindowManager, HitTestingPassesTransparentWindowsThrough) {
    ULONG fcf = FCF_TITLEBAR | FCF_SIZEBORDER;
    HWND client1, client2;
    HWND f1 =
        WinCreateStdWindow(HWND_DESKTOP, WS_VISIBLE, &fcf, "Recorder", "one", 0, 0, 1, &client1);
    HWND f2 =
        WinCreateStdWindow(HWND_DESKTOP, WS_VISIBLE, &fcf, "Recorder", "two", 0, 0, 2, &client2);
    WinSetWindowPos(f1, 0, 10, 10, 200, 150, SWP_MOVE | SWP_SIZE);
    WinSetWindowPos(f2, HWND_TOP, 40, 30, 200, 150, SWP_MOVE | SWP_SIZE | SWP_ZORDER);
    HWND label = WinCreateWindow(client2, WC_STATIC, "label", WS_VISIBLE, 10, 10, 40, 20, client2,
                                 HWND_TOP, 7, nullptr, nullptr);
    Pump();
    ClearLog();
    Click(1, 100, 80, 20000);
    Pump();
    EXPECT_EQ(Log(client2, WM_BUTTON1DOWN).size(), 1u);
    EXPECT_TRUE(Log(client1, WM_BUTTON1DOWN).empty());

    // A static control is transparent: the click goes to the client beneath.
    SWP ls;
    WinQueryWindowPos(label, &ls);
    POINTL p{15, 15};
    WinMapWindowPoints(label, HWND_DESKTOP, &p, 1);
    ClearLog();
    Click(1, p.x, p.y, 30000);
    Pump();
    EXPECT_EQ(Log(client2, WM_BUTTON1DOWN).size(), 1u);

    // The whole upper frame transparent: the lower frame's client gets it.
    g_oldProc = WinSubclassWindow(f2, TransparentProc);
    g_transparent = true;
    ClearLog();
    Click(1, 100, 80, 40000);
    Pump();
    g_transparent = false;
    EXPECT_TRUE(Log(client2, WM_BUTTON1DOWN).empty());
    EXPECT_EQ(Log(client1, WM_BUTTON1DOWN).size(), 1u);
}

MRESULT AdjustingProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_ADJUSTWINDOWPOS) {
        auto* swp = static_cast<SWP*>(mp1);
        if (swp->fs & SWP_MOVE) {
            swp->x = 5;
            swp->y = 7;
        }
        return nullptr;
    }
    if (msg == WM_WINDOWPOSCHANGED) {
        const auto* now = static_cast<const SWP*>(mp1);
        Note(hwnd, msg, MPFROMLONG(static_cast<ULONG>(now->x)), MPFROMLONG(now->fs));
        return nullptr;
    }
    return RecordingProc(hwnd, msg, mp1, mp2);
}

TEST_F(WindowManager, AdjustWindowPosRewritesTheRequest) {
    HWND a = Make(HWND_DESKTOP, 50, 50, 40, 40, CLR_RED);
    WinSubclassWindow(a, AdjustingProc);
    ClearLog();
    WinSetWindowPos(a, 0, 100, 100, 0, 0, SWP_MOVE);
    SWP s;
    WinQueryWindowPos(a, &s);
    EXPECT_EQ(s.x, 5);
    EXPECT_EQ(s.y, 7);
    EXPECT_EQ(s.cx, 40);
    auto changed = Log(a, WM_WINDOWPOSCHANGED);
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_EQ(changed[0].mp1, 5u);
    EXPECT_TRUE(changed[0].mp2 & SWP_MOVE);
    EXPECT_FALSE(changed[0].mp2 & SWP_SIZE); // the size did not change
}

TEST_F(WindowManager, TimersTickRestartAndStop) {
    using namespace std::chrono_literals;
    HWND a = Make(HWND_DESKTOP, 0, 0, 10, 10, CLR_RED);
    Pump();
    ClearLog();
    WinStartTimer(hab, a, 5, 10);
    auto until = std::chrono::steady_clock::now() + 200ms;
    QMSG q;
    while (std::chrono::steady_clock::now() < until) {
        while (WinPeekMsg(hab, &q, 0, 0, 0, PM_REMOVE)) {
            WinDispatchMsg(hab, &q);
        }
        std::this_thread::sleep_for(1ms);
    }
    auto ticks = Log(a, WM_TIMER);
    ASSERT_GE(ticks.size(), 3u);
    EXPECT_EQ(ticks[0].mp1, 5u);
    // Restarting with a long period: no tick soon after.
    WinStartTimer(hab, a, 5, 10000);
    ClearLog();
    until = std::chrono::steady_clock::now() + 50ms;
    while (std::chrono::steady_clock::now() < until) {
        while (WinPeekMsg(hab, &q, 0, 0, 0, PM_REMOVE)) {
            WinDispatchMsg(hab, &q);
        }
    }
    EXPECT_TRUE(Log(a, WM_TIMER).empty());
    EXPECT_TRUE(WinStopTimer(hab, a, 5));
    EXPECT_FALSE(WinStopTimer(hab, a, 5));
}

} // namespace
} // namespace wintest
