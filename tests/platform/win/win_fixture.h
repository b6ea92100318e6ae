// A window system on a small screen with its desktop thread, a message queue
// on the test's thread, and a window class that records what it receives and
// paints itself in the colour index held in its first window word.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <vector>

#include "platform/desktop/desktop.h"
#include "platform/gpi/region.h"
#include "platform/win/input.h"
#include "platform/win/system.h"
#include "platform/win/win.h"

namespace wintest {

struct Record {
    HWND hwnd;
    ULONG msg;
    ULONG mp1;
    ULONG mp2;
    RECTL paint; // for WM_PAINT: the update rectangle
};

class WinFixture : public ::testing::Test {
  protected:
    static constexpr int kWidth = 320;
    static constexpr int kHeight = 240;

    void SetUp() override;
    void TearDown() override;

    // Dispatches this thread's messages until every queue is idle.
    void Pump();
    // A visible child of parent (HWND_DESKTOP for a top-level window).
    HWND Make(HWND parent, LONG x, LONG y, LONG cx, LONG cy, LONG color, ULONG style = WS_VISIBLE);
    ULONG Pel(int x, int y); // screen pel, 0x00RRGGBB
    void Click(int button, int x, int y, ULONG time = 0);
    void Post(const pm::win::InputEvent& e) { pm::win::PostInput(e); }

    std::vector<Record> Log(HWND hwnd = 0, ULONG msg = 0);
    void ClearLog();

    HAB hab = 0;
    HMQ hmq = 0;
};

// The recording procedure; tests may subclass its windows.
MRESULT RecordingProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
void Note(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2, RECTL paint = {});

} // namespace wintest
