/*
 * Reads scripts of one command per line and plays them on a thread of their own through
 * Operations. A script is parsed completely before its first command runs, so a mistake on the
 * last line is reported without any input having been sent. Play and PlayText then stop the script
 * that was playing and start Run, which hands the commands one by one to Execute until one fails,
 * quit is reached or Stop is called. mutex_ guards the stop and running flags and the two
 * callbacks; cv_ wakes both a sleeping script and those waiting for its end. Callbacks are called
 * with mutex_ released.
 */
#include "platform/host/script.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>

#include "platform/base/envvalue.h"
#include "platform/base/printline.h"
#include "platform/base/readfile.h"
#include "platform/base/threadname.h"

namespace pm::host {

namespace {

using Op = ScriptCommand::Op;

// Line ends are not blanks: ParseScript cuts at LF and ParseScriptLine drops one CR before it.
bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view TrimLeft(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) {
        s.remove_prefix(1);
    }
    return s;
}

std::string_view TrimRight(std::string_view s) {
    while (!s.empty() && IsBlank(s.back())) {
        s.remove_suffix(1);
    }
    return s;
}

// The arguments up to a comment: a "#" that starts the text or follows a blank.
std::string_view StripComment(std::string_view s) {
    for (std::size_t i = 0; i < s.size(); ++i) {
        // A "#" inside a word belongs to it: "a#b.png # first" becomes "a#b.png".
        if (s[i] == '#' && (i == 0 || IsBlank(s[i - 1]))) {
            return TrimRight(s.substr(0, i));
        }
    }
    return TrimRight(s);
}

std::vector<std::string_view> Split(std::string_view s) {
    std::vector<std::string_view> words;
    // Trimming before every word keeps runs of blanks from giving empty words: "1  20 30" gives
    // three. The words are views into s and live only as long as its text.
    for (s = TrimLeft(s); !s.empty(); s = TrimLeft(s)) {
        std::size_t n = 0;
        while (n < s.size() && !IsBlank(s[n])) {
            ++n;
        }
        words.push_back(s.substr(0, n));
        s.remove_prefix(n);
    }
    return words;
}

bool Number(std::string_view word, const char* what, int lo, int hi, int& out,
            std::string& problem) {
    long long v = 0;
    const auto [p, ec] = std::from_chars(word.data(), word.data() + word.size(), v);
    // from_chars stops at the first character that does not fit, so the end pointer must be
    // checked to refuse "12x". It takes a minus sign but no plus. Parsing as long long lets a
    // value too big for int reach the range check, and a still bigger one sets ec. On failure out
    // keeps its value.
    if (ec != std::errc() || p != word.data() + word.size() || v < lo || v > hi) {
        problem = std::string(what) + " must be a whole number from " + std::to_string(lo) +
                  " to " + std::to_string(hi) + ", not \"" + EscapeForMessage(word) + "\"";
        return false;
    }
    out = static_cast<int>(v);
    return true;
}

constexpr int kCoordMin = -32768; // pointer positions travel as 16-bit values
constexpr int kCoordMax = 32767;

bool Coords(std::string_view wx, std::string_view wy, ScriptCommand& out, std::string& problem) {
    return Number(wx, "X", kCoordMin, kCoordMax, out.x, problem) &&
           Number(wy, "Y", kCoordMin, kCoordMax, out.y, problem);
}

bool Button(std::string_view w, ScriptCommand& out, std::string& problem) {
    return Number(w, "BUTTON", 1, 3, out.button, problem);
}

// The number of arguments each command takes, and its usage for messages.
struct Syntax {
    std::string_view name;
    Op op;
    std::size_t args;
    std::string_view usage;
};

// The argument count given here is checked before the switch in ParseScriptLine indexes args, so a
// count must cover every index its case uses. The commands that take the rest of the line as text
// (type, shot, dump, until) are handled earlier and have no entry.
constexpr Syntax kSyntax[] = {
    {"wait", Op::Wait, 1, "wait MS"},
    {"idle", Op::Idle, 0, "idle"},
    {"box", Op::Box, 0, "box"},
    {"move", Op::Move, 2, "move X Y"},
    {"down", Op::Down, 1, "down BUTTON"},
    {"up", Op::Up, 1, "up BUTTON"},
    {"click", Op::Click, 3, "click BUTTON X Y"},
    {"dblclick", Op::DoubleClick, 3, "dblclick BUTTON X Y"},
    {"wheel", Op::Wheel, 1, "wheel N"},
    {"key", Op::Key, 1, "key [ctrl+][shift+][alt+]NAME"},
    {"hold", Op::HoldShift, 1, "hold shift"},
    {"release", Op::ReleaseShift, 1, "release shift"},
    {"hostsize", Op::HostSize, 2, "hostsize W H"},
    {"quit", Op::Quit, 0, "quit"},
};

ScriptLine Bad(std::string& problem, std::string text) {
    problem = std::move(text);
    return ScriptLine::Bad;
}

} // namespace

