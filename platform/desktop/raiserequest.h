// Asking another process of the user's to bring its host window to the
// front, over a Unix socket in the registry's folder: a second start of the
// program asks the first instead of starting.
//
// Each process that has published a frame listens on "r-PID-STAMP" of the
// folder, where PID and STAMP are those of its registry entries
// ("w-PID-STAMP-N"). The asker sends "raise\n" and waits for one line:
// "raised\n" when the listener's host window was raised and activated,
// anything else (or nothing) when it was not.
//
// What keeps it safe and bounded:
// - Only the folder the registry checked is used (the user's own, 0700), and
//   the socket's name is made here from the digits of an entry's name; no
//   path or text of the other process is taken.
// - Both ends check the other's credentials (SO_PEERCRED): the same user,
//   and for the asker, the very process the entry's name says.
// - Every wait is bounded: the asker's whole exchange (4 s), the listener's
//   read of a request (1 s) and the raise itself (2 s). The listener runs on
//   a thread of its own and reaches the host driver only through
//   win::RaiseHostWindow, so no window of the listener waits for an asker.
#pragma once

#include <memory>
#include <string>
#include <thread>

namespace pm::desktop {

// The listener's socket name for an entry name "w-PID-STAMP-N"; "" when the
// name is not of that form.
std::string RaiseSocketName(const std::string& entryName);

class RaiseListener {
  public:
    // Listens on `name` (a socket name of RaiseSocketName) in `dir`; null,
    // with one line on standard error, when the socket cannot be made.
    static std::unique_ptr<RaiseListener> Start(const std::string& dir, const std::string& name);
    // Stops listening (after the request being answered, if any) and
    // removes the socket.
    ~RaiseListener();

    RaiseListener(const RaiseListener&) = delete;
    RaiseListener& operator=(const RaiseListener&) = delete;

  private:
    RaiseListener() = default;
    void Run();
    void Answer(int fd);

    std::string path_;
    int dirFd_ = -1;
    int listen_ = -1;
    int stop_[2] = {-1, -1};
    std::thread thread_;
};

// Asks the process of entry `entryName` in `dir` to raise its host window;
// true when it answered that it did.
bool AskToRaise(const std::string& dir, const std::string& entryName);

} // namespace pm::desktop
