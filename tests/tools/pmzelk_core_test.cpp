// pmzelk-core run as a program: its output lines and its exit status.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "platform/gpi/png.h"

// Starts the command-line binary as a child process for each case and checks the JSON lines it
// prints, its error text and how it ends. The cases go through RunTool, which keeps both output
// streams in temporary files, waits for the child and hands back a ToolRun. Values then picks
// numbers out of a line, while DefaultBlock and WriteBlock prepare settings files for the child to
// load. Render builds on RunTool for the picture cases and decodes the PNG that the child wrote.
// The exact numbers expected hold only for the same seed and options, so a change to the generator
// or the motion arithmetic shows up here.
extern char** environ;

namespace {

// The status stays -1 when the child could not be started or was ended by a signal, so it can't be
// taken for the 0, 1 or 2 that the tests expect.
struct ToolRun {
    int iStatus = -1;
    std::vector<std::string> astrLines; // stdout
    std::string strError;               // stderr
};

// A file that can't be opened reads as an empty string, with no error reported.
std::string ReadFile(const std::string& strPath) {
    std::ifstream in(strPath, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Takes the arguments by value because it adds to them and hands out writable pointers into them.
// A failed start is only recorded with EXPECT, so the caller still gets a ToolRun and has to check
// its status. There is no time limit: a child that hangs holds up the test.
ToolRun RunTool(std::vector<std::string> astrArgs) {
    // Tests run in parallel processes: each run gets files of its own.
    static int cRuns = 0;
    // The process id tells parallel test processes apart and the counter tells the runs within one
    // apart: the third run in process 812 gets "812-2".
    const std::string strTag = std::to_string(getpid()) + "-" + std::to_string(cRuns++);
    std::string strOut = testing::TempDir() + "pmzelk-core-" + strTag + ".out";
    std::string strErr = testing::TempDir() + "pmzelk-core-" + strTag + ".err";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Files instead of pipes let the parent wait first and read afterwards; with a pipe, a child
    // that filled it would block while the parent waited. O_TRUNC clears what an earlier process
    // with the same id may have left.
    posix_spawn_file_actions_addopen(&actions, 1, strOut.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    posix_spawn_file_actions_addopen(&actions, 2, strErr.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    // The program name becomes argv[0]. It has to go in before the pointers are taken below, since
    // inserting moves the strings and would leave those pointers dangling.
    astrArgs.insert(astrArgs.begin(), PMZELK_CORE_BINARY);
    std::vector<char*> apsz;
    for (std::string& str : astrArgs) {
        apsz.push_back(str.data());
    }
    // The argument array must end with a null pointer; that is how its length is known.
    apsz.push_back(nullptr);

    ToolRun run;
    pid_t pid = 0;
    // posix_spawn returns the error number itself, 0 meaning success, and takes the path as it
    // stands without searching PATH.
    int iSpawn = posix_spawn(&pid, PMZELK_CORE_BINARY, &actions, nullptr, apsz.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    EXPECT_EQ(iSpawn, 0);
    int iWait = 0;
    // The start is tested first because pid is still 0 after a failure, and waitpid with 0 would
    // wait for any child of this process group. An end by signal fails WIFEXITED and leaves the
    // status at -1.
    if (iSpawn == 0 && waitpid(pid, &iWait, 0) == pid && WIFEXITED(iWait)) {
        run.iStatus = WEXITSTATUS(iWait);
    }
    std::istringstream out(ReadFile(strOut));
    // getline drops the line ends, and a final newline adds no empty entry, so the vector's size
    // is the number of lines printed.
    for (std::string str; std::getline(out, str);) {
        run.astrLines.push_back(str);
    }
    run.strError = ReadFile(strErr);
    std::remove(strOut.c_str());
    std::remove(strErr.c_str());
    return run;
}

// The temporary stream is closed at the end of its statement, so the file is complete before its
// path is returned. The file is left in the temporary folder.
std::string WriteBlock(const std::string& strName, const std::vector<unsigned char>& ab) {
    std::string strPath = testing::TempDir() + std::to_string(getpid()) + "-" + strName;
    std::ofstream(strPath, std::ios::binary)
        .write(reinterpret_cast<const char*>(ab.data()), std::streamsize(ab.size()));
    return strPath;
}

// The default block with a few words changed (offset → 16-bit value).
std::vector<unsigned char> DefaultBlock(std::initializer_list<std::pair<int, int>> aChanges = {}) {
    std::vector<unsigned char> ab = {
        32, 0, 41, 0, 3, 0, 0xFF, 0xFF, 0xFF, 0xFF, 90, 0, 2, 0, 6, 0, 100, 0, 100, 0, 16, 0,
        1,  0, 1,  0, 0, 0, 0,    0,    0,    0,    0,  0, 0, 0, 1, 0, 0,   0, 0,   0, 1,  0};
    // Each value is stored low byte first: 300 would become 44, 1. The offset isn't checked, so it
    // must leave room for two bytes within the 44 of the block.
    for (auto [ib, i] : aChanges) {
        ab[ib] = static_cast<unsigned char>(i);
        ab[ib + 1] = static_cast<unsigned char>(i >> 8);
    }
    return ab;
}

// Every value of one field in a JSON line, in order.
std::vector<long> Values(const std::string& strLine, const std::string& strField) {
    std::vector<long> al;
    // The quotes and the colon belong to the key, so "lX" doesn't match "lVX" and "lMass" doesn't
    // match "lMassScaled".
    std::string strKey = "\"" + strField + "\":";
    for (std::size_t ich = strLine.find(strKey); ich != std::string::npos;
         ich = strLine.find(strKey, ich + 1)) {
        // stol stops at the comma or brace after the number. It throws when no number follows, so
        // this suits numeric fields only; a field that doesn't occur gives an empty vector.
        al.push_back(std::stol(strLine.substr(ich + strKey.size())));
    }
    return al;
}

// The whole line is compared as text, so field order and spacing count too. The velocities add up
// to zero on each axis, as in 73 - 73 + 0 for lVX.
TEST(PmzelkCore, FirstLineIsTheSeedOnePattern) {
    ToolRun run = RunTool({"--frames", "0"});
    ASSERT_EQ(run.iStatus, 0) << run.strError;
    ASSERT_EQ(run.astrLines.size(), 1u);
    EXPECT_EQ(run.astrLines[0],
              "{\"frame\":0,\"cBodies\":3,\"escaped\":false,\"bodies\":["
              "{\"lColor\":-1,\"lBackColor\":2,\"idShape\":54,\"lPattern\":11,\"lMass\":100,"
              "\"lMassScaled\":10000,\"lX\":4167,\"lY\":-20099,\"lZ\":20233,\"lVX\":73,"
              "\"lVY\":664,\"lVZ\":741,\"lAX\":0,\"lAY\":0,\"lAZ\":0},"
              "{\"lColor\":10,\"lBackColor\":9,\"idShape\":54,\"lPattern\":14,\"lMass\":100,"
              "\"lMassScaled\":10000,\"lX\":-21357,\"lY\":23523,\"lZ\":13795,\"lVX\":-73,"
              "\"lVY\":-664,\"lVZ\":-741,\"lAX\":0,\"lAY\":0,\"lAZ\":0},"
              "{\"lColor\":6,\"lBackColor\":2,\"idShape\":54,\"lPattern\":13,\"lMass\":100,"
              "\"lMassScaled\":10000,\"lX\":-24963,\"lY\":-32461,\"lZ\":-32183,\"lVX\":0,"
              "\"lVY\":0,\"lVZ\":0,\"lAX\":0,\"lAY\":0,\"lAZ\":0}]}");
}

TEST(PmzelkCore, PrintsEveryKthFrameAfterTheStep) {
    ToolRun run = RunTool({"--frames", "10", "--every=5"});
    ASSERT_EQ(run.iStatus, 0) << run.strError;
    // Frames 0, 5 and 10 make three lines: the starting pattern is printed as well.
    ASSERT_EQ(run.astrLines.size(), 3u);
    EXPECT_EQ(Values(run.astrLines[1], "frame"), std::vector<long>{5});
    EXPECT_EQ(Values(run.astrLines[2], "frame"), std::vector<long>{10});
    // One step moves the three bodies by 62, -98 and 36 from the first line's lX (4167 to 4229 for
    // the first), which adds up to zero, as it should for equal masses.
    ToolRun runOne = RunTool({"--frames", "1"});
    EXPECT_EQ(Values(runOne.astrLines[1], "lX"), (std::vector<long>{4229, -21455, -24927}));
}

// The paint thread's generator starts at state 0, apart from the one that made
// the first pattern.
TEST(PmzelkCore, RecolouringUsesThePaintThreadsOwnGenerator) {
    // With a cycle of 1 a single frame is enough to recolour. The first body goes from colours -1
    // and 2 to 2 and 9, while its pattern stays 11.
    ToolRun run = RunTool({"--frames", "1", "--variable-color", "1", "--color-cycle", "1"});
    ASSERT_EQ(run.iStatus, 0) << run.strError;
    EXPECT_EQ(Values(run.astrLines[1], "lColor")[0], 2);
    EXPECT_EQ(Values(run.astrLines[1], "lBackColor")[0], 9);
    EXPECT_EQ(Values(run.astrLines[1], "lPattern")[0], 11);
}

TEST(PmzelkCore, AnEscapeIsPrintedWithTheNewPattern) {
    // Printing every 1000th of only 100 frames leaves frame 0 as the one regular line, so a second
    // line can come only from an escape. Speed 34 and mass 500 are the highest values accepted; 35
    // and 501 are refused below.
    ToolRun run = RunTool({"--frames", "100", "--every", "1000", "--speed", "34", "--min-mass",
                           "500", "--max-mass", "500"});
    ASSERT_EQ(run.iStatus, 0) << run.strError;
    ASSERT_EQ(run.astrLines.size(), 2u);
    const std::string& strEscape = run.astrLines[1];
    EXPECT_NE(strEscape.find("\"escaped\":true"), std::string::npos);
    EXPECT_EQ(Values(strEscape, "frame"), std::vector<long>{84});
    // The clock stands still, so the new pattern takes the seed after the
    // first one's: it is what a run from the next second starts with.
    ToolRun next = RunTool({"--frames", "0", "--seed", "2", "--speed", "34", "--min-mass", "500",
                            "--max-mass", "500"});
    ASSERT_EQ(next.iStatus, 0) << next.strError;
    ASSERT_FALSE(next.astrLines.empty());
    // Shows that the two patterns really differ, so the matches below can't come from two seeds
    // that happen to give the same one.
    EXPECT_NE(Values(strEscape, "lX"), Values(run.astrLines[0], "lX"));
    EXPECT_EQ(Values(strEscape, "lX"), Values(next.astrLines[0], "lX"));
    EXPECT_EQ(Values(strEscape, "lVZ"), Values(next.astrLines[0], "lVZ"));
    EXPECT_EQ(Values(strEscape, "lColor"), Values(next.astrLines[0], "lColor"));
}

TEST(PmzelkCore, BadOptionsExitWithStatusTwo) {
    // Many of the numbers lie just outside their range: 4294967296 is one more than 32 unsigned
    // bits hold.
    const std::vector<std::vector<std::string>> aCases = {
        {"--bogus"},
        {"--seed"},
        {"--frames", "ten"},
        {"--frames", "10x"},
        {"--seed", "-1"},
        {"--seed", "4294967296"},
        {"--every", "0"},
        {"--speed", "35"},
        {"--size", "39"},
        {"--min-tubes", "1"},
        {"--max-tubes", "31"},
        {"--min-tubes", "8", "--max-tubes", "4"},
        {"--min-tubes", "8"}, // above the default maximum of 6
        {"--min-mass", "9"},
        {"--max-mass", "501"},
        {"--shapes", "32"}, // no shape among bits 0 to 4
        {"--background", "7"},
        {"--background", "0"},
        {"--friction", "2"},
        {"--variable-color", "-1"},
        {"--color-cycle", "0"},
        {"--color-cycle", "32001"},
        {"--settings"},
        // What the vector holds is echoed escaped, on the one line.
        {"--nope\n"},
        {"--seed", "-0\n"},
        {"--frames=1\r\n2"},
    };
    for (const auto& astrArgs : aCases) {
        ToolRun run = RunTool(astrArgs);
        EXPECT_EQ(run.iStatus, 2) << astrArgs[0];
        EXPECT_TRUE(run.astrLines.empty()) << astrArgs[0];
        // Exactly one newline means the message is a single line even when the bad argument
        // contains line breaks itself.
        EXPECT_EQ(std::count(run.strError.begin(), run.strError.end(), '\n'), 1) << run.strError;
    }
}

// A pipe that nobody writes to: reading it would block for ever.
std::string Fifo() {
    // Named for this process: suites that run side by side share the folder.
    const std::string path = testing::TempDir() + std::to_string(getpid()) + "-settings.fifo";
    // mkfifo fails if the name exists, so a leftover from an earlier process with the same id has
    // to go first.
    unlink(path.c_str());
    EXPECT_EQ(mkfifo(path.c_str(), 0600), 0);
    return path;
}

TEST(PmzelkCore, BadSettingsFileExitsWithStatusTwo) {
    // The block must be exactly 44 bytes: 43 and 45 are both refused. The endless device and the
    // pipe also require the tool to give up without reading to an end that never comes.
    std::vector<unsigned char> abShort = DefaultBlock();
    abShort.pop_back();
    std::vector<unsigned char> abLong = DefaultBlock();
    abLong.push_back(0);
    for (const std::string& strPath :
         {WriteBlock("short.blk", abShort), WriteBlock("long.blk", abLong),
          WriteBlock("empty.blk", {}), testing::TempDir() + "no-such-file.blk", testing::TempDir(),
          std::string("/dev/zero"), Fifo()}) {
        ToolRun run = RunTool({"--settings", strPath});
        EXPECT_EQ(run.iStatus, 2) << strPath;
        EXPECT_TRUE(run.astrLines.empty()) << strPath;
        EXPECT_EQ(std::count(run.strError.begin(), run.strError.end(), '\n'), 1) << run.strError;
    }
}

TEST(PmzelkCore, SettingsFileIsUsedAndHostileValuesAreClamped) {
    // Setting both bounds to 7 fixes the number of bodies whatever the seed.
    ToolRun runSeven = RunTool(
        {"--frames", "0", "--settings", WriteBlock("seven.blk", DefaultBlock({{12, 7}, {14, 7}}))});
    ASSERT_EQ(runSeven.iStatus, 0) << runSeven.strError;
    EXPECT_EQ(Values(runSeven.astrLines[0], "cBodies"), std::vector<long>{7});

    // 40 to 200 bodies, no mass, no shape: at most 30 octagons of mass 1.
    std::string strHostile =
        WriteBlock("hostile.blk", DefaultBlock({{12, 40}, {14, 200}, {16, 0}, {18, 0}, {20, 0}}));
    ToolRun run = RunTool({"--frames", "20", "--settings", strHostile});
    ASSERT_EQ(run.iStatus, 0) << run.strError;
    EXPECT_EQ(Values(run.astrLines[0], "cBodies"), std::vector<long>{30});
    EXPECT_EQ(Values(run.astrLines[0], "lMass"), std::vector<long>(30, 1));
    EXPECT_EQ(Values(run.astrLines[0], "idShape"), std::vector<long>(30, 54));

    // Options amend the stored block.
    ToolRun runAmended = RunTool(
        {"--frames", "0", "--settings", strHostile, "--max-tubes", "5", "--min-tubes", "5"});
    // The maximum of 5 comes first, while the stored minimum is still above it, and the run must
    // succeed all the same: the two bounds are judged together after the last option, not one by
    // one.
    ASSERT_EQ(runAmended.iStatus, 0) << runAmended.strError;
    EXPECT_EQ(Values(runAmended.astrLines[0], "cBodies"), std::vector<long>{5});
}

} // namespace

// --render: the frames drawn by the program's own drawing code into a PNG.
namespace {

struct Picture {
    pm::PixelBuffer pels;
    int cPainted = 0; // pels that are not the black background
};

// Appends the picture options to the caller's. Failures are recorded without stopping, so a failed
// run also reports the picture that couldn't be read.
Picture Render(std::vector<std::string> astrArgs, const std::string& strName) {
    const std::string strPath =
        testing::TempDir() + std::to_string(getpid()) + "-" + strName + ".png";
    astrArgs.insert(astrArgs.end(), {"--render", strPath, "--width", "320", "--height", "240"});
    ToolRun run = RunTool(astrArgs);
    EXPECT_EQ(run.iStatus, 0) << run.strError;
    Picture pic;
    EXPECT_TRUE(pm::gpi::ReadPng(strPath.c_str(), pic.pels)) << strPath;
    for (int y = 0; y < pic.pels.Height(); ++y) {
        for (int x = 0; x < pic.pels.Width(); ++x) {
            // The mask drops the top byte, so a black pel stored as 0xFF000000 still counts as
            // background.
            pic.cPainted += (pic.pels.At(x, y) & 0xFFFFFF) != 0;
        }
    }
    std::remove(strPath.c_str());
    return pic;
}

// The sizes are compared first because b is read at a's coordinates. Unlike the painted count,
// this compares whole pel values, top byte included.
bool Same(const pm::PixelBuffer& a, const pm::PixelBuffer& b) {
    if (a.Width() != b.Width() || a.Height() != b.Height()) {
        return false;
    }
    for (int y = 0; y < a.Height(); ++y) {
        for (int x = 0; x < a.Width(); ++x) {
            if (a.At(x, y) != b.At(x, y)) {
                return false;
            }
        }
    }
    return true;
}

} // namespace

TEST(PmzelkCore, RendersEveryShapeWithAndWithoutPlaidAndMemoryPigGivesTheSamePicture) {
    for (const char* pszShapes : {"1", "2", "4", "8", "16"}) {
        for (const char* pszPlaid : {"0", "1"}) {
            const std::vector<std::string> astrArgs = {"--seed",   "3",       "--frames", "60",
                                                       "--shapes", pszShapes, "--plaid",  pszPlaid};
            const std::string strName = std::string("shape") + pszShapes + "-plaid" + pszPlaid;
            Picture direct = Render(astrArgs, strName);
            EXPECT_EQ(direct.pels.Width(), 320);
            EXPECT_EQ(direct.pels.Height(), 240);
            // A floor of 1000 out of 76800 pels keeps two blank pictures from passing as equal
            // below.
            EXPECT_GT(direct.cPainted, 1000) << strName;
            std::vector<std::string> astrPig = astrArgs;
            // Only this option differs between the two runs, so any difference in the pels comes
            // from the way of drawing.
            astrPig.insert(astrPig.end(), {"--mempig", "1"});
            Picture viaMemory = Render(astrPig, strName + "-mempig");
            EXPECT_TRUE(Same(direct.pels, viaMemory.pels)) << strName;
        }
    }
}

TEST(PmzelkCore, BadRenderOptionsExitWithStatusTwo) {
    // The first entry spells out its type because the loop deduces the element type from it;
    // nested braces alone give nothing to deduce from.
    for (std::vector<std::string> astrArgs : {std::vector<std::string>{"--render"},
                                              {"--render", ""},
                                              {"--render", "x.png", "--width", "0"},
                                              {"--render", "x.png", "--height", "99999"},
                                              {"--render", "x.png", "--plaid", "2"},
                                              {"--render", "x.png", "--mempig", "yes"}}) {
        ToolRun run = RunTool(astrArgs);
        // The last argument names the case, since they all begin with --render.
        EXPECT_EQ(run.iStatus, 2) << astrArgs.back();
        EXPECT_TRUE(run.astrLines.empty());
    }
    // A file that cannot be written is a failure of the run, not of the options.
    ToolRun run = RunTool({"--frames", "1", "--render", "/nonexistent-dir/x.png"});
    EXPECT_EQ(run.iStatus, 1);
}
