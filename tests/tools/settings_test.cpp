// The program as a process, headless, played by scripts, with PM_LOG for
// what it says: its command line, its settings saved and read back byte for
// byte, a profile it must not write over, a process killed while it saves,
// two copies started at once, and its end from the shell's task list.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "process.h"
#include "window_list.h"

namespace {

using pmtest::ProcessRun;
using pmtest::RunProcess;
using pmtest::StartedProcess;
using pmtest::TempFolder;

constexpr const char* APP = "[PM Zelk!]";
// The pace the program saves beside the block: "display".
constexpr const char* PACE_LINE = "PACE=646973706c6179\n";

std::string Hex(const std::vector<unsigned char>& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (unsigned char b : bytes) {
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

// The settings block, field by field, little-endian.
struct Block {
    std::vector<unsigned char> b = std::vector<unsigned char>(44, 0);
    int Word(int offset) const { return static_cast<short>(b[offset] | b[offset + 1] << 8); }
    void SetWord(int offset, int v) {
        b[offset] = static_cast<unsigned char>(v);
        b[offset + 1] = static_cast<unsigned char>(v >> 8);
    }
};

enum Field {
    SPEED = 0,
    SIZE = 2,
    RESTART = 10,
    SHAPES = 20,
    AUTORESTART = 24,
    PLAID = 26,
    FRICTION = 28,
    VARCOLOR = 30,
    BACKGROUND = 38,
    MEMPIG = 40,
};

// The block of the defaults, as the program writes it.
Block Defaults() {
    Block d;
    const int words[][2] = {{0, 32},   {2, 41},  {4, 3},  {10, 90}, {12, 2}, {14, 6}, {16, 100},
                            {18, 100}, {20, 16}, {22, 1}, {24, 1},  {36, 1}, {42, 1}};
    for (const auto& [offset, value] : words) {
        d.SetWord(offset, value);
    }
    d.b[6] = d.b[7] = d.b[8] = d.b[9] = 0xFF; // CLR_BLACK
    return d;
}

// The block stored in a profile text, or an empty one.
Block Stored(const std::string& text) {
    Block out;
    out.b.clear();
    const auto at = text.find("PMZELK!=");
    if (at == std::string::npos) {
        return out;
    }
    const std::string hex = text.substr(at + 8, 88);
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        out.b.push_back(static_cast<unsigned char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    }
    return out;
}

pmtest::Environment Env(const TempFolder& dir) {
    return {{"PM_HOST", "headless"},
            {"PM_SCREEN", "640x480"},
            {"PM_CLOCK", "1"},
            {"PM_SCRIPT", dir.Path("script")},
            {"PM_LOG", dir.Path("log")},
            {"PM_PROFILE", dir.Path("profile")},
            {"PM_RUNTIME_DIR", dir.Path("run")}};
}

// Answers `boxes` message boxes with Enter as they come, then saves the
// settings (Ctrl+W) and quits.
std::string AnswerSaveAndQuit(std::size_t boxes) {
    std::string s;
    for (std::size_t i = 0; i < boxes; ++i) {
        s += "box\nkey enter\n";
    }
    return s + "idle\nkey ctrl+w\nidle\nquit\n";
}

// The boxes the log records, "CAPTION: TEXT" each.
std::vector<std::string> Boxes(const std::string& log) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start < log.size()) {
        std::size_t end = log.find('\n', start);
        if (end == std::string::npos) {
            end = log.size();
        }
        const std::string line = log.substr(start, end - start);
        if (line.rfind("msgbox ", 0) == 0) {
            out.push_back(line.substr(7));
        }
        start = end + 1;
    }
    return out;
}

const std::string BAD_SWITCH = "PM ZELK!: Invalid command line switch - '";
const std::string SHAPE_X = "PM ZELK!: Invalid Shape - 'x'";
const std::string NO_SHAPES = "PM Zelk!: No Valid Shapes on Command Line, Using Default";
const std::string BAD_TIME = "PM Zelk!: Invalid Restart Time, see Help dialog";
const std::string HELP =
    "PM Zelk!: Please see 'Help' menu item for information on command line switches";

struct LineCase {
    std::vector<std::string> args;
    std::vector<std::string> boxes; // in the order shown
    std::vector<std::pair<Field, int>> expect;
};

TEST(CommandLine, EverySwitchAsTheUserTypesIt) {
    const std::string longText(50, 'q');
    const LineCase cases[] = {
        {{}, {}, {}},
        {{"/v:f", "/v:s"}, {}, {{SPEED, 33}}},
        {{"/v:s", "/v:f"}, {}, {{SPEED, 31}}},
        {{"/V:T"}, {}, {{SPEED, 34}}},
        {{"/v:"}, {"PM Zelk!: Invalid Sped, see Help dialog"}, {{SPEED, 32}}},
        {{"/v"}, {}, {{SPEED, 32}}},
        {{"/s:eo"}, {}, {{SHAPES, 17}}},
        {{"/S:EO"}, {}, {{SHAPES, 17}}},
        {{"/s:ex"}, {SHAPE_X}, {{SHAPES, 1}}},
        {{"/s:x"}, {SHAPE_X, NO_SHAPES}, {{SHAPES, 16}}},
        {{"/s:"}, {NO_SHAPES}, {{SHAPES, 16}}},
        {{"/s"}, {}, {{SHAPES, 16}}},
        {{"/sx"}, {}, {{SHAPES, 16}}},
        {{"/z:m"}, {}, {{SIZE, 41}}},
        {{"/z:h"}, {}, {{SIZE, 43}}},
        {{"/z:q"}, {"PM Zelk!: Invalid Size, see Help dialog"}, {{SIZE, 41}}},
        {{"/t:31999"}, {}, {{RESTART, 31999}}},
        {{"/t:32000"}, {BAD_TIME}, {{RESTART, 90}}},
        {{"/t:0"}, {BAD_TIME}, {{RESTART, 90}}},
        {{"/t:"}, {BAD_TIME}, {{RESTART, 90}}},
        {{"/t:40000"}, {BAD_TIME}, {{RESTART, 90}}},
        // Decimal digits only, 1 to 5 of them: nothing wraps at 16 bits, and
        // no other character counts as a digit.
        {{"/t:70000"}, {BAD_TIME}, {{RESTART, 90}}},
        {{"/t:1a"}, {BAD_TIME}, {{RESTART, 90}}},
        {{"/t:+5"}, {BAD_TIME}, {{RESTART, 90}}},
        {{"/t: 5"}, {BAD_TIME}, {{RESTART, 90}}},
        {{"/t:000030"}, {BAD_TIME}, {{RESTART, 90}}},
        {{"/t:00030"}, {}, {{RESTART, 30}}},
        {{"/t:1"}, {}, {{RESTART, 1}}},
        {{"-p"}, {}, {{PLAID, 1}}},
        {{"/plaid"}, {}, {{PLAID, 1}}},
        {{"p"}, {}, {{PLAID, 0}}},
        {{"/c", "-F", "/m"}, {}, {{VARCOLOR, 1}, {FRICTION, 1}, {MEMPIG, 1}}},
        {{"/x"}, {BAD_SWITCH + "x' - See Help"}, {}},
        {{"/"}, {BAD_SWITCH + "' - See Help"}, {}},
        {{"--help"}, {BAD_SWITCH + "-help' - See Help"}, {}},
        {{"/h"}, {HELP}, {}},
        {{"-?"}, {HELP}, {}},
        // Too long for the message's 80 characters: cut after 36.
        {{"/" + longText}, {BAD_SWITCH + longText.substr(0, 36) + "' - See Help"}, {}},
        // Taken from the last to the first: the messages come in that order.
        {{"/t:0", "/z:q"},
         {"PM Zelk!: Invalid Size, see Help dialog", BAD_TIME},
         {{SIZE, 41}, {RESTART, 90}}},
    };
    for (const LineCase& c : cases) {
        std::string name;
        for (const std::string& a : c.args) {
            name += a + " ";
        }
        TempFolder dir;
        pmtest::WriteText(dir.Path("script"), AnswerSaveAndQuit(c.boxes.size()));
        const ProcessRun run = RunProcess(PMZELK_BINARY, c.args, Env(dir));
        EXPECT_EQ(run.status, 0) << name << run.err;
        EXPECT_EQ(Boxes(pmtest::ReadText(dir.Path("log"))), c.boxes) << name;
        Block want = Defaults();
        for (const auto& [field, value] : c.expect) {
            want.SetWord(field, value);
        }
        EXPECT_EQ(Hex(Stored(pmtest::ReadText(dir.Path("profile"))).b), Hex(want.b)) << name;
    }
}

// /b starts the program in Background Mode: the frame at the background
// placement, its borders and bars just off the 640 x 480 screen, the client
// covering the screen and shown, the frame never the active window, and no
// message box. (Ctrl+W does not reach a frame that is never active, so this
// switch is not in the table above.)
TEST(CommandLine, SlashBStartsInBackgroundMode) {
    TempFolder dir;
    pmtest::WriteText(dir.Path("script"), "idle\ndump " + dir.Path("w") + "\nquit\n");
    const ProcessRun run = RunProcess(PMZELK_BINARY, {"/b"}, Env(dir));
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(Boxes(pmtest::ReadText(dir.Path("log"))), std::vector<std::string>{});
    pmtest::WindowList list;
    std::string error;
    ASSERT_TRUE(list.Read(dir.Path("w"), error)) << error;
    const pmtest::ListedWindow* client = list.Find("PM Zelk!");
    ASSERT_NE(client, nullptr);
    EXPECT_TRUE(client->visible);
    EXPECT_EQ(client->x, 0);
    EXPECT_EQ(client->y, 0);
    EXPECT_EQ(client->cx, 640);
    EXPECT_GE(client->cy, 480); // the placement gives the frame one pel more than the screen
    const pmtest::ListedWindow* frame = list.ByHandle(client->parent);
    ASSERT_NE(frame, nullptr);
    EXPECT_FALSE(frame->active);
    EXPECT_LT(frame->x, 0);
    EXPECT_GT(frame->x + frame->cx, 640);
    EXPECT_GT(frame->y + frame->cy, 480);
}

// A loaded block saved again is the same bytes, reserved words included; the
// other applications' lines stay as they were, a loaded Plaid cannot be
// switched off, and the shape bits beyond the five are gone.
TEST(Settings, SavedAndLoadedByteForByte) {
    Block b = Defaults();
    const int words[][2] = {{SPEED, 34},   {SIZE, 40},   {4, -7},          {RESTART, 1234},
                            {12, 3},       {14, 29},     {16, 11},         {18, 499},
                            {SHAPES, 21},  {22, -2},     {AUTORESTART, 0}, {PLAID, 1},
                            {FRICTION, 1}, {32, 0x7ABC}, {36, -32768},     {42, 0}};
    for (const auto& [offset, value] : words) {
        b.SetWord(offset, value);
    }
    b.b[6] = 11; // CLR_DARKPINK
    b.b[7] = b.b[8] = b.b[9] = 0;
    const std::string others = "# notes of the user\n[Other]\nkey=00ff\nnot an entry\n\n";
    struct Case {
        const char* name;
        std::vector<std::string> args;
        int shapes; // as stored, and as saved
        int saved;
    } cases[] = {
        {"as stored", {}, 21, 21},
        {"Plaid stays on", {"/a"}, 21, 21},
        {"high shape bits", {}, 0xFFE1, 0x0001},
    };
    for (const Case& c : cases) {
        TempFolder dir;
        Block stored = b;
        stored.SetWord(SHAPES, c.shapes);
        pmtest::WriteText(dir.Path("profile"), others + APP + "\nPMZELK!=" + Hex(stored.b) + "\n");
        pmtest::WriteText(dir.Path("script"), AnswerSaveAndQuit(0));
        const ProcessRun run = RunProcess(PMZELK_BINARY, c.args, Env(dir));
        EXPECT_EQ(run.status, 0) << c.name << run.err;
        EXPECT_EQ(pmtest::ReadText(dir.Path("log")), "") << c.name;
        Block want = stored;
        want.SetWord(SHAPES, c.saved);
        if (!c.args.empty()) {
            want.SetWord(AUTORESTART, 1);
        }
        EXPECT_EQ(pmtest::ReadText(dir.Path("profile")),
                  others + APP + "\nPMZELK!=" + Hex(want.b) + "\n" + PACE_LINE)
            << c.name;
    }
}

// A profile that cannot be read whole is never written over: the save says
// 712 and everything in the file stays.
TEST(Settings, AProfileTooLargeToReadIsNotReplaced) {
    TempFolder dir;
    std::string big = "[Other]\n";
    const std::string line = "x=" + std::string(4000, 'a') + "\n";
    while (big.size() <= (16u << 20)) {
        big += line;
    }
    pmtest::WriteText(dir.Path("profile"), big);
    pmtest::WriteText(dir.Path("script"), "idle\nkey ctrl+w\nbox\nkey enter\nidle\nquit\n");
    const ProcessRun run = RunProcess(PMZELK_BINARY, {}, Env(dir));
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(Boxes(pmtest::ReadText(dir.Path("log"))),
              std::vector<std::string>{"PM Zelk!: Unable to Save Current Settings"});
    EXPECT_TRUE(pmtest::ReadText(dir.Path("profile")) == big) << "the profile was changed";
}

// Killed at a moment of its saves, the program leaves the profile as one of
// its saves made it, whole. The saves alternate Plaid on and off, and the
// kill comes at a chosen moment once the first of them is through.
TEST(Settings, AKillDuringASaveLeavesAWholeProfile) {
    std::string others = "[Other]\n";
    for (int i = 0; others.size() < (6u << 20); ++i) {
        others += "k" + std::to_string(i) + "=" + std::string(1000, 'b') + "\n";
    }
    const std::string before = others + APP + "\nPMZELK!=" + Hex(Defaults().b) + "\n";
    const auto saved = [&](int plaid) {
        Block b = Defaults();
        b.SetWord(SPEED, 34);
        b.SetWord(PLAID, plaid);
        return others + APP + "\nPMZELK!=" + Hex(b.b) + "\n" + PACE_LINE;
    };
    const std::string plaidOn = saved(1), plaidOff = saved(0);
    std::string script = "idle\n";
    for (int i = 0; i < 400; ++i) {
        script += "key ctrl+p\nkey ctrl+w\nidle\n";
    }
    std::mt19937 random(12345);
    for (int round = 0; round < 10; ++round) {
        TempFolder dir;
        pmtest::WriteText(dir.Path("profile"), before);
        pmtest::WriteText(dir.Path("script"), script);
        StartedProcess p(PMZELK_BINARY, {"/v:t"}, Env(dir), dir.Path("out"), dir.Path("err"));
        ASSERT_TRUE(p.Started());
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        while (pmtest::ReadText(dir.Path("profile")) == before && !p.Ended() &&
               std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(random() % 400));
        ASSERT_FALSE(p.Ended()) << pmtest::ReadText(dir.Path("err"));
        p.Kill();
        const std::string now = pmtest::ReadText(dir.Path("profile"));
        EXPECT_TRUE(now == plaidOn || now == plaidOff)
            << "round " << round << ": a profile of " << now.size() << " bytes";
    }
}

// Killed at random moments of 200 saves, round after round, the program
// leaves the profile as one of its saves made it (or as it was), whole, the
// other application's entries with it; a save cut short leaves its
// temporary file, which the next start removes.
TEST(Settings, KilledAtRandomMomentsOfTwoHundredSavesTheProfileStaysWhole) {
    std::string others = "[Other]\n";
    for (int i = 0; others.size() < (1u << 20); ++i) {
        others += "k" + std::to_string(i) + "=" + std::string(200, 'c') + "\n";
    }
    const std::string before = others + APP + "\nPMZELK!=" + Hex(Defaults().b) + "\n";
    const auto saved = [&](int plaid) {
        Block b = Defaults();
        b.SetWord(PLAID, plaid);
        return others + APP + "\nPMZELK!=" + Hex(b.b) + "\n" + PACE_LINE;
    };
    const std::string plaidOn = saved(1), plaidOff = saved(0);
    std::string script = "idle\n";
    for (int i = 0; i < 200; ++i) {
        script += "key ctrl+p\nkey ctrl+w\nidle\n";
    }
    std::mt19937 random(20261222);
    int tmpLeft = 0;
    constexpr int kRounds = 25;
    for (int round = 0; round < kRounds; ++round) {
        TempFolder dir;
        pmtest::WriteText(dir.Path("profile"), before);
        pmtest::WriteText(dir.Path("script"), script);
        StartedProcess p(PMZELK_BINARY, {}, Env(dir), dir.Path("out"), dir.Path("err"));
        ASSERT_TRUE(p.Started());
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        while (pmtest::ReadText(dir.Path("profile")) == before && !p.Ended() &&
               std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 1500000));
        ASSERT_FALSE(p.Ended()) << "round " << round << ": " << pmtest::ReadText(dir.Path("err"));
        p.Kill();
        const std::string now = pmtest::ReadText(dir.Path("profile"));
        EXPECT_TRUE(now == plaidOn || now == plaidOff || now == before)
            << "round " << round << ": a profile of " << now.size() << " bytes";
        tmpLeft += std::filesystem::exists(dir.Path("profile.tmp"));
        // The next start, which only looks, finds no stray file afterwards.
        pmtest::WriteText(dir.Path("script"), "idle\nquit\n");
        const ProcessRun next = RunProcess(PMZELK_BINARY, {}, Env(dir));
        EXPECT_EQ(next.status, 0) << next.err;
        EXPECT_FALSE(std::filesystem::exists(dir.Path("profile.tmp"))) << "round " << round;
        EXPECT_TRUE(pmtest::ReadText(dir.Path("profile")) == now) << "round " << round;
    }
    // The kills did catch saves in the middle.
    std::printf("%d of %d kills left a temporary file behind\n", tmpLeft, kRounds);
}

