// The program in its window: start-up, the commands and their check marks,
// pausing, clearing, resizing, minimising, AutoRestart, escapes, Memory Pig
// Mode and the end.
#include <thread>

#include "core/bodies.h"
#include "platform/gpi/bitmap.h"
#include "render/surfaces.h"
#include "zelk_fixture.h"

namespace zelktest {
namespace {

using namespace std::chrono_literals;
using Program = ZelkTest;

TEST_F(Program, StartsInItsFrameAndPaintsTrailsUntilQuit) {
    Start();
    char title[80];
    WinQueryWindowText(Frame(), sizeof title, title);
    EXPECT_STREQ(title, "PM Zelk!");
    EXPECT_NE(Menu(), 0u);
    Key("ctrl+h");
    ASSERT_TRUE(Still());
    EXPECT_TRUE(DrawThenPause(500, 50));
    Key("ctrl+h");
    // Speed Medium and size Regular start checked, Pause not.
    EXPECT_TRUE(Checked(32));
    EXPECT_TRUE(Checked(41));
    EXPECT_TRUE(Checked(23)); // AutoRestart
    EXPECT_FALSE(Checked(14));
    EXPECT_EQ(Stop(), 0);
    EXPECT_EQ(ProfileText(), ""); // nothing saved at the end
}

TEST_F(Program, PauseStopsTheScreenAndNewPatternAndClearLeaveTheBackground) {
    Start();
    WaitFrames(20);
    Key("ctrl+h");
    EXPECT_TRUE(Checked(14));
    EXPECT_EQ(SETTINGS.fPaused, 1);
    ASSERT_TRUE(Still());
    ASSERT_TRUE(DrawThenPause()); // something to look at, even after an escape
    const auto a = ClientPels();
    std::this_thread::sleep_for(100ms);
    Idle();
    EXPECT_EQ(ClientPels(), a); // nothing moves

    Key("ctrl+r");
    EXPECT_EQ(Painted(), 0); // cleared, and paused: no frame since
    Key("ctrl+h");
    EXPECT_FALSE(Checked(14));
    EXPECT_EQ(SETTINGS.fPaused, 0);
    Key("ctrl+h");
    ASSERT_TRUE(Still());
    ASSERT_TRUE(DrawThenPause());
    Key("ctrl+c");
    EXPECT_EQ(Painted(), 0);
    EXPECT_EQ(Stop(), 0);
}

TEST_F(Program, TogglesFollowTheirCheckMarks) {
    Start();
    const struct {
        const char* key;
        USHORT id;
        const Shared<SHORT>& flag;
    } toggles[] = {
        {"ctrl+p", 22, SETTINGS.fPlaid},         {"ctrl+f", 24, SETTINGS.fFriction},
        {"ctrl+v", 25, SETTINGS.fVariableColor}, {"ctrl+a", 23, SETTINGS.fAutoRestart},
        {"ctrl+shift+p", 22, SETTINGS.fPlaid},
    };
    for (const auto& t : toggles) {
        const SHORT before = t.flag;
        Key(t.key);
        EXPECT_EQ(t.flag, before ? 0 : 1) << t.key;
        EXPECT_EQ(Checked(t.id), t.flag != 0) << t.key;
    }
    EXPECT_EQ(Stop(), 0);
}

TEST_F(Program, SpeedAndSizeKeepExactlyOneCheckEach) {
    Start();
    const USHORT commands[] = {33, 31, 31, 34, 32, 42, 40, 43, 43, 41};
    for (USHORT id : commands) {
        Command(id);
        const USHORT first = id < 40 ? 31 : 40;
        int checked = 0;
        for (USHORT k = first; k < first + 4; ++k) {
            checked += Checked(k);
        }
        EXPECT_EQ(checked, 1) << id;
        EXPECT_TRUE(Checked(id)) << id;
    }
    EXPECT_EQ(SETTINGS.idSpeed, 32);
    EXPECT_EQ(SETTINGS.idSize, 41);
    EXPECT_EQ(Stop(), 0);
}

TEST_F(Program, AResizeClearsThePicture) {
    Start();
    Key("ctrl+h");
    ASSERT_TRUE(Still());
    ASSERT_TRUE(DrawThenPause(1, 30));
    SWP s;
    WinQueryWindowPos(Frame(), &s);
    WinSetWindowPos(Frame(), 0, 0, 0, s.cx - 40, s.cy - 30, SWP_SIZE);
    Idle();
    EXPECT_EQ(Painted(), 0);
    // A move without a size change keeps the picture.
    ASSERT_TRUE(DrawThenPause(1, 30));
    const int before = Painted();
    WinSetWindowPos(Frame(), 0, s.x + 10, s.y, 0, 0, SWP_MOVE);
    Idle();
    EXPECT_GT(Painted(), before / 2);
    EXPECT_EQ(Stop(), 0);
}

TEST_F(Program, MinimisePausesAndRestoreResumes) {
    Start();
    WinSetWindowPos(Frame(), 0, 0, 0, 0, 0, SWP_MINIMIZE);
    Idle();
    EXPECT_EQ(SETTINGS.fPaused, 1);
    ASSERT_TRUE(Still());
    const ULONG frames = QueryFramesDrawnForTest();
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(QueryFramesDrawnForTest(), frames);
    WinSetWindowPos(Frame(), 0, 0, 0, 0, 0, SWP_RESTORE);
    Idle();
    EXPECT_EQ(SETTINGS.fPaused, 0);
    WaitFrames(10);
    EXPECT_GT(QueryFramesDrawnForTest(), frames + 5);
    // Minimised while paused stays paused after the restore.
    Key("ctrl+h");
    WinSetWindowPos(Frame(), 0, 0, 0, 0, 0, SWP_MINIMIZE);
    Idle();
    WinSetWindowPos(Frame(), 0, 0, 0, 0, 0, SWP_RESTORE);
    Idle();
    EXPECT_EQ(SETTINGS.fPaused, 1);
    EXPECT_EQ(Stop(), 0);
}

TEST_F(Program, AutoRestartComesOnTheCountedTickAfterTheRestartTime) {
    Start();
    // The real timer out of the way: the ticks come from here.
    WinStopTimer(0, Client(), 666);
    for (int i = 0; i < 90; ++i) {
        WinPostMsg(Client(), WM_TIMER, MPFROMSHORT(666), nullptr);
    }
    Idle();
    EXPECT_EQ(cRestartSeconds, 90);
    // Ticks while paused, or of another timer, do not count.
    Key("ctrl+h");
    WinPostMsg(Client(), WM_TIMER, MPFROMSHORT(666), nullptr);
    Key("ctrl+h");
    WinPostMsg(Client(), WM_TIMER, MPFROMSHORT(667), nullptr);
    Idle();
    EXPECT_EQ(cRestartSeconds, 90);
    // The 91st: a new pattern.
    WinPostMsg(Client(), WM_TIMER, MPFROMSHORT(666), nullptr);
    Idle();
    EXPECT_EQ(cRestartSeconds, 0);
    EXPECT_EQ(Stop(), 0);
}

TEST_F(Program, AShortRestartTimeRestartsEverySecondTick) {
    // Two tubes of this seed never escape: every clearing is a restart.
    SetDefaultSettings();
    SETTINGS.usRestartTime = 1;
    SETTINGS.cMaxTubes = 2;
    StoreSettings();
    Start();
    // The counted ticks go 0, 1, and on the second tick a restart puts them
    // back to 0: two restarts come about two seconds apart, and the count
    // never reaches 2.
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    std::vector<Clock::time_point> restarts;
    SHORT highest = 0;
    SHORT last = cRestartSeconds;
    while (restarts.size() < 2 && Clock::now() - start < 10s) {
        std::this_thread::sleep_for(5ms);
        const SHORT now = cRestartSeconds;
        if (now < last) {
            restarts.push_back(Clock::now());
        }
        highest = std::max(highest, now);
        last = now;
    }
    ASSERT_EQ(restarts.size(), 2u);
    const auto apart = restarts[1] - restarts[0];
    EXPECT_GT(apart, 1500ms);
    EXPECT_LT(apart, 3000ms);
    EXPECT_EQ(highest, 1);
    EXPECT_EQ(Stop(), 0);
}

TEST_F(Program, AnEscapeGivesANewPatternAndAClearedWindow) {
    // Turbo with heavy bodies escapes within a few seconds of frames, drawn
    // as fast as they come.
    SetDefaultSettings();
    SETTINGS.idSpeed = 34;
    SETTINGS.usMinMass = 500;
    SETTINGS.usMaxMass = 500;
    SETTINGS.fAutoRestart = 0;
    StoreSettings();
    StorePace("unlimited");
    Start();
    // However slowly the frames come: an escape is a matter of frames.
    int clears = 0;
    int last = Painted();
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    while (clears == 0 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(10ms);
        const int now = Painted();
        clears += now < last / 2 && last > 200;
        last = now;
    }
    EXPECT_GE(clears, 1);
    EXPECT_EQ(Stop(), 0);
}

MRESULT CoverProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_PAINT) {
        RECTL r;
        HPS hps = WinBeginPaint(hwnd, 0, &r);
        WinFillRect(hps, &r, CLR_WHITE);
        WinEndPaint(hps);
        return nullptr;
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

// Another program's window, made on the test's thread, painted white.
class Cover {
  public:
    explicit Cover(RECTL r) {
        hab_ = WinInitialize(0);
        hmq_ = WinCreateMsgQueue(hab_, 0);
        WinRegisterClass(hab_, "cover", CoverProc, 0, 0);
        hwnd_ = WinCreateWindow(HWND_DESKTOP, "cover", "", WS_VISIBLE, r.xLeft, r.yBottom,
                                r.xRight - r.xLeft, r.yTop - r.yBottom, 0, HWND_TOP, 0, nullptr,
                                nullptr);
    }
    void Pump(pm::host::Headless& host) {
        for (int i = 0; i < 100; ++i) {
            QMSG q;
            while (WinPeekMsg(hab_, &q, 0, 0, 0, PM_REMOVE)) {
                WinDispatchMsg(hab_, &q);
            }
            if (host.WaitIdle(20ms)) {
                return;
            }
        }
    }
    void Remove() { WinDestroyWindow(hwnd_); }
    ~Cover() { WinDestroyMsgQueue(hmq_); }

  private:
    HAB hab_;
    HMQ hmq_;
    HWND hwnd_;
};

void CoverAndUncover(ZelkTest* t, pm::host::Headless& host, RECTL client) {
    RECTL part{client.xLeft + 20, client.yBottom + 20, client.xLeft + 220, client.yBottom + 160};
    Cover cover(part);
    cover.Pump(host);
    cover.Remove();
    cover.Pump(host);
    (void)t;
}

TEST_F(Program, MemoryPigRestoresCoveredTrailsExactly) {
    SetDefaultSettings();
    SETTINGS.fMemPig = 1;
    SETTINGS.cMaxTubes = 12;
    StoreSettings();
    Start();
    EXPECT_EQ(SETTINGS.fMemPig, 1);
    Key("ctrl+h");
    ASSERT_TRUE(Still());
    ASSERT_TRUE(DrawThenPause(1000, 200)); // trails to cover
    const auto before = ClientPels();
    CoverAndUncover(this, Host(), ClientOnScreen());
    Idle();
    EXPECT_EQ(ClientPels(), before);
    EXPECT_EQ(Stop(), 0);
}

TEST_F(Program, WithoutMemoryPigTheUncoveredPartShowsTheBackground) {
    SetDefaultSettings();
    SETTINGS.cMaxTubes = 12;
    StoreSettings();
    Start();
    Key("ctrl+h");
    ASSERT_TRUE(Still());
    ASSERT_TRUE(DrawThenPause(1000, 200)); // trails to cover
    const RECTL c = ClientOnScreen();
    CoverAndUncover(this, Host(), c);
    Idle();
    const pm::PixelBuffer shot = Host().Shot();
    int painted = 0;
    for (LONG y = c.yBottom + 20; y < c.yBottom + 160; ++y) {
        for (LONG x = c.xLeft + 20; x < c.xLeft + 220; ++x) {
            painted += (shot.At(x, y) & 0xFFFFFF) != 0;
        }
    }
    EXPECT_EQ(painted, 0);
    EXPECT_EQ(Stop(), 0);
}

constexpr ULONG kBlue = 0x0000FF;

int CountOther(const std::vector<ULONG>& pels, ULONG colour) {
    int n = 0;
    for (ULONG p : pels) {
        n += p != colour;
    }
    return n;
}

// Memory Pig Mode on a blue background, where pels the program never drew
// (black) stand out.
class MemPig : public ZelkTest {
  protected:
    void SetUp() override {
        SetDefaultSettings();
        SETTINGS.fMemPig = 1;
        SETTINGS.cMaxTubes = 12;
        SETTINGS.lBackgroundColor = CLR_BLUE;
        StoreSettings();
    }

    // Pauses the program and waits until the frame in progress is finished.
    void PauseAndPark() {
        Key("ctrl+h");
        ASSERT_EQ(SETTINGS.fPaused, 1);
        ASSERT_TRUE(Still());
    }

    // The bitmap's size and how many of its pels are not `colour`, read
    // while no frame is drawn.
    struct Count {
        int cx = 0;
        int cy = 0;
        int other = 0;
        // Outside the first 1200 x 1200 pels, which the first frames may draw
        // on before the client's first size change sets the viewport.
        int otherBeyondPage = 0;
    };
    static Count CountBitmap(ULONG colour) {
        Count c;
        DosSemRequest(&semDraw, SEM_INDEFINITE_WAIT);
        const HBITMAP hbm = GpiSetBitmap(hpsMem, 0);
        GpiSetBitmap(hpsMem, hbm);
        if (auto bm = pm::gpi::FindBitmap(hbm)) {
            const pm::PixelView v = bm->View();
            c.cx = v.width;
            c.cy = v.height;
            for (int y = 0; y < v.height; ++y) {
                for (int x = 0; x < v.width; ++x) {
                    c.other += (v.At(x, y) & 0xFFFFFF) != colour;
                    c.otherBeyondPage +=
                        (x >= 1200 || y >= 1200) && (v.At(x, y) & 0xFFFFFF) != colour;
                }
            }
        }
        DosSemClear(&semDraw);
        return c;
    }
};

TEST_F(MemPig, StartsAllInTheBackgroundOnAScreenLargerThanItsPage) {
    SetScreen(1400, 1300);
    Start();
    PauseAndPark();
    const Count c = CountBitmap(kBlue);
    EXPECT_EQ(c.cx, 1400);
    EXPECT_EQ(c.cy, 1300);
    EXPECT_EQ(c.otherBeyondPage, 0);
    EXPECT_EQ(Stop(), 0);
}

TEST_F(MemPig, FollowsTheScreenAsItGrows) {
    Start();
    // A maximised window grows with the screen and is cleared: every pel of
    // it shows the background, beyond the old screen's size too.
    WinSetWindowPos(Frame(), 0, 0, 0, 0, 0, SWP_MAXIMIZE);
    WaitFrames(50);
    PauseAndPark();
    Host().HostSize(900, 700);
    Idle();
    const RECTL c = ClientOnScreen();
    ASSERT_GT(c.xRight, kWidth);
    ASSERT_GT(c.yTop, kHeight);
    EXPECT_EQ(CountOther(ClientPels(), kBlue), 0);
    const Count m = CountBitmap(kBlue);
    EXPECT_EQ(m.cx, 900);
    EXPECT_EQ(m.cy, 700);
    EXPECT_EQ(m.other, 0);

    // Trails drawn there afterwards survive covering, as anywhere else.
    Key("ctrl+h");
    WaitFrames(200);
    PauseAndPark();
    const auto before = ClientPels();
    EXPECT_GT(CountOther(before, kBlue), 0);
    {
        Cover cover(RECTL{kWidth - 40, kHeight - 100, c.xRight - 10, c.yTop - 10});
        cover.Pump(Host());
        cover.Remove();
        cover.Pump(Host());
    }
    EXPECT_EQ(ClientPels(), before);
    EXPECT_EQ(Stop(), 0);
}

TEST_F(MemPig, KeepsThePictureWhenTheScreenChangesSize) {
    Start();
    // Where the window stays on the smaller screen below as well.
    WinSetWindowPos(Frame(), 0, 40, 100, 0, 0, SWP_MOVE);
    WaitFrames(200);
    PauseAndPark();
    const auto before = ClientPels();
    ASSERT_GT(CountOther(before, kBlue), 0);
    // The window only moves (with the top edge) and keeps its picture, which
    // the new bitmap holds: the screen is all painted again from it.
    for (auto [w, h] : {std::pair{800, 600}, std::pair{600, 440}}) {
        Host().HostSize(w, h);
        Idle();
        ASSERT_EQ(WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN), w);
        EXPECT_EQ(ClientPels(), before);
        const Count m = CountBitmap(kBlue);
        EXPECT_EQ(m.cx, w);
        EXPECT_EQ(m.cy, h);
    }
    EXPECT_EQ(Stop(), 0);
}

TEST_F(MemPig, TrailsDrawnUnderAnOpenMenuShowWhenItCloses) {
    Start();
    WaitFrames(20);
    Key("f10");
    Key("enter"); // the Commands pull-down, over the picture
    WaitFrames(120);
    Key("esc");
    Key("esc");
    PauseAndPark();
    // What shows where the menu was is what the bitmap holds: covering the
    // whole client and uncovering it paints it all from there again.
    const auto shown = ClientPels();
    ASSERT_GT(CountOther(shown, kBlue), 0);
    {
        Cover cover(ClientOnScreen());
        cover.Pump(Host());
        cover.Remove();
        cover.Pump(Host());
    }
    const auto painted = ClientPels();
    ASSERT_EQ(painted.size(), shown.size());
    int stale = 0;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        stale += painted[i] != shown[i];
    }
    EXPECT_EQ(stale, 0);
    EXPECT_EQ(Stop(), 0);
}

