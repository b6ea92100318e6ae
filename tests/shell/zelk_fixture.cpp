/*
 * Runs the program on a second thread of the test process and steers it from the test's thread.
 * The stored settings and pace become lines of a profile file, whose path Start passes on through
 * the environment before it builds the desktop, launches the thread and polls the window list for
 * the frame. Input then goes through the message queue or the host, and Idle waits until it has
 * been dealt with, so a test can look at the result straight away. The exit status is a plain int
 * written by the program's thread, so it is read only after the join.
 */
#include "zelk_fixture.h"

#include "platform/win/system.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "runtime_folder.h"
#include "shell/app.h"
#include "shell/paintthread.h"
#include "shell/startup.h"

namespace zelktest {

// Rewrites the whole file, so a PACE line stored earlier is lost; that is why StorePace comes
// second. Each byte becomes two hex digits, the high one first: 0x2A gives "2a".
void ZelkTest::StoreSettings() {
    if (profile_.empty()) {
        profile_ = testing::TempDir() + "zelk-profile-" + std::to_string(getpid());
    }
    BYTE ab[CB_SETTINGS];
    SettingsToBlock(ab);
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    for (BYTE b : ab) {
        hex += digits[b >> 4];
        hex += digits[b & 15];
    }
    std::ofstream(profile_) << "[PM Zelk!]\nPMZELK!=" << hex << "\n";
}

void ZelkTest::StorePace(std::string_view bytes) {
    const bool fresh = profile_.empty();
    if (fresh) {
        profile_ = testing::TempDir() + "zelk-profile-" + std::to_string(getpid());
    }
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    for (char c : bytes) {
        // char may be signed, and shifting a negative one would give a negative index; the cast
        // makes byte 0xC3 give digits 12 and 3.
        hex += digits[static_cast<unsigned char>(c) >> 4];
        hex += digits[c & 15];
    }
    // An empty profile_ means that there is no section header yet, so the file is started anew;
    // otherwise the line is appended below the block that StoreSettings ended with a newline.
    std::ofstream out(profile_, fresh ? std::ios::trunc : std::ios::app);
    if (fresh) {
        out << "[PM Zelk!]\n";
    }
    out << "PACE=" << hex << "\n";
}

void ZelkTest::Start(std::vector<std::string> args) {
    if (profile_.empty()) {
        profile_ = testing::TempDir() + "zelk-profile-" + std::to_string(getpid());
        std::remove(profile_.c_str());
    }
    setenv("PM_PROFILE", profile_.c_str(), 1);
    // A registry of windows of its own, so that the programs of other tests
    // are not taken for a running copy.
    pmtest::UseOwnRuntimeFolder();
    setenv("PM_CLOCK", "1", 1);
    unsetenv("PM_VERSION");
    // A second start in one test begins on a fresh desktop, as a new process
    // would.
    desktop_.reset();
    // The search below stops at a nonzero frame_, so a handle left from the previous run would end
    // it at once.
    frame_ = client_ = 0;
    ended_ = false;
    status_ = -1;
    desktop_ = std::make_unique<pm::HeadlessDesktop>(screenWidth_, screenHeight_);
    pm::win::SetHostMode(hostMode_);
    // Kept in a member because the argv built on the thread points into these strings; they must
    // stay unchanged until the program has ended.
    args_ = {"pmzelk"};
    args_.insert(args_.end(), args.begin(), args.end());
    running_ = true;
    program_ = std::thread([this] {
        std::vector<char*> argv;
        for (std::string& a : args_) {
            argv.push_back(a.data());
        }
        argv.push_back(nullptr);
        status_ = RunZelk(static_cast<int>(args_.size()), argv.data());
        ended_ = true;
    });
    // The frame appears once start-up is through.
    for (int i = 0; i < 500 && !frame_; ++i) {
        HENUM he = WinBeginEnumWindows(HWND_DESKTOP);
        for (HWND h; (h = WinGetNextWindow(he));) {
            // The enumeration returns each window locked, so every one is unlocked, whether it
            // matches or not.
            WinLockWindow(h, FALSE);
            char title[80];
            WinQueryWindowText(h, sizeof title, title);
            if (std::string(title) == "PM Zelk!" && WinIsWindowVisible(h)) {
                frame_ = h;
            }
        }
        WinEndEnumWindows(he);
        if (!frame_) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    ASSERT_NE(frame_, 0u) << "the program's frame did not appear";
    client_ = WinWindowFromID(frame_, FID_CLIENT);
    Idle();
}

// May be called again: once the thread is joined, it just returns the kept status, which is -1 if
// nothing was started.
int ZelkTest::Stop() {
    if (running_) {
        WinPostMsg(client_, WM_COMMAND, MPFROMSHORT(65), nullptr); // Quit
        program_.join();
        running_ = false;
    }
    return status_;
}

int ZelkTest::StopWhenEnded() {
    if (running_) {
        for (int i = 0; i < 1000 && !ended_; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        if (!ended_) {
            ADD_FAILURE() << "the program did not end by itself";
            // Without this Quit the join below could wait for ever.
            WinPostMsg(client_, WM_COMMAND, MPFROMSHORT(65), nullptr);
        }
        program_.join();
        running_ = false;
    }
    return status_;
}

ULONG ZelkTest::QueryFramesDrawnForTest() {
    return QueryFramesDrawn();
}

void ZelkTest::TearDown() {
    // The thread must be joined before the desktop it uses goes, and destroying a std::thread that
    // is still joinable would terminate the test process.
    if (running_) {
        Stop();
    }
    desktop_.reset();
    frame_ = client_ = 0;
    ended_ = false;
    status_ = -1;
    if (!profile_.empty()) {
        std::remove(profile_.c_str());
        std::remove((profile_ + ".lock").c_str());
    }
}

// Posted rather than sent, so the command takes its turn in the program's own queue.
void ZelkTest::Command(USHORT id) {
    WinPostMsg(client_, WM_COMMAND, MPFROMSHORT(id), MPFROM2SHORT(CMDSRC_OTHER, FALSE));
    Idle();
}

// TRUE makes the menu bar search its pull-downs too, where these items are.
bool ZelkTest::Checked(USHORT id) {
    return SHORT1FROMMR(WinSendMsg(Menu(), MM_QUERYITEMATTR, MPFROM2SHORT(id, TRUE),
                                   MPFROMSHORT(MIA_CHECKED))) != 0;
}

RECTL ZelkTest::ClientOnScreen() {
    RECTL r;
    WinQueryWindowRect(client_, &r);
    POINTL p[2] = {{r.xLeft, r.yBottom}, {r.xRight, r.yTop}};
    WinMapWindowPoints(client_, HWND_DESKTOP, p, 2);
    // Clipped to the screen, since Shot has no pels beyond it: a client from x = -10 to 590 gives
    // 0 to 590.
    return RECTL{std::max<LONG>(p[0].x, 0), std::max<LONG>(p[0].y, 0),
                 std::min<LONG>(p[1].x, WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN)),
                 std::min<LONG>(p[1].y, WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN))};
}

// Rows run from the bottom up, and the position is not recorded, so a window that moved with its
// picture unchanged compares equal.
std::vector<ULONG> ZelkTest::ClientPels() {
    const RECTL r = ClientOnScreen();
    const pm::PixelBuffer shot = Host().Shot();
    std::vector<ULONG> pels;
    for (LONG y = r.yBottom; y < r.yTop; ++y) {
        for (LONG x = r.xLeft; x < r.xRight; ++x) {
            pels.push_back(shot.At(x, y) & 0xFFFFFF);
        }
    }
    return pels;
}

int ZelkTest::Painted() {
    int n = 0;
    for (ULONG p : ClientPels()) {
        n += p != 0;
    }
    return n;
}

void ZelkTest::WaitFrames(int n) {
    // However slow the pace or the machine: a paint thread that stopped
    // altogether is a failure, a slow one is not.
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::seconds(60);
    const ULONG start = QueryFramesDrawn();
    // The unsigned difference stays right even if the frame counter wraps.
    while (QueryFramesDrawn() - start < static_cast<ULONG>(n)) {
        if (Clock::now() >= deadline) {
            ADD_FAILURE() << "the paint thread drew " << QueryFramesDrawn() - start << " of " << n
                          << " frames in 60 s";
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// The second Idle covers messages that the paint thread may have posted between the first one and
// its own stop.
bool ZelkTest::Still() {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::seconds(30);
    while (Clock::now() < deadline) {
        // Idle on both sides: the main thread holds no lock the paint thread
        // could be waiting for.
        if (Idle() && pm::kernel::IsWaiting(tidPaint) && Idle()) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

// Ctrl+H is a toggle, so the program must be paused on entry; each round presses it twice and
// leaves it paused again.
bool ZelkTest::DrawThenPause(int painted, int frames) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::seconds(60);
    while (Clock::now() < deadline) {
        Key("ctrl+h");
        WaitFrames(frames);
        Key("ctrl+h");
        if (!Still()) {
            return false;
        }
        if (Painted() >= painted) {
            return true;
        }
    }
    return false;
}

// A profile that was never written reads as "", which tests use to show that nothing was saved.
std::string ZelkTest::ProfileText() {
    std::ifstream in(profile_);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

} // namespace zelktest
