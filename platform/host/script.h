// Input scripts (PM_SCRIPT): one command a line, played on a thread of their
// own through Operations, as a user at the host would act.
//
//   wait MS                  let MS milliseconds pass
//   idle                     wait until every queue is empty and no paint is
//                            pending (at most 30 s, else the script stops)
//   move X Y                 screen coordinates, origin bottom-left
//   down BUTTON | up BUTTON  1 left, 2 right, 3 middle, where the pointer is
//   click BUTTON X Y
//   dblclick BUTTON X Y
//   wheel N                  turns the mouse wheel N notches where the
//                            pointer is (-100..100, not 0): positive away
//                            from the user, scrolling up; negative towards
//                            the user, scrolling down
//   key [ctrl+][shift+][alt+]NAME   keys.h lists the names
//   type TEXT                the rest of the line, typed as it stands
//   hold shift | release shift
//   shot FILE.png            the whole screen now, as an 8-bit RGB PNG
//   hostsize W H             as if the host window were resized (1..16384)
//   box                      wait (at most 30 s, else the script stops) for
//                            the next message box to be up and settled: one
//                            the script has not waited for yet
//   dump FILE                every window now, one JSON object a line: the
//                            desktop first, then depth first in z-order
//                            (topmost sibling first), each with hwnd, parent
//                            (0 for the desktop), owner (0 for none), class,
//                            id (16-bit, unsigned), text (UTF-8), x, y, cx,
//                            cy (screen, origin bottom-left), visible (with
//                            every ancestor), enabled, focus, active, and
//                            any fields of its class; platform/win/inspect.h
//                            says more. The file is replaced at once, never
//                            seen half written.
//   until FILE               wait (at most 120 s, else the script stops)
//                            until FILE exists: a test says when the script
//                            may go on
//   quit                     every frame gets WM_CLOSE; the script ends
//
// Blank lines are skipped. A "#" at the start of a line or after a blank
// starts a comment, except on a `type` line, whose text may hold "#".
// Commands are lower case; key names are not case-sensitive.
//
// The file is read without blocking and must be a regular file of at most
// 16 MiB. The whole file is checked before anything is played: a file that
// cannot be read or a bad line is reported as one line on standard error
// ("FILE: problem" or "FILE:LINE: problem") and nothing of the script is
// played; for the script that PM_SCRIPT names the program then ends with
// status 1 before any window shows. A command that fails while playing (a
// picture or window list that cannot be written, a system that never
// settles, no message box coming) is reported the same way and the script
// stops there; for PM_SCRIPT's script every frame is then closed, so that
// the program ends through its normal shutdown, and the process ends with
// status 1. After the last command the host keeps running, unless that
// command was quit. Quit also closes every frame made after it, so that a
// quit that comes before the program has made its frame is not lost.
//
// Playing starts at once; a script usually begins with a wait for the
// program to show its windows.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/base/mutex.h"
#include "platform/host/keys.h"
#include "platform/host/operations.h"

namespace pm::host {

struct ScriptCommand {
    enum class Op {
        Wait,
        Idle,
        Move,
        Down,
        Up,
        Click,
        DoubleClick,
        Wheel,
        Key,
        Type,
        HoldShift,
        ReleaseShift,
        Shot,
        HostSize,
        Dump,
        Box,
        Until,
        Quit
    };
    Op op = Op::Idle;
    int line = 0;
    int ms = 0;      // wait
    int button = 0;  // down, up, click, dblclick
    int notches = 0; // wheel
    int x = 0;       // move, click, dblclick
    int y = 0;
    int width = 0; // hostsize
    int height = 0;
    KeyStroke key;    // key
    std::string text; // type: the text; shot, dump, until: the file
};

enum class ScriptLine { Empty, Command, Bad };

// Parses one line (without its line break). For Bad, `problem` says what is
// wrong, without file or line number.
ScriptLine ParseScriptLine(std::string_view line, ScriptCommand& out, std::string& problem);

// Parses a whole script. False at the first bad line, with its number in
// `badLine` and the problem in `problem`.
bool ParseScript(std::string_view text, std::vector<ScriptCommand>& out, int& badLine,
                 std::string& problem);

// The largest script file that is read.
constexpr std::size_t kMaxScriptBytes = 16u << 20;
// The most characters one `type` line may type: each one is up to four input
// events queued at once, so a file's worth of text on one line would ask for
// a gigabyte and more. Longer text is typed a line at a time.
constexpr std::size_t kMaxTypeChars = 4096;

// Reads and checks a script file; false with the one line to report in
// `error`.
bool LoadScript(const std::string& path, std::vector<ScriptCommand>& out, std::string& error);

class ScriptPlayer {
  public:
    // Where the one-line reports go; standard error unless replaced.
    using Report = std::function<void(const std::string& line)>;

    explicit ScriptPlayer(Operations& ops);
    ~ScriptPlayer() { Stop(); }
    ScriptPlayer(const ScriptPlayer&) = delete;
    ScriptPlayer& operator=(const ScriptPlayer&) = delete;

    void SetReport(Report report);
    // Called (on the player's thread) after a command failed and was
    // reported; nothing unless set.
    void SetOnFailure(std::function<void()> onFailure);

    // Reads and checks the file, then plays it; a script still playing is
    // stopped first. False (reported) when the file cannot be read or has a
    // bad line; nothing is played then.
    bool Play(const std::string& path);
    // The same for a script held in memory; `name` stands for the file in
    // reports.
    bool PlayText(const std::string& name, std::string_view text);
    // Plays commands already checked.
    void PlayCommands(const std::string& name, std::vector<ScriptCommand> commands);

    // Interrupts a wait or idle and returns once the thread has ended.
    void Stop();
    // Waits until the script has played to its end, stopped on a failure or
    // been stopped; false on timeout.
    bool WaitFinished(std::chrono::milliseconds timeout);

    // How long `idle` waits for the system to settle.
    static constexpr std::chrono::seconds kIdleLimit{30};
    // How long `until` waits for its file.
    static constexpr std::chrono::seconds kUntilLimit{120};

  private:
    void Run(std::string name, std::vector<ScriptCommand> commands);
    bool Execute(const std::string& name, const ScriptCommand& c);
    bool Sleep(std::chrono::milliseconds ms); // false when stopped
    void Say(const std::string& line);

    Operations& ops_;
    Mutex<LockRank::Script> mutex_;
    CondVar cv_;
    Report report_;
    std::function<void()> onFailure_;
    bool stop_ = false;
    bool running_ = false;
    HWND lastBox_ = 0; // the message box that `box` last waited for
    std::thread thread_;
};

} // namespace pm::host
