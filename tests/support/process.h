// Running a program of ours as a user would start it: its own process, its
// environment with a few variables set (PM_HOST, PM_SCRIPT ...), its output
// kept, its end waited for with a generous limit.
#pragma once

#include <chrono>
#include <string>
#include <utility>
#include <vector>

namespace pmtest {

struct ProcessRun {
    int status = -1;       // the exit status; -1 when it did not exit by itself
    bool timedOut = false; // killed at the limit
    std::string out;       // standard output
    std::string err;       // standard error
};

using Environment = std::vector<std::pair<std::string, std::string>>;

// Runs binary with args; `env` is set on top of this process's environment
// (an empty value unsets the variable). Killed after `limit`.
ProcessRun RunProcess(const std::string& binary, const std::vector<std::string>& args,
                      const Environment& env,
                      std::chrono::seconds limit = std::chrono::seconds(120));

// A program started in its own process and left running, for tests that act
// while it runs (two copies at once, a kill at a chosen moment). Its output
// goes to the files named; it is killed with the object if still running.
class StartedProcess {
  public:
    StartedProcess(const std::string& binary, const std::vector<std::string>& args,
                   const Environment& env, const std::string& outPath, const std::string& errPath);
    ~StartedProcess();
    StartedProcess(const StartedProcess&) = delete;
    StartedProcess& operator=(const StartedProcess&) = delete;

    bool Started() const { return pid_ > 0; }
    // True once it has ended (its status then in Status()); false while it
    // runs on after `limit`.
    bool WaitEnd(std::chrono::milliseconds limit);
    bool Ended() { return WaitEnd(std::chrono::milliseconds(0)); }
    int Status() const { return status_; } // exit status, -1 when killed or running
    void Kill();                           // SIGKILL, then waits for the end

  private:
    int pid_ = -1;
    bool ended_ = false;
    int status_ = -1;
};

// A folder of its own for one test's files, removed with the object.
class TempFolder {
  public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    std::string Path(const std::string& name) const { return path_ + "/" + name; }

  private:
    std::string path_;
};

std::string ReadText(const std::string& path);
void WriteText(const std::string& path, const std::string& text);

} // namespace pmtest
