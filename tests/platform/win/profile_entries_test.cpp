// Several entries of one application written in one update of the profile:
// all of them or none.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "platform/win/profile.h"

namespace {

class ProfileEntries : public ::testing::Test {
  protected:
    void SetUp() override {
        path_ = testing::TempDir() + "profile-entries-" + std::to_string(getpid());
        std::remove(path_.c_str());
        setenv("PM_PROFILE", path_.c_str(), 1);
    }
    void TearDown() override {
        std::remove(path_.c_str());
        std::remove((path_ + ".lock").c_str());
        unsetenv("PM_PROFILE");
    }
    // The entry's bytes as text, or "-" when there is none.
    static std::string Read(PCSZ app, PCSZ key) {
        char buf[64];
        ULONG cb = sizeof buf;
        return WinQueryProfileData(0, app, key, buf, &cb) ? std::string(buf, cb) : "-";
    }
    std::string path_;
};

TEST_F(ProfileEntries, AreWrittenTogetherOrNotAtAll) {
    ASSERT_TRUE(WinWriteProfileData(0, "Other", "KEY", "kept", 4));
    ASSERT_TRUE(WinWriteProfileData(0, "App", "OLD", "gone", 4));
    const PRFENTRY entries[] = {{"A", "one", 3}, {"B", "", 0}, {"OLD", nullptr, 0}};
    EXPECT_TRUE(WinWriteProfileEntries(0, "App", entries, 3));
    EXPECT_EQ(Read("App", "A"), "one");
    EXPECT_EQ(Read("App", "B"), "");
    EXPECT_EQ(Read("App", "OLD"), "-"); // a null value removes the key
    EXPECT_EQ(Read("Other", "KEY"), "kept");

    // One bad entry: nothing of the call is written.
    const PRFENTRY bad[][2] = {{{"A", "two", 3}, {"", "x", 1}},
                               {{"A", "two", 3}, {nullptr, "x", 1}}};
    for (const auto& b : bad) {
        EXPECT_FALSE(WinWriteProfileEntries(0, "App", b, 2));
        EXPECT_EQ(Read("App", "A"), "one");
    }
    EXPECT_FALSE(WinWriteProfileEntries(0, "", entries, 1));
    EXPECT_FALSE(WinWriteProfileEntries(0, "App", nullptr, 1));
    EXPECT_TRUE(WinWriteProfileEntries(0, "App", nullptr, 0));
}

} // namespace
