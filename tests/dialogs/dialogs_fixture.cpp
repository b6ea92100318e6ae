/*
 * Finds, clicks and awaits the program's dialogs by polling. The waits go through WaitFor, whose
 * conditions take a fresh window list or read the log file again on each try. Clicks are mapped to
 * desktop coordinates, sent through the host and followed by Idle.
 */
#include "dialogs_fixture.h"

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>
#include <unistd.h>

#include "core/settings.h"
#include "platform/win/inspect.h"

namespace zelktest {

using namespace std::chrono_literals;

void DialogTest::SetUp() {
    log_ = testing::TempDir() + "zelk-dialogs-log-" + std::to_string(getpid());
    std::remove(log_.c_str());
    setenv("PM_LOG", log_.c_str(), 1);
    // A test changes the defaults before it stores them for the program.
    SetDefaultSettings();
}

void DialogTest::TearDown() {
    // The base teardown goes first, so PM_LOG and the log file are still there while it runs.
    ZelkTest::TearDown();
    unsetenv("PM_LOG");
    std::remove(log_.c_str());
}

bool DialogTest::WaitFor(const std::function<bool()>& pred) {
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    while (!pred()) {
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(2ms);
    }
    return true;
}

pmtest::WindowList DialogTest::List() {
    pmtest::WindowList list;
    std::string error;
    EXPECT_TRUE(list.Parse(pm::win::WindowList(), error)) << error;
    return list;
}

HWND DialogTest::Dialog(USHORT idDlg) {
    const pmtest::WindowList list = List();
    // A list that failed to parse may be empty, and front() needs an entry; the first one is taken
    // as the parent of the dialogs.
    if (list.All().empty()) {
        return 0;
    }
    for (const pmtest::ListedWindow* w : list.Children(list.All().front().hwnd)) {
        if (w->cls == "#frame" && w->id == idDlg && w->visible) {
            return static_cast<HWND>(w->hwnd);
        }
    }
    return 0;
}

HWND DialogTest::WaitDialog(USHORT idDlg) {
    HWND hwnd = 0;
    WaitFor([&] {
        hwnd = Dialog(idDlg);
        return hwnd && WinIsChild(Focus(), hwnd);
    });
    Idle();
    // Checked once more because the focus may have moved during Idle, or the wait may have timed
    // out; either way the caller gets 0.
    return hwnd && WinIsChild(Focus(), hwnd) ? hwnd : 0;
}

bool DialogTest::WaitClosed(USHORT idDlg) {
    // The dialog's absence alone is not enough: the frame must be enabled again before it can take
    // the next input.
    const bool closed = WaitFor([&] { return !Dialog(idDlg) && WinIsWindowEnabled(Frame()); });
    Idle();
    return closed;
}

POINTL DialogTest::ScreenPoint(HWND hwnd, int dx, int dy) {
    POINTL p{dx, dy};
    WinMapWindowPoints(hwnd, HWND_DESKTOP, &p, 1);
    return p;
}

void DialogTest::ClickAt(HWND hwnd, int dx, int dy, int button) {
    const POINTL p = ScreenPoint(hwnd, dx, dy);
    Host().Click(button, static_cast<int>(p.x), static_cast<int>(p.y));
    Idle();
}

void DialogTest::ClickOn(HWND hwnd, int button) {
    RECTL r;
    WinQueryWindowRect(hwnd, &r);
    ClickAt(hwnd, static_cast<int>(r.xRight / 2), static_cast<int>(r.yTop / 2), button);
}

std::string DialogTest::Text(HWND hwnd) {
    char sz[256] = {};
    WinQueryWindowText(hwnd, sizeof sz, sz);
    return sz;
}

std::string DialogTest::Log() const {
    std::ifstream in(log_);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

int DialogTest::Logged(const std::string& line) const {
    const std::string log = "\n" + Log();
    int count = 0;
    // The search resumes one character after each match, so the newline that ends one line can
    // also begin the next: "\na\na\n" counts "a" twice. The newline put before the log lets its
    // first line match too.
    for (std::size_t at = 0; (at = log.find("\n" + line + "\n", at)) != std::string::npos; ++at) {
        ++count;
    }
    return count;
}

bool DialogTest::WaitLogged(const std::string& line, int n) {
    return WaitFor([&] { return Logged(line) >= n; });
}

bool DialogTest::WaitBox() {
    return WaitFor([] {
        const pmtest::WindowList list = List();
        const pmtest::ListedWindow* focus = list.Focus();
        const pmtest::ListedWindow* box = focus ? list.ByHandle(focus->parent) : nullptr;
        return focus && focus->cls == "#button" && box && box->cls == "#msgbox";
    });
}

} // namespace zelktest
