// The per-user registry of top-level frames: ours published while they
// exist, the shell's never; other processes' listed among the desktop's
// children while their owner holds the file's lock, and forgotten (and
// their file removed) once nobody does. Another process is stood in for by
// a file this test makes and locks through a descriptor of its own, which
// the registry cannot tell from a lock held elsewhere.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "platform/boot.h"
#include "platform/pm.h"

namespace {

namespace fs = std::filesystem;

struct Seen {
    HWND hwnd;
    std::string title;
    PID pid;
};

std::vector<Seen> TopLevels() {
    std::vector<Seen> out;
    HENUM he = WinBeginEnumWindows(HWND_DESKTOP);
    for (HWND h; (h = WinGetNextWindow(he));) {
        WinLockWindow(h, FALSE);
        char title[80];
        WinQueryWindowText(h, sizeof title, title);
        PID pid = 0;
        WinQueryWindowProcess(h, &pid, nullptr);
        out.push_back({h, title, pid});
    }
    WinEndEnumWindows(he);
    return out;
}

std::vector<std::string> Files(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) {
        const std::string n = e.path().filename();
        if (n.rfind("w-", 0) == 0) {
            names.push_back(n);
        }
    }
    return names;
}

std::string Read(const fs::path& p) {
    std::ifstream in(p);
    return {std::istreambuf_iterator<char>(in), {}};
}

class Registry : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::path(testing::TempDir()) / ("registry-" + std::to_string(getpid()));
        fs::remove_all(dir_);
        setenv("PM_RUNTIME_DIR", dir_.c_str(), 1);
        desktop_ = std::make_unique<pm::HeadlessDesktop>();
        hab_ = WinInitialize(0);
        hmq_ = WinCreateMsgQueue(hab_, 0);
        WinRegisterClass(hab_, "RegistryTest", WinDefWindowProc, 0, 0);
    }
    void TearDown() override {
        WinDestroyMsgQueue(hmq_);
        WinTerminate(hab_);
        desktop_.reset();
        fs::remove_all(dir_);
    }
    HWND Frame(const char* title) {
        ULONG fcf = FCF_TITLEBAR;
        HWND client;
        return WinCreateStdWindow(HWND_DESKTOP, 0, &fcf, "RegistryTest", title, 0, 0, 0, &client);
    }
    // A file as another process would publish it, locked while the
    // returned descriptor stays open.
    int Peer(const std::string& name, const std::string& title) {
        const fs::path p = dir_ / name;
        std::ofstream(p) << title;
        const int fd = open(p.c_str(), O_RDONLY);
        flock(fd, LOCK_EX);
        return fd;
    }

    fs::path dir_;
    std::unique_ptr<pm::HeadlessDesktop> desktop_;
    HAB hab_ = 0;
    HMQ hmq_ = 0;
};

TEST_F(Registry, PublishesOurFramesButNotTheShells) {
    // The shell's two windows exist and are not published.
    EXPECT_TRUE(Files(dir_).empty());
    HWND frame = Frame("PM Zelk!");
    ASSERT_NE(frame, 0u);
    auto files = Files(dir_);
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(Read(dir_ / files[0]), "PM Zelk!");
    EXPECT_EQ(files[0].rfind("w-" + std::to_string(getpid()) + "-", 0), 0u);
    // A new title is a new file; the old one goes.
    WinSetWindowText(frame, "Renamed");
    files = Files(dir_);
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(Read(dir_ / files[0]), "Renamed");
    // Windows that are not frames are not published; a destroyed frame is
    // withdrawn.
    HWND plain = WinCreateWindow(HWND_DESKTOP, "RegistryTest", "Plain", 0, 0, 0, 10, 10, 0,
                                 HWND_TOP, 0, nullptr, nullptr);
    EXPECT_EQ(Files(dir_).size(), 1u);
    WinDestroyWindow(plain);
    WinDestroyWindow(frame);
    EXPECT_TRUE(Files(dir_).empty());
    // Our own windows are listed once: as windows of this process.
    Frame("Mine");
    int mine = 0;
    for (const Seen& s : TopLevels()) {
        mine += s.title == "Mine";
    }
    EXPECT_EQ(mine, 1);
}

TEST_F(Registry, ListsOtherProcessesFramesWhileTheirLockIsHeld) {
    const int alive = Peer("w-999991-5-1", "PM Zelk! elsewhere");
    const int dead = Peer("w-999992-5-1", "Crashed");
    close(dead); // its process is gone
    Peer(".t-999993-5-1", "Not yet published");
    Frame("Ours");
    const auto seen = TopLevels();
    ASSERT_FALSE(seen.empty());
    const Seen& last = seen.back(); // after every window of ours
    EXPECT_EQ(last.title, "PM Zelk! elsewhere");
    EXPECT_EQ(last.pid, 999991u);
    EXPECT_FALSE(WinIsWindow(0, last.hwnd));
    EXPECT_EQ(WinQueryWindowTextLength(last.hwnd), 18);
    for (const Seen& s : seen) {
        EXPECT_NE(s.title, "Crashed");
        EXPECT_NE(s.title, "Not yet published");
    }
    EXPECT_FALSE(fs::exists(dir_ / "w-999992-5-1")); // the dead one's file is cleaned up
    // The same window keeps its handle; once its lock goes, so does it.
    EXPECT_EQ(TopLevels().back().hwnd, last.hwnd);
    close(alive);
    EXPECT_NE(TopLevels().back().title, "PM Zelk! elsewhere");
}

