// The message box, driven by injected input. A box runs on the test's
// thread; a second thread waits until it is up and then types, clicks and
// looks.
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <unistd.h>

#include "dialog_fixture.h"
#include "platform/gpi/text/font.h"
#include "platform/win/controls.h"

namespace wintest {
namespace {

using namespace std::chrono_literals;

// ---- finding and running a box ----------------------------------------------------

HWND FindTopLevel(const char* caption) {
    // Looks a window up by caption among the desktop's children. The caption alone is not enough:
    // a hidden window with the same text is passed over, and 0 means no visible match at this
    // moment.
    HWND found = 0;
    HENUM he = WinBeginEnumWindows(HWND_DESKTOP);
    for (HWND h; (h = WinGetNextWindow(he));) {
        // The enumeration hands each window back locked. Releasing the lock here, before any test
        // of the window, means no path through the loop can leave one locked.
        WinLockWindow(h, FALSE);
        char text[128];
        WinQueryWindowText(h, sizeof text, text);
        // The first visible match is kept, and the walk still runs to its end. A caption of 128
        // characters or more is cut to fit the buffer and so matches nothing.
        if (!found && std::string(text) == caption && WinIsWindowVisible(h)) {
            found = h;
        }
    }
    WinEndEnumWindows(he);
    return found;
}

// The box with this caption once it is up (shown, the focus on one of its
// buttons), or 0.
HWND WaitForBox(const char* caption) {
    // Polls for about ten seconds at most (2000 times 5 ms), so a box that never comes up yields 0
    // rather than a hang.
    for (int i = 0; i < 2000; ++i) {
        const HWND box = FindTopLevel(caption);
        const HWND focus = WinQueryFocus(HWND_DESKTOP);
        // The buttons are children of the box's client window, not of its frame, hence the
        // comparison with FID_CLIENT. Being visible is not enough: a key typed before a button has
        // the focus would go elsewhere.
        if (box && focus && WinQueryWindow(focus, QW_PARENT) == WinWindowFromID(box, FID_CLIENT)) {
            return box;
        }
        std::this_thread::sleep_for(5ms);
    }
    return 0;
}

// Needs two lookups because the buttons sit one level below the frame. A button's window id is the
// MBID_ value that the box returns for it, so tests name buttons by their answers.
HWND BoxButton(HWND box, USHORT id) {
    return WinWindowFromID(WinWindowFromID(box, FID_CLIENT), id);
}

// What a test passes to WinMessageBox; each test changes just the fields it is about. A null
// caption is allowed, and RunBox then looks for the box under "Message".
struct BoxArgs {
    ULONG style = MB_OK;
    const char* text = "Text";
    const char* caption = "Caption";
    HWND owner = HWND_DESKTOP;
    USHORT id = 0;
};

// Filled in by two threads: the box's thread writes result, the helper writes the two flags.
// RunBox joins the helper before returning, so callers may read all of it without locking.
struct BoxRun {
    USHORT result = 0;
    bool sawBox = false;
    bool rescued = false; // the box did not end and was ended by force
};

// Runs the box on this thread; `act` runs on another as soon as it is up.
BoxRun RunBox(HMQ hmq, const BoxArgs& a, const std::function<void(HWND box)>& act) {
    BoxRun run;
    std::atomic<bool> returned{false};
    // The helper has to exist before WinMessageBox is called, because that call does not return
    // until the box is answered. Everything it captures by reference outlives it thanks to the
    // join below.
    std::thread helper([&] {
        const HWND box = WaitForBox(a.caption ? a.caption : "Message");
        run.sawBox = box != 0;
        if (box) {
            act(box);
        }
        // Gives the box about ten seconds (1000 times 10 ms) to end after act has run. The wait
        // also takes place if the box was never seen, in which case act is skipped.
        for (int i = 0; i < 1000 && !returned; ++i) {
            std::this_thread::sleep_for(10ms);
        }
        if (!returned) {
            // The WM_QUIT makes the box return its dismiss answer, which can equal the answer a
            // test hopes for: MBID_OK for MB_OK, MBID_CANCEL for MB_OKCANCEL. Such a test must
            // check this flag as well as the result.
            run.rescued = true; // so that a failure cannot hang the suite
            WinPostQueueMsg(hmq, WM_QUIT, nullptr, nullptr);
        }
    });
    run.result = WinMessageBox(HWND_DESKTOP, a.owner, a.text, a.caption, a.id, a.style);
    // Must come before the join, or the helper would sit out its full wait and then post a stray
    // WM_QUIT to a queue whose box has already gone.
    returned = true;
    helper.join();
    return run;
}

using MessageBox = WinFixture;

TEST_F(MessageBox, KeysChooseTheAnswer) {
    struct Stroke {
        USHORT vkey, ch, shift;
    };
    const Stroke enter{VK_NEWLINE, '\r', 0}, kpEnter{VK_ENTER, '\r', 0}, esc{VK_ESC, 0, 0},
        tab{VK_TAB, '\t', 0}, backTab{VK_BACKTAB, 0, KC_SHIFT}, right{VK_RIGHT, 0, 0},
        left{VK_LEFT, 0, 0}, space{VK_SPACE, ' ', 0};
    // Each row types its keys into a fresh box. In the arrow row the focus starts on Retry and
    // goes to Cancel, Retry and Cancel again, where Enter answers MBID_CANCEL. In the Esc row for
    // Yes and No, the Enter that follows can give MBID_YES only if Esc left the box up.
    const struct {
        const char* what;
        ULONG style;
        std::vector<Stroke> keys;
        USHORT expected;
    } cases[] = {
        {"Enter on OK", MB_OK, {enter}, MBID_OK},
        {"keypad Enter", MB_OKCANCEL, {kpEnter}, MBID_OK},
        {"Esc on OK and Cancel", MB_OKCANCEL, {esc}, MBID_CANCEL},
        {"Esc on OK alone", MB_OK, {esc}, MBID_OK},
        {"Esc does nothing on Yes and No", MB_YESNO, {esc, enter}, MBID_YES},
        {"the second button as default", MB_YESNO | MB_DEFBUTTON2, {enter}, MBID_NO},
        {"a third default that is not there", MB_OKCANCEL | MB_DEFBUTTON3, {enter}, MBID_OK},
        {"Tab moves on", MB_YESNOCANCEL, {tab, enter}, MBID_NO},
        {"Shift+Tab wraps round", MB_YESNOCANCEL, {backTab, enter}, MBID_CANCEL},
        {"arrow keys", MB_RETRYCANCEL, {right, left, right, enter}, MBID_CANCEL},
        {"a mnemonic", MB_YESNOCANCEL, {{0, 'n', 0}}, MBID_NO},
        {"a mnemonic in upper case", MB_RETRYCANCEL, {{0, 'R', KC_SHIFT}}, MBID_RETRY},
        {"a letter that is no mnemonic", MB_YESNO, {{0, 'q', 0}, enter}, MBID_YES},
        {"Space on the focused button", MB_OKCANCEL | MB_DEFBUTTON2, {space}, MBID_CANCEL},
        {"Enter", MB_ENTER, {enter}, MBID_ENTER},
    };
    for (const auto& c : cases) {
        BoxArgs args;
        args.style = c.style;
        const BoxRun run = RunBox(hmq, args, [&](HWND) {
            // The strokes are injected one after another without waiting for the box to react;
            // their order in the input is what carries a sequence such as Tab, then Enter.
            for (const Stroke& k : c.keys) {
                PressKey(k.vkey, k.ch, k.shift);
            }
        });
        EXPECT_TRUE(run.sawBox) << c.what;
        EXPECT_FALSE(run.rescued) << c.what;
        EXPECT_EQ(run.result, c.expected) << c.what;
        Pump();
    }
}

TEST_F(MessageBox, DefaultEmphasisFollowsTheFocus) {
    BoxArgs args;
    args.style = MB_YESNOCANCEL;
    // The starting values are the opposite of what is expected, so the test fails if the helper
    // never gets to look at the buttons.
    bool yesFirst = false, noAfterTab = false, yesAfterTab = true;
    const BoxRun run = RunBox(hmq, args, [&](HWND box) {
        auto isDefault = [&](USHORT id) {
            return (WinQueryWindowULong(BoxButton(box, id), QWL_STYLE) & BS_DEFAULT) != 0;
        };
        yesFirst = isDefault(MBID_YES) && !isDefault(MBID_NO);
        PressKey(VK_TAB, '\t');
        // The Tab is handled on the box's thread, so the helper polls for up to two seconds until
        // the focus has reached No.
        for (int i = 0; i < 400 && WinQueryFocus(HWND_DESKTOP) != BoxButton(box, MBID_NO); ++i) {
            std::this_thread::sleep_for(5ms);
        }
        // The focus having moved does not prove that both buttons' styles have been updated, so
        // the input is left to settle before they are read.
        pm::win::WaitIdle(2s);
        noAfterTab = isDefault(MBID_NO);
        yesAfterTab = isDefault(MBID_YES);
        PressKey(VK_ESC);
    });
    EXPECT_EQ(run.result, MBID_CANCEL);
    EXPECT_TRUE(yesFirst);
    EXPECT_TRUE(noAfterTab);
    EXPECT_FALSE(yesAfterTab);
}

TEST_F(MessageBox, ClickingAButtonAnswers) {
    BoxArgs args;
    args.style = MB_OKCANCEL | MB_ICONHAND;
    const BoxRun run =
        RunBox(hmq, args, [](HWND box) { ClickAt(Centre(BoxButton(box, MBID_CANCEL))); });
    // MBID_CANCEL is also what a forced WM_QUIT yields for this style, so the result by itself
    // would not prove that the click worked.
    EXPECT_FALSE(run.rescued);
    EXPECT_EQ(run.result, MBID_CANCEL);
}

TEST_F(MessageBox, ACaptureOfTheThreadDoesNotTakeTheBoxsClicks) {
    HWND a = Make(HWND_DESKTOP, 0, 0, 60, 60, CLR_RED);
    Pump();
    // With the capture set, button messages would go to this window wherever the pointer is. The
    // box has to get its clicks all the same, and the log at the end shows that none reached this
    // window.
    WinSetCapture(HWND_DESKTOP, a); // as a press that opens a box would leave it
    BoxArgs args;
    args.style = MB_OKCANCEL;
    const BoxRun run =
        RunBox(hmq, args, [](HWND box) { ClickAt(Centre(BoxButton(box, MBID_CANCEL))); });
    EXPECT_FALSE(run.rescued);
    EXPECT_EQ(run.result, MBID_CANCEL);
    EXPECT_TRUE(Log(a, WM_BUTTON1DOWN).empty());
}

TEST_F(MessageBox, CaptionIdAndPlace) {
    const struct {
        const char* caption;
        const char* shown;
        USHORT id;
    } cases[] = {{"Zelk!", "Zelk!", 23}, {nullptr, "Message", 0}};
    for (const auto& c : cases) {
        BoxArgs args;
        args.caption = c.caption;
        args.id = c.id;
        std::string text;
        // Neither expected id (23 or 0) is 0xFFFF, so a value that was never read cannot pass.
        USHORT id = 0xFFFF;
        SWP s{};
        bool active = false, top = false, focus = false;
        const BoxRun run = RunBox(hmq, args, [&](HWND box) {
            char buf[64];
            WinQueryWindowText(box, sizeof buf, buf);
            text = buf;
            id = WinQueryWindowUShort(box, QWS_ID);
            WinQueryWindowPos(box, &s);
            active = WinQueryActiveWindow(HWND_DESKTOP) == box;
            top = WinQueryWindow(HWND_DESKTOP, QW_TOP) == box;
            focus = WinQueryFocus(HWND_DESKTOP) == BoxButton(box, MBID_OK);
            PressKey(VK_NEWLINE, '\r');
        });
        EXPECT_TRUE(run.sawBox) << c.shown;
        EXPECT_EQ(run.result, MBID_OK) << c.shown;
        EXPECT_EQ(text, c.shown);
        EXPECT_EQ(id, c.id) << c.shown;
        EXPECT_TRUE(active && top && focus) << c.shown;
        // One pel of slack allows for halving odd sizes in whole numbers; the size of the box
        // depends on its text and is not fixed here.
        EXPECT_LE(std::abs(s.x + s.cx / 2 - kWidth / 2), 1) << c.shown;
        EXPECT_LE(std::abs(s.y + s.cy / 2 - kHeight / 2), 1) << c.shown;
        Pump();
    }

    // On an owner that is a real window, the box is centred on the owner.
    HWND owner = Make(HWND_DESKTOP, 150, 100, 160, 120, CLR_RED);
    Pump();
    BoxArgs args;
    args.owner = owner;
    args.text = "Hi";
    SWP s{};
    RunBox(hmq, args, [&](HWND box) {
        WinQueryWindowPos(box, &s);
        PressKey(VK_NEWLINE, '\r');
    });
    // The owner's centre is 150 + 160 / 2 = 230 across and 100 + 120 / 2 = 160 up. A box 101 wide
    // would start at 150 + 59 / 2 = 179, and 179 + 50 = 229 is within the slack.
    EXPECT_LE(std::abs(s.x + s.cx / 2 - 230), 1);
    EXPECT_LE(std::abs(s.y + s.cy / 2 - 160), 1);
}

TEST_F(MessageBox, TextIsWrappedToTheScreen) {
    if (!pm::text::Available()) {
        GTEST_SKIP() << "the system font is not installed: texts have no width";
    }
    // Shows a box with this text, notes its position and size while it is up, and dismisses it.
    // The numbers have to be taken inside the callback, as the window is gone once RunBox returns.
    auto sizeFor = [&](const char* text) {
        BoxArgs args;
        args.text = text;
        SWP s{};
        RunBox(hmq, args, [&](HWND box) {
            WinQueryWindowPos(box, &s);
            PressKey(VK_NEWLINE, '\r');
        });
        Pump();
        return s;
    };
    const SWP one = sizeFor("Short");
    const SWP two = sizeFor("Short\nlines");
    const SWP many = sizeFor("A rather long message that cannot possibly fit on one line of a "
                             "screen as narrow as this one, so it wraps at its spaces.");
    EXPECT_GT(two.cy, one.cy);
    // The long text holds no line break, so a box taller than the two-line one can come only from
    // wrapping.
    EXPECT_GT(many.cy, two.cy);
    EXPECT_LE(many.cx, kWidth);
    EXPECT_GE(many.x, 0);
    EXPECT_GE(many.y, 0);
}

TEST_F(MessageBox, LogsWhatWasShownAndAnswered) {
    // The process id keeps test runs that go on at the same time from sharing a log. Any leftover
    // file is removed first because the comparison below is of the whole file.
    const std::string path = testing::TempDir() + "msgbox-log-" + std::to_string(getpid()) + ".txt";
    std::remove(path.c_str());
    setenv("PM_LOG", path.c_str(), 1);
    BoxArgs args;
    args.caption = "Cap";
    args.text = "two\nlines";
    RunBox(hmq, args, [](HWND) { PressKey(VK_NEWLINE, '\r'); });
    args.caption = nullptr;
    args.text = "x";
    args.style = MB_OKCANCEL;
    RunBox(hmq, args, [](HWND) { PressKey(VK_ESC); });
    // A log that cannot be written does not stop the box.
    setenv("PM_LOG", "/nonexistent-directory/log", 1);
    args.caption = "Still";
    const BoxRun run = RunBox(hmq, args, [](HWND) { PressKey(VK_NEWLINE, '\r'); });
    // The environment belongs to the whole process, so a setting left behind would carry over into
    // the tests that run after this one.
    unsetenv("PM_LOG");
    EXPECT_EQ(run.result, MBID_OK);

    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    // Each box gives two lines, one for what it showed and one for the answer's number: 1 for
    // MBID_OK, 2 for MBID_CANCEL. The line break in the text becomes a space, keeping one entry to
    // a line, and a null caption is logged as "Message". Nothing from the "Still" box may appear
    // here.
    EXPECT_EQ(lines, (std::vector<std::string>{"msgbox Cap: two lines", "msgbox-result 1",
                                               "msgbox Message: x", "msgbox-result 2"}));
    std::remove(path.c_str());
}

TEST_F(MessageBox, AThreadWithoutAQueueGetsOneForTheBox) {
    std::atomic<USHORT> r{0};
    std::thread other(
        [&] { r = WinMessageBox(HWND_DESKTOP, HWND_DESKTOP, "text", "Queueless", 0, MB_OK); });
    // The key must find the box active, with its button focused.
    HWND box = 0;
    // RunBox is no use here, since it runs the box on the test's own thread and queue. This loop
    // does the waiting instead, for about four seconds at most (2000 times 2 ms).
    for (int i = 0; i < 2000; ++i) {
        box = FindTopLevel("Queueless");
        if (box && WinQueryActiveWindow(HWND_DESKTOP) == box && WinQueryFocus(HWND_DESKTOP) &&
            WinIsChild(WinQueryFocus(HWND_DESKTOP), box)) {
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_NE(box, 0u);
    pm::win::InputEvent e;
    e.kind = pm::win::InputEvent::Kind::Key;
    e.vkey = VK_NEWLINE;
    e.ch = '\r';
    e.down = true;
    Post(e);
    e.down = false;
    Post(e);
    other.join();
    EXPECT_EQ(r, MBID_OK);
    EXPECT_EQ(FindTopLevel("Queueless"), 0u);
}

TEST(MessageBoxWithoutSystem, IsAnError) {
    // Checked first because with a system running the next call would put up a real box and wait
    // for an answer nobody gives. Plain TEST is used so that no fixture starts one.
    ASSERT_EQ(pm::win::Current(), nullptr);
    EXPECT_EQ(WinMessageBox(HWND_DESKTOP, HWND_DESKTOP, "text", "x", 0, MB_OK), MBID_ERROR);
}

TEST_F(MessageBox, DisablesTheThreadsWindowsAndRestoresThem) {
    ULONG fcf = FCF_TITLEBAR | FCF_BORDER;
    HWND client = 0;
    HWND frame =
        WinCreateStdWindow(HWND_DESKTOP, WS_VISIBLE, &fcf, "Recorder", "Main", 0, 0, 1, &client);
    WinSetWindowPos(frame, 0, 0, 0, 120, 100, SWP_MOVE | SWP_SIZE);
    HWND other = Make(HWND_DESKTOP, 200, 0, 120, 60, CLR_BLUE);
    HWND off = Make(HWND_DESKTOP, 0, 180, 40, 40, CLR_GREEN);
    // Disabled before the box appears, to tell restoring the earlier state apart from simply
    // enabling every window afterwards.
    WinEnableWindow(off, FALSE);
    WinSetActiveWindow(HWND_DESKTOP, frame);
    WinSetFocus(HWND_DESKTOP, client);
    Pump();
    const HWND shell = pm::desktop::ShellMainWindow();
    // Each flag starts as the opposite of its expected value, so a callback that never ran cannot
    // pass.
    bool frameOn = true, otherOn = true, offOn = true, shellOn = false, boxStillActive = false;
    const BoxRun run = RunBox(hmq, BoxArgs{}, [&](HWND box) {
        frameOn = WinIsWindowEnabled(frame);
        otherOn = WinIsWindowEnabled(other);
        offOn = WinIsWindowEnabled(off);
        shellOn = WinIsWindowEnabled(shell); // another thread's
        ClearLog();
        // This is the middle of `other`: 200 + 120 / 2 = 260 across, 0 + 60 / 2 = 30 up. A
        // disabled window must neither record the click nor take the activation from the box.
        ClickAt(POINTL{260, 30});
        pm::win::WaitIdle(2s);
        boxStillActive = WinQueryActiveWindow(HWND_DESKTOP) == box;
        PressKey(VK_NEWLINE, '\r');
    });
    EXPECT_EQ(run.result, MBID_OK);
    EXPECT_FALSE(frameOn);
    EXPECT_FALSE(otherOn);
    EXPECT_FALSE(offOn);
    EXPECT_TRUE(shellOn);
    EXPECT_TRUE(boxStillActive);
    EXPECT_TRUE(Log(other, WM_BUTTON1DOWN).empty());
    Pump();
    EXPECT_TRUE(WinIsWindowEnabled(frame));
    EXPECT_TRUE(WinIsWindowEnabled(other));
    EXPECT_FALSE(WinIsWindowEnabled(off)); // as it was
    EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), frame);
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), client);
}

