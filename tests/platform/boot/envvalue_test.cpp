// The parsers of the environment's values: exactly what each kind allows,
// and nothing that only looks like it.
#include <gtest/gtest.h>

#include <string>

#include "platform/base/envvalue.h"

namespace {

TEST(EnvValue, NumbersAreDecimalDigitsOnly) {
    // The refused texts are ones a lenient parser such as strtoull with base 0 would take in whole
    // or in part: leading blanks, signs, a hex prefix, or digits followed by something else.
    const struct {
        const char* text;
        bool ok;
        unsigned long long value;
    } cases[] = {
        {"0", true, 0},
        {"5", true, 5},
        {"4294967295", true, 4294967295ull},
        {"4294967296", false, 0},
        {"010", false, 0},
        {"00", false, 0},
        {" 5", false, 0},
        {"\t5", false, 0},
        {"5 ", false, 0},
        {"5\n", false, 0},
        {"+5", false, 0},
        {"-0", false, 0},
        {"0x10", false, 0},
        {"5e3", false, 0},
        {"", false, 0},
        {"99999999999999999999999", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // A marker that no case expects, so the check below shows that a refused text leaves the
        // caller's variable untouched.
        unsigned long long v = 12345;
        // The upper bound is inclusive: 4294967295 passes and 4294967296, one more, is refused.
        // The 23-digit text does not even fit 64 bits and must be refused rather than wrap round.
        EXPECT_EQ(pm::ParseEnvNumber(c.text, 0, 0xFFFFFFFFull, v), c.ok);
        EXPECT_EQ(v, c.ok ? c.value : 12345);
    }
    unsigned long long v = 0;
    // Just outside each end of 1 to 8, in texts that are otherwise well formed.
    EXPECT_FALSE(pm::ParseEnvNumber("0", 1, 8, v));
    EXPECT_FALSE(pm::ParseEnvNumber("9", 1, 8, v));
}

TEST(EnvValue, SizesAreTwoNumbersAroundAnX) {
    const struct {
        const char* text;
        bool ok;
    } cases[] = {
        {"1024x768", true},    {"64x64", true},      {"16384x16384", true}, {" 1024x768", false},
        {"+1024x+768", false}, {"1024x 768", false}, {"1024X768", false},   {"1024x768x2", false},
        {"1024x", false},      {"x768", false},      {"63x64", false},      {"1024x0768", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        int w = 0, h = 0;
        // Both limits are inclusive and hold for each side: 64x64 and 16384x16384 pass, 63x64
        // fails on its width alone.
        EXPECT_EQ(pm::ParseEnvSize(c.text, 64, 16384, w, h), c.ok);
    }
}

TEST(EnvValue, PathsAndEscapes) {
    EXPECT_TRUE(pm::ParseEnvPath("/home/u/my profile"));
    EXPECT_TRUE(pm::ParseEnvPath("relative/file"));
    EXPECT_FALSE(pm::ParseEnvPath(" /tmp/x"));
    EXPECT_FALSE(pm::ParseEnvPath("/tmp/x "));
    EXPECT_FALSE(pm::ParseEnvPath("/tmp/x\n"));
    EXPECT_FALSE(pm::ParseEnvPath("/tmp/\tx"));
    EXPECT_FALSE(pm::ParseEnvPath(std::string(4096, 'a')));
    // The length is given because the text holds a NUL, where a plain C string would end after the
    // "a". Quote and backslash are escaped too, so the result can stand between quotes.
    EXPECT_EQ(pm::EscapeForMessage(std::string("a\0b\"\\\xff\n", 7)),
              "a\\x00b\\x22\\x5c\\xff\\x0a");
}

TEST(EnvValue, ABadValueIsOneLineNamingTheVariableTheValueAndWhatIsAccepted) {
    setenv("PM_TEST_VALUE", "1\n2", 1);
    unsigned long long v = 0;
    std::string error;
    EXPECT_EQ(pm::EnvNumber("PM_TEST_VALUE", 1, 8, v, error), pm::EnvRead::Bad);
    EXPECT_EQ(error, "PM_TEST_VALUE=\"1\\x0a2\" is not accepted: use a whole number from 1 to 8 "
                     "in decimal digits");
    std::string name;
    setenv("PM_TEST_VALUE", "Headless", 1);
    EXPECT_EQ(pm::EnvName("PM_TEST_VALUE", {"sdl", "headless"}, name, error), pm::EnvRead::Bad);
    EXPECT_EQ(error, "PM_TEST_VALUE=\"Headless\" is not accepted: use sdl or headless");
    // An empty value counts as unset, not as a bad name.
    setenv("PM_TEST_VALUE", "", 1);
    EXPECT_EQ(pm::EnvName("PM_TEST_VALUE", {"a"}, name, error), pm::EnvRead::Unset);
    unsetenv("PM_TEST_VALUE");
    EXPECT_EQ(pm::EnvNumber("PM_TEST_VALUE", 1, 8, v, error), pm::EnvRead::Unset);
}

} // namespace
