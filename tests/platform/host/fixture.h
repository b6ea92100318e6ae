// A window system without a desktop layer, and one test window on a thread
// of its own that records the input it receives and paints itself red. The
// host drivers are driven against it as they would be against the program.
#pragma once

#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/base/geometry.h"
#include "platform/win/system.h"
#include "platform/win/win.h"

namespace pm::host::test {

struct Recorded {
    HWND hwnd = 0;
    ULONG msg = 0;
    ULONG mp1 = 0;
    ULONG mp2 = 0;
};

class Desk {
  public:
    // The window covers `window` (screen coordinates) and has the focus; a
    // frame window (for WM_CLOSE) sits at the bottom left, 10 x 10.
    explicit Desk(int width = 160, int height = 120, Rect window = {20, 10, 120, 90});
    ~Desk();
    Desk(const Desk&) = delete;
    Desk& operator=(const Desk&) = delete;

    win::Screen& Screen() { return sys_->screen; }
    HWND Window() const { return hwnd_; }
    HWND Frame() const { return frame_; }

    // Waits until the system is idle, then returns what arrived so far, of
    // the messages listed (all recorded ones when empty), and forgets them.
    std::vector<Recorded> Take(std::vector<ULONG> only = {});

    static constexpr std::uint32_t kWindowColour = 0xFF0000; // CLR_RED

  private:
    void Run(Rect window);

    win::System* sys_ = nullptr;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable cv_;
    bool ready_ = false;
    HMQ hmq_ = 0;
    HWND hwnd_ = 0;
    HWND frame_ = 0;
};

} // namespace pm::host::test