TEST_F(MessageBox, TheThreadKeepsPaintingTimingAndAnswering) {
    HWND a = Make(HWND_DESKTOP, 0, 0, 60, 60, CLR_RED);
    Pump();
    WinStartTimer(hab, a, 3, 10);
    bool painted = false, ticked = false, updated = false;
    // Starts as something other than null, so the null expected below has to come from the
    // window's reply.
    MRESULT answer = MRFROMLONG(1);
    const BoxRun run = RunBox(hmq, BoxArgs{}, [&](HWND) {
        ClearLog();
        // Invalidated from this thread, painted by the box's thread.
        WinInvalidateRect(a, nullptr, FALSE);
        // The assignment inside the condition keeps the last look at the log in `painted`, which
        // stays false if two seconds pass without a paint. The timer loop below works the same
        // way.
        for (int i = 0; i < 400 && !(painted = !Log(a, WM_PAINT).empty()); ++i) {
            std::this_thread::sleep_for(5ms);
        }
        for (int i = 0; i < 400 && !(ticked = !Log(a, WM_TIMER).empty()); ++i) {
            std::this_thread::sleep_for(5ms);
        }
        // Asked from this thread to paint now, the box's thread paints it.
        ClearLog();
        WinInvalidateRect(a, nullptr, FALSE);
        WinUpdateWindow(a);
        // No polling this time: WinUpdateWindow must not return until the other thread has
        // painted, so the log is read straight away.
        updated = !Log(a, WM_PAINT).empty();
        // The message is sent across threads, so it is answered only if the box's loop serves
        // messages sent to the thread's other windows.
        answer = WinSendMsg(a, WM_USER, MPFROMLONG(7), nullptr);
        PressKey(VK_NEWLINE, '\r');
    });
    WinStopTimer(hab, a, 3);
    EXPECT_EQ(run.result, MBID_OK);
    EXPECT_TRUE(painted);
    EXPECT_TRUE(ticked);
    EXPECT_TRUE(updated);
    EXPECT_EQ(answer, nullptr);
    EXPECT_EQ(Log(a, WM_USER).size(), 1u);
}

