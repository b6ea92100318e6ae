// The SDL driver's clipboard: the system's clipboard, reached through SDL on
// SDL's own thread. Another thread (the window system's, copying or pasting
// in an entry field) queues a request, wakes SDL's thread and waits for the
// answer; SDL's thread serves the requests between events. Once SDL's thread
// closes, every request fails at once.
//
// The window system's texts are Latin-1 and SDL's are UTF-8: a character
// beyond Latin-1 pastes as '?'.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "platform/base/mutex.h"
#include "platform/host/port.h"

namespace pm::host {

std::string Latin1ToUtf8(std::string_view text);
std::string Utf8ToLatin1(std::string_view text);

class SdlClipboard final : public Clipboard {
  public:
    // wake makes SDL's thread look at its requests; it is called with the
    // clipboard's lock held and never after Close.
    explicit SdlClipboard(std::function<void()> wake) : wake_(std::move(wake)) {}

    bool SetText(std::string_view text) override;
    std::optional<std::string> Text() override;

    // SDL's thread: answers the waiting requests.
    void Serve();
    // SDL's thread, before SDL stops: fails the waiting requests and every
    // later one.
    void Close();

  private:
    struct Request {
        bool set = false;
        std::string text; // set: what to put; get: what was found
        bool found = false;
        bool ok = false;
        bool done = false;
    };
    bool Ask(const std::shared_ptr<Request>& r);

    std::function<void()> wake_;
    Mutex<LockRank::HostClipboard> mutex_;
    CondVar cv_;
    std::deque<std::shared_ptr<Request>> requests_;
    bool closed_ = false;
};

} // namespace pm::host