// Writes out only when it returns Command and problem only when it returns Bad.
ScriptLine ParseScriptLine(std::string_view line, ScriptCommand& out, std::string& problem) {
    if (!line.empty() && line.back() == '\r') {
        line.remove_suffix(1); // a file written with CR LF line ends
    }
    line = TrimLeft(line);
    if (line.empty() || line.front() == '#') {
        return ScriptLine::Empty;
    }
    std::size_t n = 0;
    // The name runs to the next blank, so "quit#now" is an unknown command while "quit #now" is
    // quit with a comment.
    while (n < line.size() && !IsBlank(line[n])) {
        ++n;
    }
    const std::string_view name = line.substr(0, n);
    const std::string_view rest = TrimLeft(line.substr(n));
    ScriptCommand c;

    // The two commands whose argument is free text.
    if (name == "type") {
        c.op = Op::Type;
        // The text is used without StripComment: a "#" and trailing blanks are typed too. Blanks
        // before the text are lost, since rest is already trimmed on the left.
        if (rest.empty()) {
            return Bad(problem, "type needs the text to type");
        }
        if (rest.size() > kMaxTypeChars) {
            return Bad(problem, "type takes at most " + std::to_string(kMaxTypeChars) +
                                    " characters a line, not " + std::to_string(rest.size()) +
                                    ": split the text over several lines");
        }
        // A trial translation; the keystroke is thrown away. It reports an untypable character
        // with its line number now, where Operations::Type would only fail in the middle of the
        // script.
        for (char ch : rest) {
            KeyStroke k;
            if (!KeyForChar(ch, k)) {
                return Bad(problem, "type cannot type \"" +
                                        EscapeForMessage(std::string_view(&ch, 1)) +
                                        "\" (printable ASCII only)");
            }
        }
        c.text = std::string(rest);
        out = std::move(c);
        return ScriptLine::Command;
    }
    if (name == "shot" || name == "dump" || name == "until") {
        c.op = name == "shot" ? Op::Shot : name == "dump" ? Op::Dump : Op::Until;
        // The name is not split into words, so it may contain blanks: "shot my file.png # menu"
        // writes "my file.png".
        c.text = std::string(StripComment(rest));
        if (c.text.empty()) {
            return Bad(problem, std::string(name) + " needs a file name: " + std::string(name) +
                                    (c.op == Op::Shot ? " FILE.png" : " FILE"));
        }
        out = std::move(c);
        return ScriptLine::Command;
    }

    const Syntax* syntax = nullptr;
    for (const Syntax& s : kSyntax) {
        if (s.name == name) {
            syntax = &s;
        }
    }
    if (!syntax) {
        return Bad(problem, "unknown command \"" + EscapeForMessage(name) + "\"");
    }
    const std::vector<std::string_view> args = Split(StripComment(rest));
    if (args.size() != syntax->args) {
        return Bad(problem, std::string(args.size() < syntax->args ? "too few" : "too many") +
                                " arguments: " + std::string(syntax->usage));
    }
    c.op = syntax->op;
    bool ok = true;
    switch (c.op) {
        case Op::Wait:
            // The longest wait, 2147483647 ms, is almost 25 days.
            ok = Number(args[0], "MS", 0, std::numeric_limits<int>::max(), c.ms, problem);
            break;
        case Op::Move:
            ok = Coords(args[0], args[1], c, problem);
            break;
        case Op::Down:
        case Op::Up:
            ok = Button(args[0], c, problem);
            break;
        case Op::Click:
        case Op::DoubleClick:
            // Evaluation stops at the first bad argument, so problem describes the leftmost one.
            ok = Button(args[0], c, problem) && Coords(args[1], args[2], c, problem);
            break;
        case Op::Wheel:
            ok = Number(args[0], "N", -100, 100, c.notches, problem);
            if (ok && c.notches == 0) {
                ok = false;
                problem = "wheel needs a number of notches other than 0: wheel N";
            }
            break;
        case Op::Key:
            ok = ParseKey(args[0], c.key, problem);
            break;
        case Op::HoldShift:
        case Op::ReleaseShift:
            if (args[0] != "shift") {
                ok = false;
                problem = "only shift can be held: " + std::string(syntax->usage);
            }
            break;
        case Op::HostSize:
            ok = Number(args[0], "W", 1, 16384, c.width, problem) &&
                 Number(args[1], "H", 1, 16384, c.height, problem);
            break;
        // Idle, box and quit have no arguments to read, and the text commands have returned above.
        case Op::Idle:
        case Op::Box:
        case Op::Quit:
        case Op::Type:
        case Op::Shot:
        case Op::Dump:
        case Op::Until:
            break;
    }
    if (!ok) {
        return ScriptLine::Bad;
    }
    out = std::move(c);
    return ScriptLine::Command;
}

