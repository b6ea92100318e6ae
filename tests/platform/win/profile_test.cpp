// The user profile: its text kept line for line, and the file replaced
// whole, never over a file that could not be read.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "platform/win/profile.h"
#include "platform/win/profile_text.h"

namespace {

namespace fs = std::filesystem;
using pm::win::ProfileText;

// Tests the profile at two levels. The ProfileText tests stay in memory: text is parsed, searched
// with Find, changed with Set and written out with Format. The ProfileFile tests go through the
// Win calls to a real file, which Use names in PM_PROFILE, and then compare the file's text, mode,
// links and leftovers with what the call should have left. Expected values are given as text and
// turned into bytes for comparison with what Find returns. In the file a value stands as hex, two
// digits to the byte, so "hi" is 6869.
std::vector<BYTE> Bytes(std::string_view s) {
    return {s.begin(), s.end()};
}

struct TextCase {
    const char* name;
    const char* text;
    const char* app;
    const char* key;
    const char* expect; // null: no entry
};

TEST(ProfileText, FindsWhatIsWellFormedOnly) {
    // Names are looked up in decoded form: %5B and %5D are the brackets and %3D the equals sign,
    // so [%5Bx%5D] is found as "[x]". With two [A] sections the later k=42 gives "B". A key line
    // before the first header is not filed under the empty application name, and a header without
    // its closing bracket takes its lines out of reach.
    const TextCase cases[] = {
        {"plain", "[A]\nk=6869\n", "A", "k", "hi"},
        {"upper-case hex", "[A]\nk=4A\n", "A", "k", "J"},
        {"empty value", "[A]\nk=\n", "A", "k", ""},
        {"crlf", "[A]\r\nk=6869\r\n", "A", "k", "hi"},
        {"escaped names", "[%5Bx%5D]\n%3D=41\n", "[x]", "=", "A"},
        {"later line wins", "[A]\nk=41\n[A]\nk=42\n", "A", "k", "B"},
        {"no final newline", "[A]\nk=41", "A", "k", "A"},
        {"odd hex", "[A]\nk=414\n", "A", "k", nullptr},
        {"not hex", "[A]\nk=4g\n", "A", "k", nullptr},
        {"truncated escape", "[A]\n%4=41\n", "A", "%4", nullptr},
        {"no section", "k=41\n", "", "k", nullptr},
        {"under a broken header", "[A\nk=41\n", "A", "k", nullptr},
        {"other key", "[A]\nj=41\n", "A", "k", nullptr},
        {"other application", "[B]\nk=41\n", "A", "k", nullptr},
        {"binary", "[A]\nk=41\n\0", "A", "k", nullptr},
    };
    for (const TextCase& c : cases) {
        // The binary case holds a NUL: give its full length.
        const std::string_view text(c.text, std::string_view(c.text).size() +
                                                (std::string_view(c.name) == "binary"));
        // The ProfileText is a temporary that ends with this statement, so what Find returns has
        // to stand without it.
        const auto got = ProfileText(text).Find(c.app, c.key);
        if (c.expect) {
            // Must be an ASSERT: the next line dereferences the result.
            ASSERT_TRUE(got) << c.name;
            EXPECT_EQ(*got, Bytes(c.expect)) << c.name;
        } else {
            EXPECT_FALSE(got) << c.name;
        }
    }
}

TEST(ProfileText, SetChangesOnlyItsOwnLines) {
    // The note, the line without an equals sign and the blank lines are not entries, yet have to
    // survive each Set.
    const std::string before = "; a note\n[B]\nx=01\nnot a line\n\n[A]\nk=41\nj=02\n\n[C]\ny=03\n";
    ProfileText t(before);
    const auto v = Bytes("hi");
    // The old k=41 goes and the new line is put after the section's last entry, so k now follows j
    // but stays ahead of the blank line.
    t.Set("A", "k", &v);
    EXPECT_EQ(t.Format(), "; a note\n[B]\nx=01\nnot a line\n\n[A]\nj=02\nk=6869\n\n[C]\ny=03\n");
    // A null value removes the key. Once the last key is gone the [A] header goes too, with one of
    // the two blank lines around the section, so [B] and [C] stay one blank line apart.
    t.Set("A", "j", nullptr);
    t.Set("A", "k", nullptr);
    EXPECT_EQ(t.Format(), "; a note\n[B]\nx=01\nnot a line\n\n[C]\ny=03\n");
    // A new section is added at the end. Brackets and the newline are escaped because they would
    // break the header or the line; the space is written as it is.
    t.Set("New [app]", "k\n", &v);
    EXPECT_EQ(t.Format(),
              "; a note\n[B]\nx=01\nnot a line\n\n[C]\ny=03\n[New %5Bapp%5D]\nk%0A=6869\n");
    EXPECT_EQ(*ProfileText(t.Format()).Find("New [app]", "k\n"), v);
}

// Every byte a name may hold comes back from the written text as it was.
TEST(ProfileText, NamesRoundTrip) {
    const auto v = Bytes("hi");
    // Names that would be misread if written raw: "%41" would come back as "A", "a=b" would end at
    // its equals sign, and "a\nb" would split into two lines. Each serves as application and as
    // key, since both forms need the escapes.
    for (const char* name : {"=", "a=b", "k=", "%", "%41", "[x]", "]", "a\nb", "\r", " sp "}) {
        ProfileText t("");
        t.Set(name, name, &v);
        // Searches a fresh parse of the written text, not t itself, so that writing and reading
        // are tested together.
        const auto got = ProfileText(t.Format()).Find(name, name);
        ASSERT_TRUE(got) << name << " in " << t.Format();
        EXPECT_EQ(*got, v) << name;
    }
}

// Gives each test an empty folder and a profile path inside it. The file itself does not exist
// until a test or a Store makes it.
class ProfileFile : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test processes running side by side out of each other's folder.
        dir_ = fs::path(testing::TempDir()) / ("profile-" + std::to_string(getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        Use(dir_ / "user-profile");
    }
    void TearDown() override {
        // A folder its owner may not write to cannot be emptied, so the rights come back before
        // the removal.
        fs::permissions(dir_, fs::perms::owner_all);
        fs::remove_all(dir_);
        unsetenv("PM_PROFILE");
    }
    // Keeps path_ and PM_PROFILE on the same file; changing one alone would have a test check a
    // file the calls do not use. Call it before starting threads, as setenv is not safe beside
    // readers of the environment.
    void Use(const fs::path& p) {
        path_ = p;
        setenv("PM_PROFILE", p.c_str(), 1);
    }
    // Gives an empty string for a file that cannot be opened, so it does not tell a missing file
    // from an empty one.
    static std::string Read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    static void Write(const fs::path& p, const std::string& text) {
        // The temporary stream closes at the end of the statement, so the text is in the file
        // before the next call reads it.
        std::ofstream(p, std::ios::binary) << text;
    }
    static BOOL Store(const char* key, const char* value) {
        // The length leaves out the terminator: "v" is stored as the single byte 76.
        return WinWriteProfileData(0, "A", key, value, static_cast<ULONG>(std::strlen(value)));
    }
    static std::string Query(const char* key) {
        char buf[64];
        // Goes in as the room in buf and comes back as the value's length, which is needed because
        // the bytes carry no terminator.
        ULONG cb = sizeof buf;
        if (!WinQueryProfileData(0, "A", key, buf, &cb)) {
            return "<none>";
        }
        return std::string(buf, cb);
    }

    fs::path dir_;
    fs::path path_;
};

TEST_F(ProfileFile, RoundTripsAndKeepsTheOthers) {
    Write(path_, "[Other]\nx=0102\n# kept as it is\n");
    ASSERT_TRUE(Store("k", "hello"));
    EXPECT_EQ(Query("k"), "hello");
    // Removes one key and adds another in a single call; the file must then show j alone under
    // [A].
    const PRFENTRY entries[] = {{"k", nullptr, 0}, {"j", "ab", 2}};
    ASSERT_TRUE(WinWriteProfileEntries(0, "A", entries, 2));
    EXPECT_EQ(Query("k"), "<none>");
    EXPECT_EQ(Query("j"), "ab");
    ULONG cb = 0;
    ASSERT_TRUE(WinQueryProfileSize(0, "A", "j", &cb));
    EXPECT_EQ(cb, 2u);
    EXPECT_EQ(Read(path_), "[Other]\nx=0102\n# kept as it is\n[A]\nj=6162\n");
    EXPECT_FALSE(fs::exists(dir_ / "user-profile.tmp"));
}

TEST_F(ProfileFile, MakesItsFolderAndKeepsPermissions) {
    Use(dir_ / "a" / "b" / "user-profile");
    ASSERT_TRUE(Store("k", "v"));
    EXPECT_EQ(fs::status(path_).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    // Group read sets this mode apart from the owner-only one a new file gets, so a save that
    // replaced the file without carrying its mode over would show.
    fs::permissions(path_, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    ASSERT_TRUE(Store("k", "w"));
    EXPECT_EQ(fs::status(path_).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST_F(ProfileFile, WritesThroughASymbolicLink) {
    fs::create_directories(dir_ / "dotfiles");
    Write(dir_ / "dotfiles" / "profile", "[Other]\nx=01\n");
    fs::create_symlink("dotfiles/profile", dir_ / "link2");
    // Two links in a row, user-profile to link2 to dotfiles/profile. A rename onto either link
    // would put a plain file in its place, so the save has to follow the chain to its end first.
    fs::create_symlink("link2", path_);
    ASSERT_TRUE(Store("k", "v"));
    EXPECT_TRUE(fs::is_symlink(path_));
    EXPECT_TRUE(fs::is_symlink(dir_ / "link2"));
    EXPECT_EQ(Read(dir_ / "dotfiles" / "profile"), "[Other]\nx=01\n[A]\nk=76\n");
    // A dangling link: the file it names is made.
    fs::create_symlink("dotfiles/new", dir_ / "dangling");
    Use(dir_ / "dangling");
    ASSERT_TRUE(Store("k", "v"));
    EXPECT_EQ(Read(dir_ / "dotfiles" / "new"), "[A]\nk=76\n");
    // A loop is no profile.
    fs::create_symlink("loop", dir_ / "loop");
    Use(dir_ / "loop");
    EXPECT_FALSE(Store("k", "v"));
    EXPECT_EQ(Query("k"), "<none>");
}

TEST_F(ProfileFile, NeverReplacesWhatItCouldNotRead) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
    };
    // Each case spoils one thing only. The large file is well-formed hex and fails by size alone;
    // the binary text needs its length of 12 given, as a NUL would end it early; a pipe without a
    // writer would block a plain open for reading.
    const Case cases[] = {
        {"larger than 16 MiB",
         [](const fs::path& p) {
             std::string big = "[Other]\n";
             const std::string line = "x=" + std::string(1000, 'a') + "\n";
             while (big.size() <= (16u << 20)) {
                 big += line;
             }
             Write(p, big);
         }},
        {"binary", [](const fs::path& p) { Write(p, std::string("[A]\nk=41\n\0\1\2", 12)); }},
        {"a folder", [](const fs::path& p) { fs::create_directory(p); }},
        {"a pipe", [](const fs::path& p) { mkfifo(p.c_str(), 0600); }},
        {"unreadable",
         [](const fs::path& p) {
             Write(p, "[A]\nk=41\n");
             fs::permissions(p, fs::perms::owner_write);
         }},
    };
    for (const Case& c : cases) {
        fs::remove_all(path_);
        c.make(path_);
        if (std::string_view(c.name) == "unreadable" && access(path_.c_str(), R_OK) == 0) {
            continue; // running as root: every file can be read
        }
        // Only regular files are read here, since reading the pipe would hang the test. An
        // unreadable file gives an empty string, and the comparison below skips it.
        const auto before = fs::is_regular_file(path_) ? Read(path_) : std::string();
        EXPECT_EQ(Query("k"), "<none>") << c.name;
        EXPECT_FALSE(Store("k", "v")) << c.name;
        if (fs::is_regular_file(path_) && access(path_.c_str(), R_OK) == 0) {
            EXPECT_EQ(Read(path_), before) << c.name;
        }
        EXPECT_FALSE(fs::exists(dir_ / "user-profile.tmp")) << c.name;
        EXPECT_FALSE(fs::exists(dir_ / "user-profile.lock")) << c.name;
        fs::permissions(path_, fs::perms::owner_all);
    }
}

TEST_F(ProfileFile, FailsWhereNothingCanBeWritten) {
    Write(dir_ / "file", "");
    Use(dir_ / "file" / "user-profile"); // no folder can be made under a file
    EXPECT_FALSE(Store("k", "v"));
    if (geteuid() != 0) {
        Use(dir_ / "ro" / "user-profile");
        fs::create_directory(dir_ / "ro");
        // Read and search rights let the folder be looked into, but no file can be made in it.
        // Root is not bound by these bits, hence the condition above.
        fs::permissions(dir_ / "ro", fs::perms::owner_read | fs::perms::owner_exec);
        EXPECT_FALSE(Store("k", "v"));
        fs::permissions(dir_ / "ro", fs::perms::owner_all);
    }
    // Read-only for root as well, whom the folder would let replace it.
    Use(dir_ / "frozen");
    Write(path_, "[A]\nk=41\n");
    fs::permissions(path_, fs::perms::owner_read);
    // Replacing a file needs rights on its folder, not on the file, and root passes an access
    // check, so the refusal has to come from the file's own mode.
    EXPECT_FALSE(Store("k", "v"));
    EXPECT_EQ(Read(path_), "[A]\nk=41\n");
}

// The writer refuses what the reader would: a file just under the 16 MiB a
// reading takes stays as it is rather than grow past them.
TEST_F(ProfileFile, NeverWritesWhatCouldNotBeReadBack) {
    std::string big = "[Other]\n";
    const std::string line = "x=" + std::string(1000, 'a') + "\n";
    // A line is 1003 bytes, so this ends with 16727 lines after the 8-byte header: 16777189 bytes,
    // 27 short of 16 MiB. The short save below adds "[A]\nk=76\n", 9 bytes, and fits; the
    // 2006-byte value takes 4012 digits and does not.
    while (big.size() + line.size() <= (16u << 20)) {
        big += line;
    }
    Write(path_, big);
    EXPECT_EQ(Query("k"), "<none>");
    testing::internal::CaptureStderr();
    EXPECT_FALSE(Store("k", std::string(2 * line.size(), 'v').c_str()));
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("it would grow past 16 MiB"), std::string::npos) << err;
    // Compared inside EXPECT_TRUE because EXPECT_EQ would print both texts, 16 MiB each, on a
    // mismatch.
    EXPECT_TRUE(Read(path_) == big);
    EXPECT_FALSE(fs::exists(dir_ / "user-profile.lock"));
    // A change that keeps it within them is saved.
    ASSERT_TRUE(Store("k", "v"));
    EXPECT_EQ(Query("k"), "v");
}

// Two writers at once, each with keys of its own: every save holds the lock
// from its reading to its rename, so none is lost to the other's.
TEST_F(ProfileFile, TwoWritersAtOnceLoseNothing) {
    constexpr int kSaves = 100;
    const auto writer = [](const char* app) {
        for (int i = 0; i < kSaves; ++i) {
            const std::string key = "k" + std::to_string(i);
            EXPECT_TRUE(WinWriteProfileData(0, app, key.c_str(), "v", 1)) << app << " " << key;
        }
    };
    // If B read the file before A's rename and saved after it, A's new key would vanish. The
    // threads write under different applications, so such a loss shows as a missing key in the
    // loops below.
    std::thread a(writer, "A"), b(writer, "B");
    a.join();
    b.join();
    for (const char* app : {"A", "B"}) {
        for (int i = 0; i < kSaves; ++i) {
            const std::string key = "k" + std::to_string(i);
            char c = 0;
            // Room for exactly the one byte stored; no terminator is asked for.
            ULONG cb = 1;
            EXPECT_TRUE(WinQueryProfileData(0, app, key.c_str(), &c, &cb)) << app << " " << key;
        }
    }
}

} // namespace