TEST_F(Program, CommandsArriveWhileThePaintThreadRuns) {
    Start();
    const char* keys[] = {"ctrl+p", "ctrl+f", "ctrl+v", "ctrl+r", "ctrl+c", "ctrl+p",
                          "ctrl+f", "ctrl+v", "ctrl+r", "ctrl+a", "ctrl+a"};
    for (int round = 0; round < 3; ++round) {
        for (const char* k : keys) {
            Host().Key(k); // without waiting: the commands overtake the frames
        }
        for (USHORT id : {33, 34, 31, 43, 40, 41, 32}) {
            WinPostMsg(Client(), WM_COMMAND, MPFROMSHORT(id), nullptr);
        }
        SWP s;
        WinQueryWindowPos(Frame(), &s);
        WinSetWindowPos(Frame(), 0, 0, 0, s.cx - 10 + 20 * (round % 2), s.cy, SWP_SIZE);
    }
    Idle();
    EXPECT_EQ(SETTINGS.fPlaid, 0);
    EXPECT_EQ(Stop(), 0);
}

TEST_F(Program, CloseFromTheSystemMenuEndsWithStatusZero) {
    Start();
    HWND sysmenu = WinWindowFromID(Frame(), FID_SYSMENU);
    SWP b;
    WinQueryWindowPos(sysmenu, &b);
    POINTL p{b.cx / 2, b.cy / 2};
    WinMapWindowPoints(sysmenu, HWND_DESKTOP, &p, 1);
    Host().DoubleClick(1, p.x, p.y);
    // The program ends by itself.
    EXPECT_EQ(StopWhenEnded(), 0);
}

} // namespace
} // namespace zelktest