bool ParseScript(std::string_view text, std::vector<ScriptCommand>& out, int& badLine,
                 std::string& problem) {
    std::vector<ScriptCommand> commands;
    int number = 0;
    // Every line is counted from 1, blank lines and comments too, so numbers match an editor's.
    // The commands gather in a local vector, and out stays as it was when a line is bad.
    while (!text.empty()) {
        ++number;
        const std::size_t end = text.find('\n');
        // Without a further newline, end is npos and substr takes all that is left, so the last
        // line needs no line end. "idle\nquit\n" gives two lines, not a third empty one.
        const std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        ScriptCommand c;
        switch (ParseScriptLine(line, c, problem)) {
            case ScriptLine::Empty:
                break;
            case ScriptLine::Command:
                c.line = number;
                commands.push_back(std::move(c));
                break;
            case ScriptLine::Bad:
                badLine = number;
                return false;
        }
    }
    out = std::move(commands);
    return true;
}

// Until SetReport replaces it, messages are printed. The "%s" keeps a percent sign in a message
// from being read as a format.
ScriptPlayer::ScriptPlayer(Operations& ops)
    : ops_(ops), report_([](const std::string& line) { PrintLine("%s", line.c_str()); }) {}

void ScriptPlayer::SetReport(Report report) {
    std::lock_guard guard(mutex_);
    report_ = std::move(report);
}

void ScriptPlayer::Say(const std::string& line) {
    // The callback is copied under the lock and called outside it, so it may call SetReport
    // itself, and a slow one does not block Stop or WaitFinished at the mutex. An empty one
    // silences the player.
    Report report;
    {
        std::lock_guard guard(mutex_);
        report = report_;
    }
    if (report) {
        report(line);
    }
}

bool LoadScript(const std::string& path, std::vector<ScriptCommand>& out, std::string& error) {
    std::string text, why;
    if (ReadSmallFile(path, kMaxScriptBytes, text, why) != FileRead::Ok) {
        error = EscapeForMessage(path) + ": cannot read the script: " + why;
        return false;
    }
    int badLine = 0;
    std::string problem;
    if (!ParseScript(text, out, badLine, problem)) {
        // Gives the form "demo.txt:3: unknown command "clik"", with the line where parsing
        // stopped.
        error = EscapeForMessage(path) + ":" + std::to_string(badLine) + ": " + problem;
        return false;
    }
    return true;
}

