// The program as a wallpaper and as a screen-saver module (SV_HOSTMODE, as
// the platform sets it): Background Mode whatever the settings say and no way
// out of it, the profile's own Background Mode saved, and a module that
// writes no profile and says its messages without a box.
#include <fstream>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "platform/win/input.h"
#include "shell/app.h"
#include "shell/background.h"
#include "zelk_fixture.h"

namespace zelktest {
namespace {

class HostModes : public ZelkTest {
  protected:
    void SetUp() override {
        log_ = testing::TempDir() + "zelk-hostmode-log-" + std::to_string(getpid());
        std::remove(log_.c_str());
        setenv("PM_LOG", log_.c_str(), 1);
    }
    void TearDown() override {
        ZelkTest::TearDown();
        unsetenv("PM_LOG");
        std::remove(log_.c_str());
    }
    std::string Log() {
        std::ifstream in(log_);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // The fBackground word (bytes 38 and 39) of the block in the profile.
    int SavedBackground() {
        const std::string text = ProfileText();
        const auto at = text.find("PMZELK!=");
        if (at == std::string::npos) {
            return -1;
        }
        const std::string word = text.substr(at + 8 + 2 * 38, 4);
        return std::stoi(word.substr(2, 2) + word.substr(0, 2), nullptr, 16);
    }
    bool PopupAttr(USHORT id, USHORT attr) {
        return SHORT1FROMMR(WinSendMsg(hwndPopupMenu, MM_QUERYITEMATTR, MPFROM2SHORT(id, TRUE),
                                       MPFROMSHORT(attr))) != 0;
    }
    void ExpectStillInBackground() {
        EXPECT_EQ(SETTINGS.fBackground, 1);
        EXPECT_NE(hwndPopupMenu, 0u);
        SWP s;
        WinQueryWindowPos(Frame(), &s);
        EXPECT_LT(s.x, 0);
        EXPECT_LT(s.y, 0);
    }
    std::string log_;
};

TEST_F(HostModes, TheWallpaperStaysInBackgroundModeAndSavesWhatTheProfileSaid) {
    for (const USHORT fProfile : {0, 1}) {
        SCOPED_TRACE(fProfile);
        SetDefaultSettings();
        SETTINGS.fBackground = fProfile;
        StoreSettings();
        SetHostMode(HOSTMODE_WALLPAPER);
        Start();
        Idle();
        ExpectStillInBackground();
        EXPECT_TRUE(PopupAttr(15, MIA_DISABLED)); // ~Restore Zelk
        EXPECT_FALSE(PopupAttr(65, MIA_DISABLED));

        // Neither Ctrl+B, nor a Shift+double click, nor the pop-up's Restore
        // (disabled: its mnemonic does nothing) leaves the mode.
        Key("ctrl+b");
        ExpectStillInBackground();
        Host().HoldShift();
        Host().DoubleClick(1, 300, 200);
        Host().ReleaseShift();
        Idle();
        ExpectStillInBackground();
        Host().HoldShift();
        Host().Click(2, 300, 200);
        Host().ReleaseShift();
        Idle();
        Key("r");
        Key("esc");
        ExpectStillInBackground();

        Command(67); // Save Current Settings
        EXPECT_EQ(SavedBackground(), fProfile);
        EXPECT_EQ(SETTINGS.fBackground, 1);
        EXPECT_EQ(Log(), "");
        EXPECT_EQ(Stop(), 0);
    }
}

TEST_F(HostModes, AModuleWritesNoProfileAndSaysItsMessagesWithoutABox) {
    SetHostMode(HOSTMODE_MODULE);
    Start({"/x"});
    Idle();
    ExpectStillInBackground();
    // Said, answered at once, and no box on the screen.
    EXPECT_EQ(Log(), "msgbox PM ZELK!: Invalid command line switch - 'x' - See Help\n"
                     "msgbox-result 1\n");
    EXPECT_EQ(pm::win::NewestMessageBox(), 0u);
    Command(67);
    struct stat st;
    EXPECT_NE(stat(profile_.c_str(), &st), 0) << "the module wrote the profile";
    EXPECT_EQ(Stop(), 0);
}

} // namespace
} // namespace zelktest