TEST_F(MessageBox, QuitAndCloseEndTheBoxWithItsDismissAnswer) {
    // The dismiss answer is Cancel where there is such a button, No for Yes and No, and otherwise
    // the single button. MB_YESNO thus ends with MBID_NO on a quit although Esc does nothing
    // there.
    const struct {
        const char* what;
        ULONG style;
        bool quit; // else WM_CLOSE to the box
        USHORT expected;
    } cases[] = {
        {"quit, OK and Cancel", MB_OKCANCEL, true, MBID_CANCEL},
        {"quit, Yes and No", MB_YESNO, true, MBID_NO},
        {"quit, OK alone", MB_OK, true, MBID_OK},
        {"close, Retry and Cancel", MB_RETRYCANCEL, false, MBID_CANCEL},
        {"close, Enter", MB_ENTER, false, MBID_ENTER},
    };
    for (const auto& c : cases) {
        BoxArgs args;
        args.style = c.style;
        const BoxRun run = RunBox(hmq, args, [&](HWND box) {
            if (c.quit) {
                WinPostQueueMsg(hmq, WM_QUIT, nullptr, nullptr);
            } else {
                WinPostMsg(box, WM_CLOSE, nullptr, nullptr);
            }
        });
        EXPECT_FALSE(run.rescued) << c.what;
        EXPECT_EQ(run.result, c.expected) << c.what;
        EXPECT_EQ(FindTopLevel("Caption"), 0u) << c.what;
        QMSG q;
        // A WM_QUIT that ended the box has to be in the queue again for the program's own loop,
        // while WM_CLOSE must leave none. Taking it out here keeps it from affecting the next
        // case.
        EXPECT_EQ(WinPeekMsg(hab, &q, 0, WM_QUIT, WM_QUIT, PM_REMOVE), c.quit ? TRUE : FALSE)
            << c.what;
        Pump();
    }
}