void ScriptPlayer::SetOnFailure(std::function<void()> onFailure) {
    std::lock_guard guard(mutex_);
    onFailure_ = std::move(onFailure);
}

bool ScriptPlayer::Play(const std::string& path) {
    std::vector<ScriptCommand> commands;
    std::string error;
    if (!LoadScript(path, commands, error)) {
        // A script that cannot be loaded still ends the one playing. Stop joins its thread first,
        // so none of its messages can follow this error.
        Stop();
        Say(error);
        return false;
    }
    PlayCommands(path, std::move(commands));
    return true;
}

bool ScriptPlayer::PlayText(const std::string& name, std::string_view text) {
    std::vector<ScriptCommand> commands;
    int badLine = 0;
    std::string problem;
    if (!ParseScript(text, commands, badLine, problem)) {
        Stop();
        Say(EscapeForMessage(name) + ":" + std::to_string(badLine) + ": " + problem);
        return false;
    }
    PlayCommands(name, std::move(commands));
    return true;
}

void ScriptPlayer::PlayCommands(const std::string& name, std::vector<ScriptCommand> commands) {
    // The old thread must be joined before thread_ is assigned below: assigning to a std::thread
    // that is still joinable ends the process.
    Stop();
    {
        std::lock_guard guard(mutex_);
        // Both flags are set before the thread starts. Otherwise a WaitFinished right after Play
        // could find running_ still false and return at once, or Run could see the old stop
        // request.
        stop_ = false;
        running_ = true;
    }
    thread_ = std::thread(&ScriptPlayer::Run, this, name, std::move(commands));
    NameThread(thread_, "script");
}

void ScriptPlayer::Stop() {
    {
        std::lock_guard guard(mutex_);
        // Set under the mutex so that Sleep cannot miss it between testing stop_ and starting to
        // wait.
        stop_ = true;
    }
    cv_.notify_all();
    if (thread_.joinable()) {
        // Waits for the script thread, so Stop, and with it Play and PlayText, must not be called
        // on that thread, as from the failure callback: a thread cannot join itself.
        thread_.join();
    }
}

bool ScriptPlayer::WaitFinished(std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    return cv_.wait_for(lock, timeout, [&] { return !running_; });
}

bool ScriptPlayer::Sleep(std::chrono::milliseconds ms) {
    std::unique_lock lock(mutex_);
    // True when the full time passed, false when a stop cut it short. With 0 ms it only asks
    // whether a stop was requested.
    return !cv_.wait_for(lock, ms, [&] { return stop_; });
}

void ScriptPlayer::Run(std::string name, std::vector<ScriptCommand> commands) {
    bool failed = false;
    for (const ScriptCommand& c : commands) {
        {
            std::lock_guard guard(mutex_);
            if (stop_) {
                break;
            }
        }
        if (!Execute(name, c)) {
            // A stop interrupts a wait too; only a command that failed counts.
            std::lock_guard guard(mutex_);
            failed = !stop_;
            break;
        }
        // Nothing after quit is played, and ending this way is no failure.
        if (c.op == Op::Quit) {
            break;
        }
    }
    std::function<void()> onFailure;
    {
        std::lock_guard guard(mutex_);
        if (failed) {
            onFailure = onFailure_;
        }
    }
    if (onFailure) {
        // Called before running_ is cleared, so WaitFinished returns true only after the failure
        // callback is done, and without the mutex, so it may call SetReport.
        onFailure();
    }
    {
        std::lock_guard guard(mutex_);
        running_ = false;
    }
    cv_.notify_all();
}

