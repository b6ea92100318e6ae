// Starting and stopping the window system as a whole: the screen, the
// desktop thread and a host driver.
#pragma once

#include <memory>

namespace pm {

namespace host {
class Headless;
}

// A headless desktop in this process, for tests: a screen of the given size,
// the desktop and the shell's windows, and the headless host with its input
// API. One at a time; the destructor takes it all down again (every thread
// that made a message queue must have destroyed it).
class HeadlessDesktop {
  public:
    explicit HeadlessDesktop(int width = 640, int height = 480);
    ~HeadlessDesktop();
    HeadlessDesktop(const HeadlessDesktop&) = delete;
    HeadlessDesktop& operator=(const HeadlessDesktop&) = delete;

    host::Headless& Host() { return *host_; }

  private:
    std::unique_ptr<host::Headless> host_;
};

} // namespace pm
