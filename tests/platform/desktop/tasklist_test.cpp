// The shell's task list, driven as a user drives it: Ctrl+Esc brings it up
// over the program, Enter switches to the selected program, Delete closes
// it, Esc hides the list; the buttons' mnemonics and Tab; the launcher's
// button brings it up too.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <unistd.h>

#include "platform/boot.h"
#include "platform/desktop/desktop.h"
#include "platform/host/headless.h"
#include "platform/pm.h"
#include "runtime_folder.h"

namespace {

// Runs each test on a fresh headless desktop with one program window entered in the switch list,
// sends keys or a click, and checks what is visible, active, focused or asked to close. The window
// procedure turns WM_CLOSE into a count in g_closes, which the tests read. Input and the program's
// own messages are handled some time after they are sent, so state is read only after Settle has
// pumped the test's queue and waited for the desktop.
std::atomic<int> g_closes{0};

MRESULT ClientProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    // Counting the request without passing it to WinDefWindowProc leaves the window alive, so one
    // test can ask for a close several times and still expect frame_ to become active again.
    if (msg == WM_CLOSE) {
        ++g_closes;
        return nullptr;
    }
    if (msg == WM_PAINT) {
        RECTL r;
        HPS hps = WinBeginPaint(hwnd, 0, &r);
        WinFillRect(hps, &r, CLR_WHITE);
        WinEndPaint(hps);
        return nullptr;
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

class TaskList : public ::testing::Test {
  protected:
    void SetUp() override {
        g_closes = 0;
        pmtest::UseOwnRuntimeFolder();
        desktop_ = std::make_unique<pm::HeadlessDesktop>();
        hab_ = WinInitialize(0);
        hmq_ = WinCreateMsgQueue(hab_, 0);
        WinRegisterClass(hab_, "TaskListTest", ClientProc, 0, 0);
        // FCF_TASKLIST is absent, so the frame does not enter itself in the switch list; SetUp
        // adds the entry by hand below.
        ULONG fcf = FCF_TITLEBAR | FCF_SIZEBORDER;
        HWND client;
        frame_ =
            WinCreateStdWindow(HWND_DESKTOP, 0, &fcf, "TaskListTest", "Program", 0, 0, 0, &client);
        WinSetWindowPos(frame_, HWND_TOP, 20, 20, 200, 150,
                        SWP_MOVE | SWP_SIZE | SWP_SHOW | SWP_ACTIVATE | SWP_ZORDER);
        SWCNTRL sw{};
        sw.hwnd = frame_;
        sw.uchVisibility = SWL_VISIBLE;
        sw.fbJump = SWL_JUMPABLE;
        std::strcpy(sw.szSwtitle, "Program");
        hswitch_ = WinAddSwitchEntry(&sw);
        tasks_ = pm::desktop::ShellTasksWindow();
        Settle();
    }
    void TearDown() override {
        // Taken down against the order of SetUp: window, queue, anchor block, and last the desktop
        // they ran on.
        WinDestroyWindow(frame_);
        WinDestroyMsgQueue(hmq_);
        WinTerminate(hab_);
        desktop_.reset();
    }
    // Lets our queue and the desktop's handle what is pending.
    void Settle() {
        // One pass is not enough: a message dispatched here can give the desktop new work, whose
        // result can land in this queue again, so the two sides take turns.
        for (int i = 0; i < 20; ++i) {
            QMSG q;
            while (WinPeekMsg(hab_, &q, 0, 0, 0, PM_REMOVE)) {
                WinDispatchMsg(hab_, &q);
            }
            desktop_->Host().WaitIdle(std::chrono::milliseconds(200));
        }
    }
    void Key(const char* name) {
        desktop_->Host().Key(name);
        Settle();
    }
    bool Up() { return WinIsWindowVisible(tasks_); }

    std::unique_ptr<pm::HeadlessDesktop> desktop_;
    HAB hab_ = 0;
    HMQ hmq_ = 0;
    HWND frame_ = 0;
    HWND tasks_ = 0;
    HSWITCH hswitch_ = 0;
};

TEST_F(TaskList, CtrlEscBringsItUpAndEnterSwitches) {
    ASSERT_NE(tasks_, 0u);
    EXPECT_FALSE(Up());
    Key("ctrl+esc");
    ASSERT_TRUE(Up());
    EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), tasks_);
    Key("enter");
    EXPECT_FALSE(Up());
    EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), frame_);
    EXPECT_EQ(g_closes, 0);
}

TEST_F(TaskList, DeleteClosesTheProgramAndEscHides) {
    g_closes = 0;
    Key("ctrl+esc");
    Key("delete");
    EXPECT_EQ(g_closes, 1);
    Key("esc");
    EXPECT_FALSE(Up());
    // The keys go to the window beneath, not to the hidden list.
    EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), frame_);
}

TEST_F(TaskList, MnemonicsPressTheButtons) {
    const struct {
        const char* key;
        bool up;    // the list is still up afterwards
        int closes; // WM_CLOSE sent to the program
    } cases[] = {
        {"s", false, 0}, {"alt+s", false, 0}, {"c", true, 1},        {"alt+c", true, 1},
        {"h", false, 0}, {"alt+h", false, 0}, {"shift+h", false, 0}, {"x", true, 0},
    };
    for (const auto& c : cases) {
        // The "c" cases raise the count to 1, so each key starts from zero.
        g_closes = 0;
        Key("ctrl+esc");
        ASSERT_TRUE(Up());
        Key(c.key);
        EXPECT_EQ(Up(), c.up) << c.key;
        EXPECT_EQ(g_closes, c.closes) << c.key;
        if (!c.up) {
            EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), frame_) << c.key;
        }
        // Hides the list where the key left it up, so that the next ctrl+esc starts from a hidden
        // one.
        Key("esc");
    }
}

TEST_F(TaskList, TabReachesTheButtons) {
    Key("ctrl+esc");
    const HWND client = WinWindowFromID(tasks_, FID_CLIENT);
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), client);
    Key("tab");
    EXPECT_EQ(WinQueryWindowUShort(WinQueryFocus(HWND_DESKTOP), QWS_ID), 1); // Switch to
    Key("shift+tab");
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), client);
    // Going back from the client wraps round to the last button.
    Key("shift+tab");
    Key("enter"); // on Hide
    EXPECT_FALSE(Up());
    EXPECT_EQ(g_closes, 0);
    Key("ctrl+esc");
    // Reopening puts the focus on the client again, so two tabs reach Switch to, then Close. Had
    // it stayed on Hide, they would end on Switch to.
    Key("tab");
    Key("tab");
    g_closes = 0;
    Key("space"); // on Close
    EXPECT_EQ(g_closes, 1);
    EXPECT_TRUE(Up());
}

TEST_F(TaskList, TheLauncherBringsItUp) {
    const HWND launcher = pm::desktop::ShellMainWindow();
    SWP swp;
    WinQueryWindowPos(launcher, &swp);
    // Window coordinates count up from the bottom, so this point is 12 pels above the lower edge,
    // midway across.
    desktop_->Host().Click(1, swp.x + swp.cx / 2, swp.y + 12); // its button fills the client
    Settle();
    EXPECT_TRUE(Up());
}

} // namespace