// Only the user's own folder of mode 0700 is used. An unfit one is named in
// one line with what is wrong; no window is published or seen through it,
// and the start-up lock cannot be had.
TEST_F(Registry, StaysOffInAnUnfitFolder) {
    struct Case {
        const char* name;
        std::function<fs::path(const fs::path&)> make; // the folder to name
        std::string problem;
    };
    const Case cases[] = {
        {"world-writable",
         [](const fs::path& d) {
             fs::create_directories(d);
             fs::permissions(d, fs::perms::all);
             return d;
         },
         "its mode is 0777, not 0700"},
        {"group-writable",
         [](const fs::path& d) {
             fs::create_directories(d);
             chmod(d.c_str(), 0770);
             return d;
         },
         "its mode is 0770, not 0700"},
        {"readable by others",
         [](const fs::path& d) {
             fs::create_directories(d);
             chmod(d.c_str(), 0755);
             return d;
         },
         "its mode is 0755, not 0700"},
        {"another user's", // can be made by root only; skipped otherwise
         [](const fs::path& d) {
             fs::create_directories(d);
             chmod(d.c_str(), 0700);
             return chown(d.c_str(), 65534, 65534) == 0 ? d : fs::path();
         },
         "it belongs to another user"},
        {"a symbolic link",
         [](const fs::path& d) {
             fs::create_directories(d.string() + "-real");
             chmod((d.string() + "-real").c_str(), 0700);
             fs::create_directory_symlink(d.string() + "-real", d);
             return d;
         },
         "it is a symbolic link"},
        {"a file",
         [](const fs::path& d) {
             std::ofstream(d) << "";
             return d;
         },
         "it is not a folder"},
        {"too long a path",
         [](const fs::path& d) { return fs::path(d.string() + "/" + std::string(4000, 'x')); },
         "its path is longer than 4000 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        desktop_.reset();
        fs::remove_all(dir_);
        fs::remove_all(dir_.string() + "-real");
        const fs::path named = c.make(dir_);
        if (named.empty()) {
            continue;
        }
        setenv("PM_RUNTIME_DIR", named.c_str(), 1);
        const bool folder = fs::is_directory(dir_);
        if (folder) {
            Peer("w-999991-5-1", "Planted");
        }
        testing::internal::CaptureStderr();
        desktop_ = std::make_unique<pm::HeadlessDesktop>();
        Frame("Ours");
        for (const Seen& s : TopLevels()) {
            EXPECT_NE(s.title, "Planted");
        }
        EXPECT_FALSE(WinRequestStartupLock(hab_));
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(err, "desktop_test: the runtime folder \"" + named.string() +
                           "\" (PM_RUNTIME_DIR) cannot be used: " + c.problem + "\n");
        if (folder) {
            EXPECT_EQ(Files(dir_).size(), 1u); // only the planted one
        }
    }
    fs::remove_all(dir_.string() + "-real");
    setenv("PM_RUNTIME_DIR", dir_.c_str(), 1);
}

// A folder the registry makes is 0700 whatever the umask asks for.
TEST_F(Registry, MakesItsFolderOwnerOnly) {
    desktop_.reset();
    fs::remove_all(dir_);
    const mode_t before = umask(0277);
    desktop_ = std::make_unique<pm::HeadlessDesktop>();
    EXPECT_TRUE(WinRequestStartupLock(hab_));
    umask(before);
    struct stat st;
    ASSERT_EQ(lstat(dir_.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0700u);
    EXPECT_TRUE(WinReleaseStartupLock(hab_));
}

TEST(StartupLock, IsHeldOnceAndReleased) {
    const fs::path dir = fs::path(testing::TempDir()) / ("startup-" + std::to_string(getpid()));
    fs::remove_all(dir);
    setenv("PM_RUNTIME_DIR", dir.c_str(), 1);
    pm::HeadlessDesktop desktop;
    EXPECT_TRUE(WinRequestStartupLock(0));
    EXPECT_TRUE(WinRequestStartupLock(0));
    const int other = open((dir / ".startup").c_str(), O_RDWR);
    EXPECT_NE(flock(other, LOCK_EX | LOCK_NB), 0); // taken
    EXPECT_TRUE(WinReleaseStartupLock(0));
    EXPECT_FALSE(WinReleaseStartupLock(0));
    EXPECT_EQ(flock(other, LOCK_EX | LOCK_NB), 0); // free again
    close(other);
    fs::remove_all(dir);
}

} // namespace