TEST_F(MessageBox, IconsShowAndTheScreenComesBack) {
    HWND under = Make(HWND_DESKTOP, 0, 0, kWidth, kHeight, CLR_GREEN);
    Pump();
    // The two MB_OK rows are the control: a box without an icon shows no red and no yellow pels,
    // so those counted in the icon rows belong to the icon.
    const struct {
        ULONG style;
        ULONG color;
    } cases[] = {
        {MB_ICONHAND, 0xFF0000},     {MB_ICONEXCLAMATION, 0xFFFF00},
        {MB_ICONQUESTION, 0x0000FF}, {MB_ICONASTERISK, 0x0000FF},
        {MB_OK, 0xFF0000},           {MB_OK, 0xFFFF00},
    };
    for (const auto& c : cases) {
        BoxArgs args;
        args.style = c.style;
        int pels = 0;
        bool covered = false;
        RunBox(hmq, args, [&](HWND box) {
            // The focus is set before the box is necessarily drawn in full, so the pels are read
            // after things have settled.
            pm::win::WaitIdle(2s);
            SWP s;
            WinQueryWindowPos(box, &s);
            covered = Pel(s.x + s.cx / 2, s.y + s.cy / 2) != 0x00FF00;
            for (int y = s.y; y < s.y + s.cy; ++y) {
                for (int x = s.x; x < s.x + s.cx; ++x) {
                    pels += Pel(x, y) == c.color;
                }
            }
            PressKey(VK_NEWLINE, '\r');
        });
        EXPECT_TRUE(covered);
        // The icon styles lie in these bits. When they are all clear, the row expects its colour
        // to be absent.
        if (c.style & 0x00F0) {
            EXPECT_GT(pels, 100) << std::hex << c.style;
        } else {
            EXPECT_EQ(pels, 0) << std::hex << c.color;
        }
        Pump();
        // The box was centred on the screen, so this pel was covered and must show the green
        // window again.
        EXPECT_EQ(Pel(kWidth / 2, kHeight / 2), 0x00FF00u);
    }
    (void)under;
}

