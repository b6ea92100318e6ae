// The XScreenSaver list edited as text: our hack goes in at the end and comes
// out again with every other line as it was, twice is once, and a file that
// cannot be read is refused with the line that is wrong.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "tools/pmzelk-xscreensaver/programs.h"

namespace {

using pmzelk::xss::AddHack;
using pmzelk::xss::RemoveHack;

constexpr const char* kEntry = "\"PM Zelk!\"  /usr/games/pmzelk";
constexpr const char* kOurs = "\t\t\t\t\"PM Zelk!\"  /usr/games/pmzelk\t\\n";

// As the application defaults hold it: the last hack ends the setting.
const std::string kSystem = "! XScreenSaver\n"
                            "*timeout:\t0:10:00\n"
                            "*programs:\t\\\n"
                            "\t\t\t\tmaze --root\t\\n\\\n"
                            "- GL: \t\t\t\tsuperquadrics --root\t\\n\\\n"
                            "\t\t\t\tattraction --root\t\\n\n"
                            "*pointerHysteresis:\t10\n";

struct RoundTrip {
    const char* name;
    std::string file;
    std::string added; // the file after AddHack; RemoveHack gives `file` back

    friend void PrintTo(const RoundTrip& c, std::ostream* os) { *os << c.name; }
};

class AddThenRemove : public testing::TestWithParam<RoundTrip> {};

TEST_P(AddThenRemove, PutsOursAtTheEndAndTakesItOut) {
    const RoundTrip& c = GetParam();
    const auto added = AddHack(c.file, kSystem, kEntry);
    ASSERT_EQ(added.error, "");
    EXPECT_TRUE(added.changed);
    EXPECT_EQ(added.text, c.added);

    const auto again = AddHack(added.text, kSystem, kEntry);
    EXPECT_FALSE(again.changed);
    EXPECT_EQ(again.text, added.text);

    const auto removed = RemoveHack(added.text);
    ASSERT_EQ(removed.error, "");
    EXPECT_TRUE(removed.changed);
    EXPECT_EQ(removed.text, c.file);
    EXPECT_FALSE(RemoveHack(removed.text).changed);
}

const std::string kSettings = "# XScreenSaver Preferences File\n"
                              "timeout:\t0:10:00\n"
                              "selected:\t1\n"
                              "\n";

INSTANTIATE_TEST_SUITE_P(
    Lists, AddThenRemove,
    testing::Values(
        // As the settings program writes it: a blank line ends the list.
        RoundTrip{"BlankLineAfter",
                  kSettings +
                      "programs:\t\\\n\t\tmaze -root\t\\n\\\n  GL: \t\tsproingies -root\t\\n\\\n" +
                      "\n\npointerHysteresis:\t10\n",
                  kSettings +
                      "programs:\t\\\n\t\tmaze -root\t\\n\\\n  GL: \t\tsproingies -root\t\\n\\\n" +
                      kOurs + "\\\n\n\npointerHysteresis:\t10\n"},
        // The last hack ends the setting, and the next one follows at once.
        RoundTrip{"SettingAfter",
                  "programs:\t\\\n\t\tmaze -root\t\\n\\\n\t\tqix -root\t\\n\nlock: True\n",
                  "programs:\t\\\n\t\tmaze -root\t\\n\\\n\t\tqix -root\t\\n\\\n" +
                      std::string(kOurs) + "\nlock: True\n"},
        // The first hack on the setting's own line; no newline at the end.
        RoundTrip{"FirstOnTheKeyLine", "programs: maze -root \\n\\\n  qix -root \\n",
                  "programs: maze -root \\n\\\n  qix -root \\n\\\n" + std::string(kOurs)},
        RoundTrip{"EmptyList", "programs:\nmode: one\n",
                  "programs:\\\n" + std::string(kOurs) + "\nmode: one\n"},
        // Names that only look like ours, and a comment that names it.
        RoundTrip{"LookAlikes",
                  "# programs: pmzelk \\n\nprograms:\t\\\n\t\"Zelk\" pmzelk-core\t\\n\\\n"
                  "\t/opt/xpmzelk -root\t\\n\n",
                  "# programs: pmzelk \\n\nprograms:\t\\\n\t\"Zelk\" pmzelk-core\t\\n\\\n"
                  "\t/opt/xpmzelk -root\t\\n\\\n" +
                      std::string(kOurs) + "\n"}),
    [](const auto& info) { return info.param.name; });

TEST(AddHack, StartsFromTheSystemListWhenTheFileHasNone) {
    const std::string systemList = "programs:\t\\\n"
                                   "\t\t\t\tmaze --root\t\\n\\\n"
                                   "- GL: \t\t\t\tsuperquadrics --root\t\\n\\\n"
                                   "\t\t\t\tattraction --root\t\\n\\\n" +
                                   std::string(kOurs) + "\n";
    const auto none = AddHack("", kSystem, kEntry);
    ASSERT_EQ(none.error, "");
    EXPECT_EQ(none.text, systemList);

    // Settings without a list keep their lines; the list follows them.
    const auto settings = AddHack("timeout:\t0:05:00\nlock:\tTrue", kSystem, kEntry);
    ASSERT_EQ(settings.error, "");
    EXPECT_EQ(settings.text, "timeout:\t0:05:00\nlock:\tTrue\n\n" + systemList);

    const auto nowhere = AddHack("lock: True\n", "*timeout: 1\n", kEntry);
    EXPECT_EQ(nowhere.error.rfind("the system's list of hacks cannot be read", 0), 0u)
        << nowhere.error;
}

TEST(AddHack, TurnsOnAHackOfOursThatIsOffAndKeepsItsOptions) {
    const auto off = AddHack("programs:\\\n-\t\"Mine\" pmzelk /p /v:F\t\\n\\\n\tmaze -root \\n\n",
                             kSystem, kEntry);
    ASSERT_EQ(off.error, "");
    EXPECT_TRUE(off.changed);
    EXPECT_EQ(off.text, "programs:\\\n\t\"Mine\" pmzelk /p /v:F\t\\n\\\n\tmaze -root \\n\n");

    const auto byHand = AddHack("programs: GL: /opt/pm/pmzelk /c \\n\n", kSystem, kEntry);
    EXPECT_FALSE(byHand.changed);
}

TEST(RemoveHack, TakesOutEveryHackOfOurs) {
    const auto removed =
        RemoveHack("programs: pmzelk \\n\\\n\tmaze -root \\n\\\n- /usr/games/pmzelk /p\\n\\\n"
                   "\tqix -root\t\\n\\\n\t\"PM Zelk!\" pmzelk\n\nlock: False\n");
    ASSERT_EQ(removed.error, "");
    EXPECT_EQ(removed.text, "programs: \\\n\tmaze -root \\n\\\n\tqix -root\t\\n\n\nlock: False\n");
}

TEST(Refused, FilesThatCannotBeRead) {
    struct Case {
        std::string file;
        std::string error;
    };
    const Case cases[] = {
        {"timeout: 1\nlock True\n", "line 2 is no \"name: value\" setting"},
        {"# a comment \\\n  goes on\nprograms:\\\n\tmaze\\n\\\n\t\"PM Zelk! pmzelk\\n\n",
         "line 5 holds a hack whose label has no closing quote"},
        {std::string("timeout: 1\nlock:\0 True\n", 24),
         "line 2 holds a zero byte: this is no text file"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AddHack(c.file, kSystem, kEntry).error, c.error) << c.file;
        EXPECT_EQ(RemoveHack(c.file).error, c.error) << c.file;
    }
    // Our hack over two lines cannot be cut out of one.
    EXPECT_EQ(RemoveHack("programs:\\\n\t\"PM Zelk!\"\\\n\tpmzelk \\n\n").error,
              "line 2 holds a hack of ours that goes on over two lines");
}

} // namespace