bool ScriptPlayer::Execute(const std::string& name, const ScriptCommand& c) {
    const std::string where = EscapeForMessage(name) + ":" + std::to_string(c.line) + ": ";
    switch (c.op) {
        case Op::Wait:
            return Sleep(std::chrono::milliseconds(c.ms));
        case Op::Idle: {
            // In short slices, so that Stop is not held up.
            using namespace std::chrono;
            const auto deadline = steady_clock::now() + kIdleLimit;
            for (;;) {
                const auto start = steady_clock::now();
                if (ops_.WaitIdle(milliseconds(100))) {
                    return true;
                }
                // WaitIdle may return early, as it does at once when Operations is stopped.
                // Sleeping the rest of the slice keeps this loop from spinning: after 30 ms it
                // sleeps 70, after 120 it sleeps 0 and only checks for a stop.
                const auto spent = duration_cast<milliseconds>(steady_clock::now() - start);
                if (!Sleep(std::max(milliseconds(0), milliseconds(100) - spent))) {
                    return false;
                }
                if (steady_clock::now() >= deadline) {
                    Say(where + "the system did not settle within " +
                        std::to_string(kIdleLimit.count()) + " s");
                    return false;
                }
            }
        }
        case Op::Box: {
            using namespace std::chrono;
            const auto deadline = steady_clock::now() + kIdleLimit;
            HWND box = 0;
            while (!box) {
                // Only a box newer than the one the last box command found will do, so two box
                // commands in a row wait for two boxes. The 100 ms slices let a stop be noticed
                // between them.
                box = ops_.WaitMessageBox(lastBox_, milliseconds(100));
                if (!box && (!Sleep(milliseconds(0)) || steady_clock::now() >= deadline)) {
                    Say(where + "no message box came within " + std::to_string(kIdleLimit.count()) +
                        " s");
                    return false;
                }
            }
            lastBox_ = box;
            // Settled, so that what comes next reaches the box.
            ScriptCommand idle = c;
            idle.op = Op::Idle;
            return Execute(name, idle);
        }
        case Op::Move:
            ops_.Move(c.x, c.y);
            return true;
        case Op::Down:
            // The parser has already limited the button to 1 to 3, so for a parsed command false
            // here means that Operations was stopped. That ends the script as a failure unless
            // Stop was also called on the player.
            return ops_.Down(c.button);
        case Op::Up:
            return ops_.Up(c.button);
        case Op::Click:
            return ops_.Click(c.button, c.x, c.y);
        case Op::DoubleClick:
            return ops_.DoubleClick(c.button, c.x, c.y);
        case Op::Wheel:
            ops_.Wheel(c.notches);
            return true;
        case Op::Key:
            ops_.Key(c.key);
            return true;
        case Op::Type:
            // Every character was tried by the parser, so this too fails only once Operations is
            // stopped.
            return ops_.Type(c.text);
        case Op::HoldShift:
            ops_.HoldShift();
            return true;
        case Op::ReleaseShift:
            ops_.ReleaseShift();
            return true;
        case Op::Shot:
            if (!ops_.SavePng(c.text)) {
                Say(where + "cannot write the picture \"" + EscapeForMessage(c.text) + "\"");
                return false;
            }
            return true;
        case Op::Dump:
            if (!ops_.Dump(c.text)) {
                Say(where + "cannot write the window list \"" + EscapeForMessage(c.text) + "\"");
                return false;
            }
            return true;
        case Op::HostSize:
            ops_.HostSize(c.width, c.height);
            return true;
        case Op::Until: {
            using namespace std::chrono;
            const auto deadline = steady_clock::now() + kUntilLimit;
            std::error_code ec;
            // Looks every 50 ms, and only at whether the name exists, not at what the file holds.
            // With ec given, exists reports an error as false and does not throw, so a path that
            // cannot be examined counts as not there yet.
            while (!std::filesystem::exists(c.text, ec)) {
                if (!Sleep(milliseconds(50))) {
                    return false;
                }
                if (steady_clock::now() >= deadline) {
                    Say(where + "\"" + EscapeForMessage(c.text) + "\" did not come within " +
                        std::to_string(kUntilLimit.count()) + " s");
                    return false;
                }
            }
            return true;
        }
        case Op::Quit:
            ops_.Quit();
            return true;
    }
    // Each case above returns, so only a value outside the listed operations gets here.
    return false;
}

} // namespace pm::host