TEST_F(MessageBox, MovableOnlyWhenAsked) {
    // The same drag is tried on both styles. Without MB_MOVEABLE it must leave the box where it
    // was, and in both cases the box must still answer Enter afterwards.
    for (ULONG style : {MB_OK, MB_OK | MB_MOVEABLE}) {
        BoxArgs args;
        args.style = style;
        SWP before{}, after{};
        const BoxRun run = RunBox(hmq, args, [&](HWND box) {
            WinQueryWindowPos(box, &before);
            const POINTL p = Centre(WinWindowFromID(box, FID_TITLEBAR));
            MoveTo(p);
            Button1(true, p);
            MoveTo(POINTL{p.x - 20, p.y - 10});
            Button1(false, POINTL{p.x - 20, p.y - 10});
            pm::win::WaitIdle(2s);
            // The frame's drag loop sees that the release ended the drag
            // only when its next message arrives.
            WinPostQueueMsg(hmq, WM_NULL, nullptr, nullptr);
            // Lets the frame deal with that extra message before the position is read; otherwise
            // `after` could still hold the place from before the drag ended.
            pm::win::WaitIdle(2s);
            WinQueryWindowPos(box, &after);
            PressKey(VK_NEWLINE, '\r');
        });
        const bool moved = after.x != before.x || after.y != before.y;
        EXPECT_EQ(moved, (style & MB_MOVEABLE) != 0) << style;
        EXPECT_FALSE(run.rescued) << style;
        EXPECT_EQ(run.result, MBID_OK) << style;
        Pump();
    }
}

} // namespace
} // namespace wintest