TEST(SingleInstance, OfTwoCopiesStartedAtOnceOneRuns) {
    for (int round = 0; round < 100; ++round) {
        TempFolder dir;
        // The copy that finds the other answers its message; the one that
        // runs waits for a box that never comes.
        pmtest::WriteText(dir.Path("script"), "box\nkey enter\n");
        pmtest::Environment a = Env(dir), b = Env(dir);
        a.push_back({"PM_LOG", dir.Path("log-a")});
        b.push_back({"PM_LOG", dir.Path("log-b")});
        StartedProcess pa(PMZELK_BINARY, {}, a, dir.Path("out-a"), dir.Path("err-a"));
        StartedProcess pb(PMZELK_BINARY, {}, b, dir.Path("out-b"), dir.Path("err-b"));
        ASSERT_TRUE(pa.Started() && pb.Started());
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!pa.Ended() && !pb.Ended() && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ASSERT_TRUE(pa.Ended() != pb.Ended()) << "round " << round << ": both or none ended";
        StartedProcess& ended = pa.Ended() ? pa : pb;
        StartedProcess& running = pa.Ended() ? pb : pa;
        const std::string endedLog = pmtest::ReadText(dir.Path(pa.Ended() ? "log-a" : "log-b"));
        const std::string runningLog = pmtest::ReadText(dir.Path(pa.Ended() ? "log-b" : "log-a"));
        EXPECT_EQ(ended.Status(), 0);
        EXPECT_EQ(
            Boxes(endedLog),
            std::vector<std::string>{"PM Zelk!: Only one instance of PM Zelk! can run at a time"});
        EXPECT_FALSE(running.Ended()) << "the running copy was touched";
        EXPECT_EQ(runningLog, "");
        running.Kill();
    }
}

