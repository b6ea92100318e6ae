/*
 * Runs the window system inside the test process and logs the messages its windows receive. SetUp
 * starts the system, then the desktop, then a queue on the test's thread; posted messages for
 * windows made there wait until Pump dispatches them. The window procedure and the tests share one
 * log, so a test usually clears it, acts, pumps and then reads.
 */
#include "win_fixture.h"

#include <cstdlib>
#include <string>
#include <unistd.h>

#include "platform/gpi/colors.h"
#include "runtime_folder.h"

namespace wintest {

namespace {
// Guards g_log, which a test may read from a second thread while the window's own thread adds to
// it.
std::mutex g_mutex;
std::vector<Record> g_log;
} // namespace

void Note(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2, RECTL paint) {
    std::lock_guard guard(g_mutex);
    g_log.push_back(Record{hwnd, msg, LONGFROMMP(mp1), LONGFROMMP(mp2), paint});
}

MRESULT RecordingProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_PAINT) {
        RECTL r;
        HPS hps = WinBeginPaint(hwnd, 0, &r);
        Note(hwnd, msg, mp1, mp2, r);
        // The first window word holds the colour index.
        RECTL all;
        // The fill spans the whole window, but WinBeginPaint's presentation space clips it to the
        // update region.
        WinQueryWindowRect(hwnd, &all);
        WinFillRect(hps, &all, static_cast<LONG>(WinQueryWindowULong(hwnd, 0)));
        WinEndPaint(hps);
        return nullptr;
    }
    Note(hwnd, msg, mp1, mp2);
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

void WinFixture::SetUp() {
    // Windows of this process only: other tests' programs publish theirs
    // in folders of their own.
    pmtest::UseOwnRuntimeFolder();
    pm::win::StartSystem(kWidth, kHeight);
    ASSERT_TRUE(pm::desktop::Start());
    hab = WinInitialize(0);
    hmq = WinCreateMsgQueue(hab, 0);
    ASSERT_NE(hmq, 0u);
    ASSERT_TRUE(WinRegisterClass(hab, "Recorder", RecordingProc, 0, 8));
    Pump();
    ClearLog();
}

void WinFixture::TearDown() {
    // Undoes SetUp in reverse order; the log outlives the fixture object, so it is emptied too.
    WinDestroyMsgQueue(hmq);
    pm::desktop::Stop();
    pm::win::ShutdownSystem();
    pm::gpi::ResetSystemColors();
    ClearLog();
}

void WinFixture::Pump() {
    using namespace std::chrono_literals;
    for (int i = 0; i < 500; ++i) {
        QMSG q;
        bool any = false;
        while (WinPeekMsg(hab, &q, 0, 0, 0, PM_REMOVE)) {
            WinDispatchMsg(hab, &q);
            any = true;
        }
        if (!any && pm::win::WaitIdle(20ms)) {
            // A message may have arrived since the peek above came up empty, so look again without
            // removing it.
            QMSG again;
            if (!WinPeekMsg(hab, &again, 0, 0, 0, PM_NOREMOVE)) {
                return;
            }
        }
    }
    ADD_FAILURE() << "the window system did not become idle";
}

HWND WinFixture::Make(HWND parent, LONG x, LONG y, LONG cx, LONG cy, LONG color, ULONG style) {
    // Created hidden so that the colour index is stored before the first paint reads it.
    HWND h = WinCreateWindow(parent, "Recorder", "", style & ~WS_VISIBLE, x, y, cx, cy, 0, HWND_TOP,
                             0, nullptr, nullptr);
    WinSetWindowULong(h, 0, static_cast<ULONG>(color));
    if (style & WS_VISIBLE) {
        WinShowWindow(h, TRUE);
    }
    return h;
}

ULONG WinFixture::Pel(int x, int y) {
    pm::win::System* sys = pm::win::Current();
    auto lock = pm::win::LockSystem(*sys);
    // Drops the top byte, leaving 0x00RRGGBB to compare.
    return sys->screen.Pixels().At(x, y) & 0x00FFFFFF;
}

void WinFixture::Click(int button, int x, int y, ULONG time) {
    pm::win::InputEvent e;
    e.kind = pm::win::InputEvent::Kind::Button;
    e.x = x;
    e.y = y;
    e.button = button;
    e.down = true;
    e.time = time;
    Post(e);
    e.down = false;
    // A press at 1200 is released at 1210; 0 stays 0 for both.
    e.time = time ? time + 10 : 0;
    Post(e);
}

std::vector<Record> WinFixture::Log(HWND hwnd, ULONG msg) {
    std::lock_guard guard(g_mutex);
    std::vector<Record> out;
    for (const Record& r : g_log) {
        // A zero hwnd or msg matches everything.
        if ((!hwnd || r.hwnd == hwnd) && (!msg || r.msg == msg)) {
            out.push_back(r);
        }
    }
    return out;
}

void WinFixture::ClearLog() {
    std::lock_guard guard(g_mutex);
    g_log.clear();
}

} // namespace wintest
