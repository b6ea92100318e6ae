// Another start's request to raise this process's host window: answered
// with what the host's raiser did, and refused, without waiting past the
// limit, wherever the socket, the name or the process is not what the
// registry's entry says.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "platform/desktop/raiserequest.h"
#include "platform/win/hostraise.h"

namespace {

namespace fs = std::filesystem;
using pm::desktop::AskToRaise;
using pm::desktop::RaiseListener;
using pm::desktop::RaiseSocketName;

TEST(RaiseRequest, SocketNamesComeOnlyFromWellFormedEntryNames) {
    const struct {
        const char* entry;
        const char* socket;
    } cases[] = {
        {"w-12-345-6", "r-12-345"},
        {"w-12-345", ""},
        {"w-12-345-", ""},
        {"w--345-6", ""},
        {"w-12-3a5-6", ""},
        {"w-12-345-6-7", ""},
        {"w-../x-345-6", ""},
        {"r-12-345-6", ""},
        {"w-123456789012345678901-1-1", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RaiseSocketName(c.entry), c.socket) << c.entry;
    }
}

class Raise : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::path(testing::TempDir()) / ("raise-" + std::to_string(getpid()));
        fs::remove_all(dir_);
        fs::create_directory(dir_);
        fs::permissions(dir_, fs::perms::owner_all);
        entry_ = "w-" + std::to_string(getpid()) + "-7-1";
    }
    void TearDown() override {
        pm::win::SetHostRaiser({});
        fs::remove_all(dir_);
    }
    fs::path dir_;
    std::string entry_;
};

TEST_F(Raise, TheAnswerIsWhatTheHostDid) {
    std::atomic<int> asked{0};
    std::atomic<bool> raises{true};
    pm::win::SetHostRaiser([&](std::chrono::milliseconds) {
        ++asked;
        return raises.load();
    });
    auto listener = RaiseListener::Start(dir_, RaiseSocketName(entry_));
    ASSERT_TRUE(listener);
    EXPECT_TRUE(AskToRaise(dir_, entry_));
    raises = false;
    EXPECT_FALSE(AskToRaise(dir_, entry_));
    pm::win::SetHostRaiser({}); // a host that cannot raise at all
    EXPECT_FALSE(AskToRaise(dir_, entry_));
    EXPECT_EQ(asked.load(), 2);
    listener.reset();
    EXPECT_FALSE(fs::exists(dir_ / RaiseSocketName(entry_))) << "the socket stays behind";
    EXPECT_FALSE(AskToRaise(dir_, entry_)); // nobody listens
}

TEST_F(Raise, OnlyTheEntrysOwnProcessIsAsked) {
    pm::win::SetHostRaiser([](std::chrono::milliseconds) { return true; });
    // A socket of ours under the name of another process's entry: the
    // listener is not the process the entry names.
    const std::string other = "w-1-7-1";
    auto listener = RaiseListener::Start(dir_, RaiseSocketName(other));
    ASSERT_TRUE(listener);
    EXPECT_FALSE(AskToRaise(dir_, other));
    // A link to a listening socket is not followed.
    auto real = RaiseListener::Start(dir_, "r-elsewhere");
    ASSERT_TRUE(real);
    fs::create_symlink(dir_ / "r-elsewhere", dir_ / RaiseSocketName(entry_));
    EXPECT_FALSE(AskToRaise(dir_, entry_));
    EXPECT_FALSE(AskToRaise(dir_, "w-x-7-1"));
}

TEST_F(Raise, AFolderTooLongForASocketAddressStillWorks) {
    pm::win::SetHostRaiser([](std::chrono::milliseconds) { return true; });
    fs::path deep = dir_;
    while (deep.string().size() < 200) {
        deep /= "a-rather-long-folder-name";
    }
    fs::create_directories(deep);
    auto listener = RaiseListener::Start(deep, RaiseSocketName(entry_));
    ASSERT_TRUE(listener);
    EXPECT_TRUE(AskToRaise(deep, entry_));
}

} // namespace
