// Input scripts: the parser's verdict on good and bad lines, and scripts
// played end to end against a live window system.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <tuple>
#include <unistd.h>

#include "fixture.h"
#include "platform/gpi/png.h"
#include "platform/host/headless.h"
#include "platform/host/script.h"
#include "window_list.h"

namespace pm::host {
namespace {

using Op = ScriptCommand::Op;
using test::Desk;
using test::Recorded;

// A command written back in the script's own syntax, for comparing.
std::string Describe(const ScriptCommand& c) {
    const auto n = [](int v) { return std::to_string(v); };
    // There is no default case, so an Op without a case of its own ends at "?" and fails the
    // comparison with the expected text.
    switch (c.op) {
        case Op::Wait:
            return "wait " + n(c.ms);
        case Op::Idle:
            return "idle";
        case Op::Box:
            return "box";
        case Op::Move:
            return "move " + n(c.x) + " " + n(c.y);
        case Op::Down:
            return "down " + n(c.button);
        case Op::Up:
            return "up " + n(c.button);
        case Op::Click:
            return "click " + n(c.button) + " " + n(c.x) + " " + n(c.y);
        case Op::DoubleClick:
            return "dblclick " + n(c.button) + " " + n(c.x) + " " + n(c.y);
        case Op::Wheel:
            return "wheel " + n(c.notches);
        case Op::Key:
            // The key's three fields are written as plain decimal numbers, so a row shows which of
            // them the parser filled: "key esc" sets vkey and leaves ch and shift at 0.
            return "key vk" + n(c.key.vkey) + " ch" + n(c.key.ch) + " fs" + n(c.key.shift);
        case Op::Type:
            // The brackets make blanks at either end of the text visible in a comparison.
            return "type [" + c.text + "]";
        case Op::HoldShift:
            return "hold shift";
        case Op::ReleaseShift:
            return "release shift";
        case Op::Shot:
            return "shot [" + c.text + "]";
        case Op::Dump:
            return "dump [" + c.text + "]";
        case Op::Until:
            return "until [" + c.text + "]";
        case Op::HostSize:
            return "hostsize " + n(c.width) + " " + n(c.height);
        case Op::Quit:
            return "quit";
    }
    return "?";
}

TEST(ScriptParser, GoodLines) {
    // A # begins a comment after a blank, but "x#1.png" keeps it as part of the name, and `type`
    // takes the rest of the line as it stands, # and trailing blanks included. Only the blanks
    // between `type` and its text are dropped. Several rows sit on a limit: coordinates from
    // -32768 to 32767, wheel down to -100, host size from 1 to 16384.
    const struct {
        const char* line;
        std::string want;
    } cases[] = {
        {"wait 250", "wait 250"},
        {"wait 0", "wait 0"},
        {"  idle  ", "idle"},
        {"box", "box"},
        {"\tmove 10 -5", "move 10 -5"},
        {"move -32768 32767", "move -32768 32767"},
        {"down 1", "down 1"},
        {"up 3", "up 3"},
        {"click 2 100 200 # the OK button", "click 2 100 200"},
        {"click 1 10 20\r", "click 1 10 20"},
        {"dblclick 1 5 6", "dblclick 1 5 6"},
        {"wheel 3", "wheel 3"},
        {"wheel -100 # all the way down", "wheel -100"},
        {"key ctrl+shift+r", "key vk0 ch82 fs48"},
        {"key esc", "key vk15 ch0 fs0"},
        {"key f11 # full screen", "key vk330 ch0 fs0"},
        {"type Hello, world # all of it", "type [Hello, world # all of it]"},
        {"type   two  spaces ", "type [two  spaces ]"},
        {"type #", "type [#]"},
        {"hold shift", "hold shift"},
        {"release shift", "release shift"},
        {"shot out/a b.png # first", "shot [out/a b.png]"},
        {"shot x#1.png", "shot [x#1.png]"},
        {"dump out/windows # all of them", "dump [out/windows]"},
        {"until out/go on # when told", "until [out/go on]"},
        {"hostsize 800 600", "hostsize 800 600"},
        {"hostsize 1 16384", "hostsize 1 16384"},
        {"quit", "quit"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        ScriptCommand got;
        std::string problem;
        // ASSERT, because after a refused line there is no command worth describing.
        ASSERT_EQ(ParseScriptLine(c.line, got, problem), ScriptLine::Command) << problem;
        EXPECT_EQ(Describe(got), c.want);
    }
}

TEST(ScriptParser, EmptyLines) {
    // Blank lines, a lone carriage return and comments are a verdict of their own, neither a
    // command nor an error, so a whole script can skip them.
    for (const char* line : {"", "   ", "\t", "\r", "# a comment", "   # indented", "#wait 5"}) {
        SCOPED_TRACE(line);
        ScriptCommand got;
        std::string problem;
        EXPECT_EQ(ParseScriptLine(line, got, problem), ScriptLine::Empty);
    }
}

TEST(ScriptParser, BadLinesSayWhy) {
    // Each row gives only a part of the message, enough to tell which argument or rule was at
    // fault. Command names are case-sensitive, while a key name is echoed in lower case: "[2J"
    // comes back as "[2j". A number too large to hold, such as 99999999999, gets the same answer
    // as one that is no number.
    const struct {
        const char* line;
        const char* mentions;
    } cases[] = {
        {"clik 1 2 3", "unknown command \"clik\""},
        {"Click 1 2 3", "unknown command"},
        {"wait", "too few arguments: wait MS"},
        {"wait -1", "MS must be"},
        {"wait 10ms", "MS must be"},
        {"wait 99999999999", "MS must be"},
        {"idle now", "too many arguments: idle"},
        {"move 1", "too few arguments: move X Y"},
        {"move 1 2 3", "too many"},
        {"move x 2", "X must be"},
        {"move 1 40000", "Y must be"},
        {"down 4", "BUTTON must be"},
        {"up", "too few"},
        {"click 0 1 2", "BUTTON must be"},
        {"click 1 2", "too few arguments: click BUTTON X Y"},
        {"dblclick 1 2 3 4", "too many"},
        {"wheel", "too few arguments: wheel N"},
        {"wheel 0", "other than 0"},
        {"wheel 101", "N must be"},
        {"wheel up", "N must be"},
        {"key", "too few"},
        {"key ctrl+banana", "unknown key \"banana\""},
        {"key a b", "too many"},
        {"type", "needs the text"},
        {"type caf\xc3\xa9", "cannot type"},
        {"hold ctrl", "only shift"},
        {"release", "too few"},
        {"shot", "needs a file name"},
        {"shot # nothing", "needs a file name"},
        {"dump", "dump needs a file name: dump FILE"},
        {"until", "until needs a file name: until FILE"},
        {"hostsize 0 600", "W must be"},
        {"hostsize 800 20000", "H must be"},
        {"quit now", "too many"},
        // What the line holds is echoed escaped, whole, on one line.
        {"click 1 999\321\306 0", "not \"999\\xd1\\xc6\""},
        {"key ctrl+\x01\x1b[2J", "unknown key \"\\x01\\x1b[2j\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        ScriptCommand got;
        std::string problem;
        ASSERT_EQ(ParseScriptLine(c.line, got, problem), ScriptLine::Bad);
        EXPECT_NE(problem.find(c.mentions), std::string::npos) << problem;
        for (char ch : problem) {
            // Where char is signed, bytes from 0x80 up are negative and fail the first test; where
            // it is unsigned they fail the second. Either way only printable ASCII passes.
            EXPECT_TRUE(ch >= 0x20 && ch < 0x7f) << problem;
        }
    }
    // A key name holding a NUL is named whole.
    ScriptCommand got;
    std::string problem;
    // One line types at most kMaxTypeChars characters.
    EXPECT_EQ(ParseScriptLine("type " + std::string(kMaxTypeChars, 'a'), got, problem),
              ScriptLine::Command);
    // One character beyond the limit refuses the line; the text is not cut to fit. The number in
    // the message is spelled out below, so changing kMaxTypeChars means changing that check too.
    ASSERT_EQ(ParseScriptLine("type " + std::string(kMaxTypeChars + 1, 'a'), got, problem),
              ScriptLine::Bad);
    EXPECT_NE(problem.find("at most 4096 characters"), std::string::npos) << problem;
    // The length 11 is given because a string_view made from the literal alone would end at the
    // NUL and the parser would see just "key f1". It counts 6 characters, the NUL and the 4 of
    // "tail".
    ASSERT_EQ(ParseScriptLine(std::string_view("key f1\0tail", 11), got, problem), ScriptLine::Bad);
    EXPECT_NE(problem.find("\"f1\\x00tail\""), std::string::npos) << problem;
}

TEST(ScriptParser, WholeScriptsNumberTheirLines) {
    std::vector<ScriptCommand> commands;
    int bad = 0;
    std::string problem;
    ASSERT_TRUE(ParseScript("# start\n\nwait 5\r\nclick 1 2 3\nquit", commands, bad, problem));
    ASSERT_EQ(commands.size(), 3u);
    EXPECT_EQ(commands[0].line, 3);
    EXPECT_EQ(commands[1].line, 4);
    EXPECT_EQ(commands[2].line, 5); // no line break after the last line

    // Emptied first, so that the last check shows that the good lines before the bad one were not
    // handed over.
    commands.clear();
    EXPECT_FALSE(ParseScript("wait 5\nidle\nclik 1 2 3\nquit\n", commands, bad, problem));
    EXPECT_EQ(bad, 3);
    EXPECT_NE(problem.find("clik"), std::string::npos);
    EXPECT_TRUE(commands.empty());
}

// A headless host on a test desk whose script reports are kept.
class ScriptPlay : public ::testing::Test {
  protected:
    // The host is started on the desk's screen, so `desk` must be declared before `host`. The body
    // runs once every member exists, so the report callback finds its mutex and its list ready.
    ScriptPlay() : host(StartHeadless(desk.Screen())) {
        host->Script()->SetReport([this](const std::string& line) {
            std::lock_guard guard(mutex);
            reports.push_back(line);
        });
    }
    ~ScriptPlay() override {
        // Stopped here and not left to the member's destructor: `reports` and `mutex` are declared
        // after `host` and go before it, while a running script could still report into them.
        host->Stop();
        std::error_code ec;
        // The error_code form does not throw on a file system error, which a destructor must not
        // let out. If no test asked for a folder the path is empty and nothing is removed.
        std::filesystem::remove_all(folder_, ec);
    }

    std::vector<std::string> Reports() {
        // A copy is returned under the lock, so the caller can look through it while a script adds
        // more.
        std::lock_guard guard(mutex);
        return reports;
    }

    // A folder of this test alone, made fresh and removed at the end: a name
    // built from the process id alone meets the leftovers of an earlier
    // process that had the same id.
    const std::filesystem::path& Folder() {
        if (folder_.empty()) {
            std::string pattern =
                (std::filesystem::temp_directory_path() / "host_script_XXXXXX").string();
            // mkdtemp replaces the six X's in place, so it needs a string it can write to.
            // ADD_FAILURE is used because ASSERT can only leave a function that returns void.
            if (!mkdtemp(pattern.data())) {
                ADD_FAILURE() << "cannot make a folder for the test: " << pattern;
            }
            folder_ = pattern;
        }
        return folder_;
    }
    std::filesystem::path Temp(const std::string& name) { return Folder() / name; }

    Desk desk;
    std::unique_ptr<Headless> host;
    std::mutex mutex;
    std::vector<std::string> reports;
    std::filesystem::path folder_;
};

TEST_F(ScriptPlay, FilePlaysToTheEnd) {
    const auto shot = Temp("shot.png");
    const auto file = Temp("demo.txt");
    {
        // The inner block closes the stream, so the whole script is on disk before PlayScript
        // reads it.
        std::ofstream out(file);
        out << "# a short demonstration\n"
               "wait 10\n"
               "idle\n"
               "dblclick 1 50 40\n"
               "wheel -2\n"
               "hold shift\n"
               "key a\n"
               "release shift\n"
               "type ok\n"
               "idle\n"
               "shot "
            << shot.string()
            << "\n"
               "quit\n";
    }
    ASSERT_TRUE(host->PlayScript(file.string()));
    // PlayScript returning true does not mean the script has run to its end, so the test waits
    // before it looks at the messages and the picture.
    ASSERT_TRUE(host->Script()->WaitFinished(std::chrono::seconds(60)));
    std::filesystem::remove(file);

    std::vector<ULONG> buttons;
    std::vector<int> wheel;
    std::string typed;
    int closes = 0;
    for (const Recorded& r : desk.Take()) {
        // The three button 1 messages are numbered in a row, down, up and double click, so one
        // range takes them all.
        if (r.msg >= WM_BUTTON1DOWN && r.msg <= WM_BUTTON1DBLCLK) {
            buttons.push_back(r.msg);
        }
        if (r.msg == WM_MOUSEWHEEL && r.hwnd == desk.Window()) {
            // The notches are the low 16 bits of mp2. Going through SHORT brings the sign back:
            // 0xFFFE becomes -2.
            wheel.push_back(static_cast<SHORT>(r.mp2 & 0xFFFF));
        }
        // Key releases and keys without a character are left out, so each typed character is
        // counted once.
        if (r.msg == WM_CHAR && !(r.mp1 & KC_KEYUP) && (r.mp1 & KC_CHAR)) {
            typed += static_cast<char>(r.mp2 & 0xFFFF);
        }
        if (r.msg == WM_CLOSE && r.hwnd == desk.Frame()) {
            ++closes;
        }
    }
    // A double click is two full clicks whose second press arrives as WM_BUTTON1DBLCLK.
    EXPECT_EQ(buttons,
              (std::vector<ULONG>{WM_BUTTON1DOWN, WM_BUTTON1UP, WM_BUTTON1DBLCLK, WM_BUTTON1UP}));
    EXPECT_EQ(wheel, (std::vector<int>{-2})); // where the pointer was left
    // The A comes from "key a" while shift was held; "ok" was typed after the release and stays
    // small.
    EXPECT_EQ(typed, "Aok");
    EXPECT_EQ(closes, 1);
    EXPECT_TRUE(Reports().empty());

    PixelBuffer picture;
    ASSERT_TRUE(gpi::ReadPng(shot.string().c_str(), picture));
    std::filesystem::remove(shot);
    EXPECT_EQ(picture.Width(), 160);
    EXPECT_EQ(picture.Height(), 120);
    // The window covers x 20 to 119 and y 10 to 89. Row 40 lies inside it counted from the top or
    // from the bottom, which would be y 79.
    EXPECT_EQ(picture.At(50, 40), Desk::kWindowColour);
}

TEST_F(ScriptPlay, BadLineIsReportedAndNothingPlays) {
    EXPECT_FALSE(host->Script()->PlayText("demo.txt", "click 1 50 40\n\nbogus 1\nquit\n"));
    EXPECT_EQ(Reports(), (std::vector<std::string>{"demo.txt:3: unknown command \"bogus\""}));
    EXPECT_TRUE(desk.Take({WM_BUTTON1DOWN, WM_CLOSE}).empty());
}

TEST_F(ScriptPlay, UnreadableFileIsReported) {
    const std::string missing = Temp("missing.txt").string();
    EXPECT_FALSE(host->PlayScript(missing));
    const auto got = Reports();
    ASSERT_EQ(got.size(), 1u);
    // rfind from position 0 tests for a prefix; the reason that follows is left open.
    EXPECT_EQ(got[0].rfind(missing + ": cannot read the script", 0), 0u) << got[0];
    // A folder, a device and a pipe are no script either, and none of them
    // holds us up.
    const std::string fifo = Temp("fifo").string();
    // Opening a pipe for reading normally blocks until someone opens it for writing, and nobody
    // does here. /dev/zero in turn would never come to an end.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const struct {
        std::string path;
        const char* why;
    } others[] = {
        {Folder().string(), "a folder, not a file"},
        {"/dev/zero", "not a regular file"},
        {fifo, "not a regular file"},
    };
    for (const auto& o : others) {
        EXPECT_FALSE(host->PlayScript(o.path));
        // Reports pile up over the test, so only the newest one belongs to this path.
        const auto said = Reports();
        EXPECT_EQ(said.back(), o.path + ": cannot read the script: " + o.why);
    }
    // Larger than 16 MiB: refused whole, nothing played.
    const std::string big = Temp("big.txt").string();
    {
        std::ofstream out(big, std::ios::binary);
        const std::string line = "wait 0\n";
        // With a limit of 16 MiB, 16777216 bytes, the loop still writes at n = 16777215 and ends
        // with 16777222, just over. Every line is a valid command, so size is the only reason to
        // refuse the file.
        for (std::size_t n = 0; n <= pm::host::kMaxScriptBytes; n += line.size()) {
            out << line;
        }
    }
    EXPECT_FALSE(host->PlayScript(big));
    EXPECT_EQ(Reports().back(), big + ": cannot read the script: larger than 16 MiB");
}

TEST_F(ScriptPlay, FailedWriteStopsTheScript) {
    const struct {
        const char* line;
        const char* report;
    } cases[] = {
        {"shot /nonexistent-dir/x.png", "s:1: cannot write the picture \"/nonexistent-dir/x.png\""},
        {"dump /nonexistent-dir/w", "s:1: cannot write the window list \"/nonexistent-dir/w\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // PlayText succeeds because the lines are well formed; the write fails only when the
        // command runs. That ends the script, so neither the click nor the quit reaches the desk.
        ASSERT_TRUE(host->Script()->PlayText("s", std::string(c.line) + "\nclick 1 50 40\nquit\n"));
        ASSERT_TRUE(host->Script()->WaitFinished(std::chrono::seconds(60)));
        EXPECT_EQ(Reports(), (std::vector<std::string>{c.report}));
        EXPECT_TRUE(desk.Take({WM_BUTTON1DOWN, WM_CLOSE}).empty());
        std::lock_guard guard(mutex);
        // Both rows use the same host, so the first row's report must go before the second
        // compares the whole list.
        reports.clear();
    }
}

// The desk as the list shows it: the desktop first, then its children from
// the top down, each where it lies on the screen, the focus on the test
// window.
TEST_F(ScriptPlay, DumpListsTheWindowsInZOrder) {
    const auto file = Temp("windows");
    ASSERT_TRUE(host->Script()->PlayText("s", "idle\ndump " + file.string() + "\n"));
    ASSERT_TRUE(host->Script()->WaitFinished(std::chrono::seconds(60)));
    EXPECT_TRUE(Reports().empty());
    pmtest::WindowList list;
    std::string error;
    ASSERT_TRUE(list.Read(file.string(), error)) << error;
    std::filesystem::remove(file);

    struct Seen {
        std::string cls;
        std::string text;
        unsigned id;
        int x, y, cx, cy;
        bool visible, focus;
        // The defaulted comparison covers every field, so a field added to Seen is checked without
        // further code.
        bool operator==(const Seen&) const = default;
    };
    const auto seen = [](const pmtest::ListedWindow& w) {
        return Seen{w.cls, w.text, w.id, w.x, w.y, w.cx, w.cy, w.visible, w.focus};
    };
    const pmtest::ListedWindow& desktop = list.All().front();
    EXPECT_EQ(desktop.parent, 0u);
    EXPECT_TRUE(seen(desktop) == (Seen{"#desktop", "", 0, 0, 0, 160, 120, true, false}));
    const auto top = list.Children(desktop.hwnd);
    // ASSERT, because the lines below index both entries.
    ASSERT_EQ(top.size(), 2u);
    EXPECT_EQ(top[0]->hwnd, static_cast<unsigned long>(desk.Window()));
    EXPECT_TRUE(seen(*top[0]) == (Seen{"hosttest", "test", 2, 20, 10, 100, 80, true, true}));
    EXPECT_EQ(top[1]->hwnd, static_cast<unsigned long>(desk.Frame()));
    EXPECT_EQ(top[1]->cls, "#frame");
    // Of the frame only its class and rectangle are compared, not its text, id or visibility.
    EXPECT_EQ(std::make_tuple(top[1]->x, top[1]->y, top[1]->cx, top[1]->cy),
              std::make_tuple(0, 0, 10, 10));
    ASSERT_NE(list.Focus(), nullptr);
    EXPECT_EQ(list.Focus()->hwnd, static_cast<unsigned long>(desk.Window()));
    // Depth first: whatever the frame holds follows it, after the test window.
    for (const pmtest::ListedWindow& w : list.All()) {
        if (w.parent == top[1]->hwnd) {
            EXPECT_GT(w.line, top[1]->line);
        }
    }
}

TEST_F(ScriptPlay, WithoutQuitTheHostRunsOn) {
    ASSERT_TRUE(host->Script()->PlayText("s", "click 1 50 40\n"));
    ASSERT_TRUE(host->Script()->WaitFinished(std::chrono::seconds(60)));
    // WM_CLOSE is asked for as well, so a count of one shows that the end of the script did not
    // close the frame.
    const auto got = desk.Take({WM_BUTTON1DOWN, WM_CLOSE});
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].msg, WM_BUTTON1DOWN);
    // The API still drives the system afterwards.
    host->Quit();
    EXPECT_EQ(desk.Take({WM_CLOSE}).size(), 1u);
}

// `until` holds what follows back until its file exists.
TEST_F(ScriptPlay, UntilWaitsForItsFile) {
    const auto go = Temp("go");
    std::filesystem::remove(go);
    ASSERT_TRUE(host->Script()->PlayText("s", "until " + go.string() + "\nclick 1 50 40\n"));
    // False means the 100 ms ran out with the script still going, so it is held at `until`; the
    // click must not have arrived yet.
    EXPECT_FALSE(host->Script()->WaitFinished(std::chrono::milliseconds(100)));
    EXPECT_TRUE(desk.Take({WM_BUTTON1DOWN}).empty());
    // The temporary stream closes at the end of the statement, and the file's existence lets the
    // script go on.
    std::ofstream(go).put('\n');
    ASSERT_TRUE(host->Script()->WaitFinished(std::chrono::seconds(60)));
    std::filesystem::remove(go);
    EXPECT_EQ(desk.Take({WM_BUTTON1DOWN}).size(), 1u);
    EXPECT_TRUE(Reports().empty());
}

TEST_F(ScriptPlay, StopInterruptsAWait) {
    // The wait is 100000000 ms, nearly 28 hours, so the test can finish only if Stop breaks into
    // it.
    ASSERT_TRUE(host->Script()->PlayText("s", "wait 100000000\nclick 1 50 40\n"));
    EXPECT_FALSE(host->Script()->WaitFinished(std::chrono::milliseconds(50)));
    host->Stop(); // returns well before the wait would end
    // A timeout of zero does not wait: the script must already be finished when Stop returns. The
    // click after the wait is dropped, not played early.
    EXPECT_TRUE(host->Script()->WaitFinished(std::chrono::milliseconds(0)));
    EXPECT_TRUE(desk.Take({WM_BUTTON1DOWN}).empty());
}

} // namespace
} // namespace pm::host
