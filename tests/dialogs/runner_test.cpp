// The dialog runner as a user meets it: every dialog opens from its menu
// item (through the keyboard's menu) and its accelerator, the simulation
// stands still and the AutoRestart count is frozen while it is up, and the
// picture is as it was when it closes. A dialog id the runner does not know
// is reported and leaves the simulation running.
#include <atomic>
#include <thread>

#include "core/bodies.h"
#include "dialogs/dialogs.h"
#include "dialogs_fixture.h"
#include "shell/app.h"
#include "shell/commands.h"
#include "shell/paintthread.h"
#include "shell/rundialog.h"

namespace zelktest {
namespace {

using Runner = DialogTest;

const struct {
    const char* how;
    USHORT idDlg;
    std::initializer_list<const char*> open;
    const char* close;
} kOpenings[] = {
    {"About from the menu", IDD_ABOUT, {"f10", "down", "a"}, "enter"},
    {"About closed by Escape", IDD_ABOUT, {"f10", "down", "a"}, "esc"},
    {"Options from the menu", IDD_OPTIONS, {"f10", "right", "down", "o"}, "esc"},
    {"Options by Ctrl+O", IDD_OPTIONS, {"ctrl+o"}, "esc"},
    {"Active Shapes from the menu", IDD_SHAPES, {"f10", "right", "down", "s"}, "esc"},
    {"Active Shapes by Ctrl+S", IDD_SHAPES, {"ctrl+s"}, "esc"},
    {"Help from the menu bar", IDD_HELP, {"f10", "h"}, "enter"},
    {"Help closed by Escape", IDD_HELP, {"f10", "h"}, "esc"},
};

TEST_F(Runner, EveryDialogStopsTheSimulationAndFreezesAutoRestartWhileItIsUp) {
    Start();
    for (const auto& c : kOpenings) {
        SCOPED_TRACE(c.how);
        WaitFrames(1);
        for (const char* key : c.open) {
            Host().Key(key);
        }
        const HWND hwndDlg = WaitDialog(c.idDlg);
        ASSERT_NE(hwndDlg, 0u);
        EXPECT_EQ(fInDialog, 1);
        EXPECT_FALSE(WinIsWindowEnabled(Frame()));
        EXPECT_TRUE(WaitFor([] { return pm::kernel::IsWaiting(tidPaint); }));
        const ULONG cFrames = QueryFramesDrawnForTest();
        // The AutoRestart timer's ticks reach the client, and count nothing.
        const SHORT cSeconds = cRestartSeconds;
        for (int i = 0; i < 3; ++i) {
            WinSendMsg(Client(), WM_TIMER, MPFROMSHORT(ID_RESTARTTIMER), nullptr);
        }
        EXPECT_EQ(cRestartSeconds, cSeconds);
        Idle();
        EXPECT_EQ(QueryFramesDrawnForTest(), cFrames);

        Key(c.close);
        ASSERT_TRUE(WaitClosed(c.idDlg));
        EXPECT_EQ(Focus(), Client());
        // Running again, and counting. The paint thread has been resumed, so
        // the runner is through; the tick, handled by the main thread, makes
        // what it did visible here.
        WaitFrames(2);
        WinSendMsg(Client(), WM_TIMER, MPFROMSHORT(ID_RESTARTTIMER), nullptr);
        EXPECT_NE(cRestartSeconds, cSeconds);
        EXPECT_EQ(fInDialog, 0);
    }
    EXPECT_EQ(Stop(), 0);
}

TEST_F(Runner, EveryDialogClosesWithThePictureAsItWas) {
    Start();
    WaitFrames(30);
    Key("ctrl+h"); // Pause: the picture stays as it is
    ASSERT_TRUE(Still());
    const std::vector<ULONG> before = ClientPels();
    for (const auto& c : kOpenings) {
        SCOPED_TRACE(c.how);
        for (const char* key : c.open) {
            Host().Key(key);
        }
        ASSERT_NE(WaitDialog(c.idDlg), 0u);
        EXPECT_NE(ClientPels(), before); // the dialog lies over the client
        Key(c.close);
        ASSERT_TRUE(WaitClosed(c.idDlg));
        ASSERT_TRUE(Still());
        EXPECT_EQ(ClientPels(), before);
    }
    EXPECT_EQ(Stop(), 0);
}

// Closing the host window (every frame gets WM_CLOSE) or Quit from outside
// ends the program with any dialog up.
TEST_F(Runner, TheProgramEndsWithADialogUp) {
    for (USHORT idDlg : {IDD_ABOUT, IDD_OPTIONS, IDD_HELP, IDD_SHAPES}) {
        for (bool fHostQuit : {true, false}) {
            SCOPED_TRACE(testing::Message() << idDlg << (fHostQuit ? " host closed" : " Quit"));
            Start();
            WinPostMsg(Client(), WM_COMMAND,
                       MPFROMSHORT(idDlg == IDD_ABOUT     ? IDM_ABOUT
                                   : idDlg == IDD_OPTIONS ? IDM_OPTIONS
                                   : idDlg == IDD_HELP    ? IDM_HELP
                                                          : IDM_SHAPES),
                       nullptr);
            ASSERT_NE(WaitDialog(idDlg), 0u);
            if (fHostQuit) {
                Host().Quit();
                EXPECT_EQ(StopWhenEnded(), 0);
            } else {
                EXPECT_EQ(Stop(), 0);
            }
        }
    }
}

TEST_F(Runner, AnUnknownDialogIsReportedAndTheSimulationGoesOn) {
    Start();
    // From a thread without a queue, as the runner's message box allows.
    std::thread runner([] { RunDialog(42, hwndFrame); });
    ASSERT_TRUE(WaitLogged("msgbox PM ZELK!: Bad Dialog Proc"));
    EXPECT_EQ(fInDialog, 0);
    WaitFrames(2); // the paint thread was never suspended
    ASSERT_TRUE(WaitBox());
    Key("enter");
    runner.join();
    EXPECT_TRUE(WaitLogged("msgbox-result 1"));
    EXPECT_EQ(Stop(), 0);
}

} // namespace
} // namespace zelktest
