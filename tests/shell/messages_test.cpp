// What the program says: the string table's messages and the title, each
// shown by ErrorBox under the title with OK and Cancel and answered as the
// user answers; and the title comparison of the single-instance check.
#include <atomic>
#include <fstream>
#include <thread>

#include "platform/win/inspect.h"
#include "shell/app.h"
#include "window_list.h"
#include "zelk_fixture.h"

namespace zelktest {
namespace {

using namespace std::chrono_literals;
using Messages = ZelkTest;

// Both fixture tests below walk this table: the first compares each loaded string with its text,
// the second builds the expected log from the same texts, so an altered message needs its entry
// here altered too.
const struct {
    USHORT id;
    const char* text;
} kStrings[] = {
    {700, "Please see 'Help' menu item for information on command line switches"},
    {701, "Only one instance of PM Zelk! can run at a time"},
    {703, "Out of Memory"},
    {704, "General Failure - Bailing..."},
    {705, "Unable to Enter Mem Pig Mode"},
    {706, "Unable to Add Switch Entry"},
    {707, "Can't Reallocate Ring2 Stack - Quit Zelk! Now"},
    {708, "Unable to Exit MemPig Mode, Quit Zelk! Now"},
    {709, "Unable to reset viewport, Quit Zelk! Now"},
    {710, "Background menu failure"},
    {711, "Unable to Enter Background Mode"},
    {712, "Unable to Save Current Settings"},
    {713, "PM Zelk!"},
    {714, "Unable to find shell windows"},
    {715, "Can't create paint thead - Bailing..."},
    {716, "No Valid Shapes on Command Line, Using Default"},
    {717, "Invalid Size, see Help dialog"},
    {718, "Invalid Sped, see Help dialog"},
    {719, "Invalid Restart Time, see Help dialog"},
};

TEST_F(Messages, TheStringTableHoldsTheNineteenTexts) {
    Start();
    for (const auto& s : kStrings) {
        CHAR sz[80];
        // The length returned leaves out the terminating null, hence strlen. The longest text has
        // 68 characters, so 80 holds each one whole.
        EXPECT_EQ(WinLoadString(hab, 0, s.id, sizeof sz, sz), static_cast<LONG>(strlen(s.text)))
            << s.id;
        EXPECT_STREQ(sz, s.text) << s.id;
    }
    CHAR sz[80] = "x";
    EXPECT_EQ(WinLoadString(hab, 0, 702, sizeof sz, sz), 0); // there is no 702
    EXPECT_EQ(Stop(), 0);
}

// The box is up once the active window holds the focus in one of its
// buttons.
bool BoxIsUp() {
    pmtest::WindowList list;
    std::string error;
    // A list that can't be parsed counts as "not yet", so the caller just polls again.
    if (!list.Parse(pm::win::WindowList(), error)) {
        return false;
    }
    const pmtest::ListedWindow* active = list.Active();
    const pmtest::ListedWindow* focus = list.Focus();
    if (!active || !focus || focus->cls != "#button") {
        return false;
    }
    // The focused button's parent must be the message box, and the box's own parent the active
    // window. A focused button elsewhere doesn't count.
    const pmtest::ListedWindow* box = list.ByHandle(focus->parent);
    return box && box->cls == "#msgbox" && box->parent == active->hwnd;
}

TEST_F(Messages, ErrorBoxShowsEachMessageUnderTheTitleAndOnlyOkIsYes) {
    const std::string logPath = testing::TempDir() + "zelk-messages-" + std::to_string(getpid());
    std::remove(logPath.c_str());
    setenv("PM_LOG", logPath.c_str(), 1);
    Start();
    std::string want;
    bool ok = true;
    for (const auto& s : kStrings) {
        if (s.id == 713) {
            continue; // the title, not a message
        }
        SCOPED_TRACE(s.id);
        // Flipped before use, so 700 is answered with Cancel, 701 with OK, and so on through the
        // table.
        ok = !ok; // Cancel and OK in turn
        // Starts at -1, which is neither TRUE nor FALSE, so an answer that was never stored can't
        // pass.
        std::atomic<int> result{-1};
        // ErrorBox returns only once it is answered, so it runs on its own thread while this one
        // waits for the box and presses the key.
        std::thread asker([&] { result = ErrorBox(s.id); });
        bool up = false;
        // Up to 4000 polls 5 ms apart, at least 20 seconds. A key sent before the box has the
        // focus would go to another window.
        for (int i = 0; i < 4000 && !(up = BoxIsUp()); ++i) {
            std::this_thread::sleep_for(5ms);
        }
        // Sent even if the wait ran out, to give a late box its answer and let the join below
        // return.
        Host().Key(ok ? "enter" : "esc");
        asker.join();
        // Checked only after the join: a failed ASSERT leaves the function, and destroying a
        // thread that is still joinable ends the program.
        ASSERT_TRUE(up);
        EXPECT_EQ(result, ok ? TRUE : FALSE);
        want += std::string("msgbox PM Zelk!: ") + s.text + "\nmsgbox-result " + (ok ? "1" : "2") +
                "\n";
    }
    unsetenv("PM_LOG");
    std::ifstream in(logPath);
    const std::string got{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::remove(logPath.c_str());
    // The whole log is compared, so an extra, missing or reordered message fails as well.
    EXPECT_EQ(got, want);
    EXPECT_EQ(Stop(), 0);
}

TEST(CompareTitle, APrefixEitherWayMatchesAndCaseCounts) {
    const struct {
        const char* title;
        bool match;
    } cases[] = {
        {"PM Zelk!", true},  {"PM Zelk! - 2", true}, {"PM", true},
        {"P", true},         {"PM Zelk", true},      {"PM zelk!", false},
        {"pM Zelk!", false}, {"XM Zelk!", false},    {"PM Zelk?", false},
        {"", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CompareTitle("PM Zelk!", c.title) == 0, c.match) << '"' << c.title << '"';
        // The arguments are swapped to show that either title may be the shorter: "PM" matches "PM
        // Zelk!" both ways, while the empty title matches in neither.
        EXPECT_EQ(CompareTitle(c.title, "PM Zelk!") == 0, c.match) << '"' << c.title << '"';
    }
}

} // namespace
} // namespace zelktest