// A copy that was killed leaves its window's file behind, unlocked: the next
// copy is not stopped by it, and a copy that runs is seen by one started
// later, whatever they do in between.
TEST(SingleInstance, AKilledCopyDoesNotStopTheNext) {
    TempFolder dir;
    pmtest::WriteText(dir.Path("script"), "idle\n");
    StartedProcess first(PMZELK_BINARY, {}, Env(dir), dir.Path("out-1"), dir.Path("err-1"));
    ASSERT_TRUE(first.Started());
    const auto published = [&] {
        std::error_code ec;
        for (const auto& e : std::filesystem::directory_iterator(dir.Path("run"), ec)) {
            if (e.path().filename().string().rfind("w-", 0) == 0) {
                return true;
            }
        }
        return false;
    };
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!published() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_TRUE(published()) << pmtest::ReadText(dir.Path("err-1"));
    // While it runs, a second copy finds it.
    pmtest::WriteText(dir.Path("script2"), "box\nkey enter\n");
    pmtest::Environment env = Env(dir);
    env.push_back({"PM_SCRIPT", dir.Path("script2")});
    ProcessRun second = RunProcess(PMZELK_BINARY, {}, env);
    EXPECT_EQ(second.status, 0) << second.err;
    EXPECT_EQ(
        Boxes(pmtest::ReadText(dir.Path("log"))),
        std::vector<std::string>{"PM Zelk!: Only one instance of PM Zelk! can run at a time"});
    first.Kill();
    EXPECT_TRUE(published()) << "the killed copy's file is there still";
    // Once it is gone, the next copy starts.
    pmtest::WriteText(dir.Path("script3"), "idle\nquit\n");
    env.push_back({"PM_SCRIPT", dir.Path("script3")});
    env.push_back({"PM_LOG", dir.Path("log3")});
    const ProcessRun third = RunProcess(PMZELK_BINARY, {}, env);
    EXPECT_EQ(third.status, 0) << third.err;
    EXPECT_EQ(pmtest::ReadText(dir.Path("log3")), "");
    EXPECT_FALSE(published()) << "files of the dead copy and of the ended one remain";
}

// Ctrl+Esc brings up the task list over the program, which lists it; Delete
// closes it there, and the program ends as after its own Close.
TEST(TaskList, ClosingTheProgramFromItEndsTheProgram) {
    TempFolder dir;
    pmtest::WriteText(dir.Path("script"),
                      "idle\nkey ctrl+esc\nidle\ndump " + dir.Path("w") + "\nkey delete\n");
    const ProcessRun run = RunProcess(PMZELK_BINARY, {}, Env(dir));
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_FALSE(run.timedOut);
    pmtest::WindowList list;
    std::string error;
    ASSERT_TRUE(list.Read(dir.Path("w"), error)) << error;
    const pmtest::ListedWindow* active = list.Active();
    ASSERT_NE(active, nullptr);
    EXPECT_EQ(active->text, "Task List");
    EXPECT_TRUE(active->visible);
    EXPECT_EQ(pmtest::ReadText(dir.Path("log")), "");
    EXPECT_FALSE(std::ifstream(dir.Path("profile")).good()) << "the profile was written";
}

} // namespace
