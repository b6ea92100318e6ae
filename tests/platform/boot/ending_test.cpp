// The end of a process that uses the window system. Each case boots the
// headless window system in a process of its own, as a program's first
// WinInitialize does, and ends that process: after the booting thread's
// WinTerminate none of the platform's threads runs any more, and a process
// that ends while the desktop paints and a thread of the program still draws
// ends cleanly, with its own status.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <string>
#include <thread>
#include <unistd.h>

#include "platform/pm.h"

namespace {

int Threads() {
    int n = 0;
    if (DIR* d = opendir("/proc/self/task")) {
        while (dirent* e = readdir(d)) {
            n += e->d_name[0] != '.';
        }
        closedir(d);
    }
    return n;
}

MRESULT BoxProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_PAINT) {
        RECTL r;
        HPS hps = WinBeginPaint(hwnd, 0, &r);
        WinFillRect(hps, &r, CLR_BLUE);
        WinEndPaint(hps);
        return nullptr;
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

// Boots headless, with a script that is still playing, and shows a window
// of the calling thread. Ends the process with status 2 when it cannot.
HWND Boot(HAB& hab, HMQ& hmq) {
    const std::string script = testing::TempDir() + "ending-" + std::to_string(getpid());
    if (std::FILE* f = std::fopen(script.c_str(), "w")) {
        std::fputs("wait 600000\n", f);
        std::fclose(f);
    }
    setenv("PM_HOST", "headless", 1);
    setenv("PM_SCREEN", "320x240", 1);
    setenv("PM_SCRIPT", script.c_str(), 1);
    hab = WinInitialize(0);
    std::remove(script.c_str()); // read at the start
    hmq = hab ? WinCreateMsgQueue(hab, 0) : 0;
    if (!hmq || !WinRegisterClass(hab, "Box", BoxProc, 0, 0)) {
        _exit(2);
    }
    HWND hwnd = WinCreateWindow(HWND_DESKTOP, "Box", "", WS_VISIBLE, 20, 20, 200, 150, 0, HWND_TOP,
                                1, nullptr, nullptr);
    if (!hwnd) {
        _exit(2);
    }
    QMSG q;
    while (WinPeekMsg(hab, &q, 0, 0, 0, PM_REMOVE)) {
        WinDispatchMsg(hab, &q);
    }
    return hwnd;
}

class Ending : public ::testing::Test {
  protected:
    // Each case forks and runs again from the start: the process has one
    // thread when the case begins.
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(Ending, TerminateOnTheBootingThreadStopsThePlatformsThreads) {
    EXPECT_EXIT(
        {
            // A sanitizer may start a helper thread of its own with the
            // first thread: let that happen before counting.
            std::thread([] {}).join();
            const int before = Threads();
            HAB hab;
            HMQ hmq;
            HWND hwnd = Boot(hab, hmq);
            const int running = Threads();
            WinDestroyWindow(hwnd);
            WinDestroyMsgQueue(hmq);
            WinTerminate(hab);
            const int after = Threads();
            std::fprintf(stderr, "threads: %d before, %d running, %d after\n", before, running,
                         after);
            _exit(running > before && after == before ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

// Once the main thread has terminated, nobody serves its windows: a thread
// still sending to one of them gets 0 instead of waiting for ever.
TEST_F(Ending, TerminateReleasesASendThatNobodyWillAnswer) {
    EXPECT_EXIT(
        {
            HAB hab;
            HMQ hmq;
            HWND hwnd = Boot(hab, hmq);
            std::atomic<bool> returned{false};
            std::thread sender([&] {
                WinSendMsg(hwnd, WM_USER, nullptr, nullptr);
                returned = true;
            });
            WinTerminate(hab); // without serving the queue again
            for (int i = 0; i < 3000 && !returned; ++i) {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            if (!returned) {
                std::fprintf(stderr, "the send is still waiting\n");
                _exit(1);
            }
            sender.join();
            _exit(0);
        },
        testing::ExitedWithCode(0), "");
}

// A program that ends without WinTerminate (as after a failed start), while
// the desktop has painting to do and a thread of its own still draws.
TEST_F(Ending, AProcessEndingWhileThingsStillDrawEndsCleanly) {
    EXPECT_EXIT(
        {
            HAB hab;
            HMQ hmq;
            HWND hwnd = Boot(hab, hmq);
            std::thread([hwnd] {
                for (;;) {
                    WinInvalidateRect(HWND_DESKTOP, nullptr, TRUE);
                    HPS hps = WinGetPS(hwnd);
                    RECTL r{0, 0, 50, 50};
                    WinFillRect(hps, &r, CLR_RED);
                    WinReleasePS(hps);
                }
            }).detach();
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            std::exit(3);
        },
        testing::ExitedWithCode(3), "");
}

} // namespace
