// The program running in this process on a headless desktop: started on a
// thread of its own as it would start as a process, driven through the
// headless host's input, looked at through the screen and the window system.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "core/settings.h"
#include "platform/boot.h"
#include "platform/host/headless.h"
#include "platform/pm.h"

namespace zelktest {

class ZelkTest : public ::testing::Test {
  protected:
    static constexpr int kWidth = 640;
    static constexpr int kHeight = 480;

    // Stores the settings record as it is now in the profile the program reads.
    void StoreSettings();
    // The screen the next Start gives the program (kWidth x kHeight unless
    // said otherwise).
    void SetScreen(int width, int height) {
        screenWidth_ = width;
        screenHeight_ = height;
    }
    // The host mode (SV_HOSTMODE) the next Start gives the program, as the
    // platform would set it for a wallpaper or a screen-saver module.
    void SetHostMode(LONG mode) { hostMode_ = mode; }
    // Adds the PACE entry with these bytes to that profile (after
    // StoreSettings, or alone).
    void StorePace(std::string_view bytes);
    // Starts the program; again after Stop, it starts anew on a new desktop
    // with the same profile.
    void Start(std::vector<std::string> args = {});
    // Ends the program with Quit if it still runs; returns its exit status.
    int Stop();
    // Waits for the program to end by itself; its exit status.
    int StopWhenEnded();
    static ULONG QueryFramesDrawnForTest();
    void TearDown() override;

    pm::host::Headless& Host() { return desktop_->Host(); }
    bool Idle() { return Host().WaitIdle(std::chrono::seconds(10)); }
    void Key(const char* keyName) {
        Host().Key(keyName);
        Idle();
    }
    void Command(USHORT id);

    HWND Frame() const { return frame_; }
    HWND Client() const { return client_; }
    HWND Menu() const { return WinWindowFromID(frame_, FID_MENU); }
    bool Checked(USHORT id);
    // The client's rectangle on the screen.
    RECTL ClientOnScreen();
    // The pels of the client's rectangle now.
    std::vector<ULONG> ClientPels();
    // How many pels of the client are not the background colour (black).
    int Painted();
    // Waits until the paint thread has drawn n more frames.
    void WaitFrames(int n);
    // Waits until nothing draws: the queues are idle and the paint thread is
    // stopped in a semaphore call (at its gate, when paused), so that the
    // frame in progress when the pause came has been drawn. False after
    // 30 s. Use it before comparing pictures of a paused program.
    bool Still();
    // From a paused program: lets the paint thread run `frames` frames at a
    // time, pausing again after each round, until the still picture shows
    // at least `painted` pels. A round can end with an escape, whose new
    // pattern clears the picture after the frame. False after 60 s.
    bool DrawThenPause(int painted = 1, int frames = 20);
    std::string ProfileText();

    std::string profile_;

  private:
    std::unique_ptr<pm::HeadlessDesktop> desktop_;
    std::thread program_;
    int status_ = -1;
    std::atomic<bool> ended_{false};
    bool running_ = false;
    HWND frame_ = 0;
    HWND client_ = 0;
    std::vector<std::string> args_;
    int screenWidth_ = kWidth;
    int screenHeight_ = kHeight;
    LONG hostMode_ = HOSTMODE_WINDOW;
};

} // namespace zelktest
