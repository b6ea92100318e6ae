// The headless driver: no display at all, and the tests' hooks: it is the
// scripted user's Operations itself. The screen is only drawn into and
// read back; input comes from a script (PM_SCRIPT) or, inside a test or a
// benchmark, from the Operations this driver is made of:
//
//   auto host = pm::host::StartHeadless(screen);
//   host->Click(1, 40, 30);
//   host->Key("ctrl+shift+r");
//   host->WaitIdle(std::chrono::seconds(5));
//   pm::PixelBuffer picture = host->Shot();
//
// With no display to follow, the driver keeps the display clock itself: a
// small thread of its own ticks every 1/60 s, each deadline stepped from the
// one before, while somebody waits for the clock, and sleeps while nobody
// does, until Stop.
//
// Its clipboard is private to the process: a text kept in memory from the
// driver's start, installed as the window system's clipboard
// (platform/win/clipboard.h) until Stop, so that tests can copy and paste.
#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "platform/base/mutex.h"
#include "platform/host/host.h"
#include "platform/host/operations.h"
#include "platform/host/port.h"
#include "platform/host/script.h"

namespace pm::host {

class Headless final : public Driver, public Operations {
  public:
    explicit Headless(Port port);
    ~Headless() override { Stop(); }

    // Plays a script file on its own thread (script.h); false, with one line
    // on standard error, when the file cannot be read or has a bad line.
    bool PlayScript(const std::string& path) { return script_.Play(path); }
    ScriptPlayer* Script() override { return &script_; }

    // Stops the script and the clock, then every operation does nothing.
    void Stop() override;

  private:
    void Tick();

    ScriptPlayer script_;
    Mutex<LockRank::HostDriver> mutex_;
    CondVar stop_;
    bool stopping_ = false; // guarded by mutex_
    bool wanted_ = false;   // guarded by mutex_: a thread started to wait for the clock
    bool idle_ = false;     // guarded by mutex_: the ticker sleeps until wanted_
    int clockWatch_ = 0;
    std::thread ticker_;
    Port port_;
    std::shared_ptr<Clipboard> clipboard_;
};

std::unique_ptr<Headless> StartHeadless(Port port);

} // namespace pm::host
