// The commands as a user gives them, followed to what they change: the
// speed and size chosen from the menu with the keyboard reach the
// simulation, every accelerator carries out its own command, Clear Window
// clears the Memory Pig bitmap too, Plaid off fills without a pattern again,
// and saved settings come back at the next start.
#include <fstream>
#include <set>
#include <thread>

#include "core/bodies.h"
#include "render/surfaces.h"
#include "zelk_fixture.h"

namespace zelktest {
namespace {

using namespace std::chrono_literals;

// The default colour table, index → RGB.
ULONG Rgb(LONG lColor) {
    static const ULONG aRgb[] = {0xFFFFFF, 0x000000, 0xFFFFFF, 0x0000FF, 0xFF0000, 0xFF00FF,
                                 0x00FF00, 0x00FFFF, 0xFFFF00, 0x000000, 0x808080, 0x000080,
                                 0x800000, 0x800080, 0x008000, 0x008080, 0x808000, 0xCCCCCC};
    return lColor >= -2 && lColor <= 15 ? aRgb[lColor + 2] : 0xDEADBEEF;
}

class Commands : public ZelkTest {
  protected:
    // F10 opens menu mode on the first item of the bar; `right` steps along
    // the bar, Down opens the pull-down on its first item, then the keys
    // given, and Enter chooses.
    void ChooseWithKeys(int right, std::initializer_list<const char*> keys) {
        Host().Key("f10");
        for (int i = 0; i < right; ++i) {
            Host().Key("right");
        }
        Host().Key("down");
        for (const char* k : keys) {
            Host().Key(k);
        }
        Key("enter");
    }
};

TEST_F(Commands, SpeedAndSizeChosenInTheMenuReachTheSimulation) {
    Start();
    const struct {
        int bar; // 2 Speed, 3 Size
        std::initializer_list<const char*> keys;
        SHORT id;
        LONG value;
    } cases[] = {
        {2, {"up", "up"}, 34, 6}, // Up from the first wraps past Unlimited Frames
        {2, {}, 31, 1},
        {2, {"down", "down"}, 33, 4},
        {2, {"down"}, 32, 2},
        {2, {"down", "down", "down", "up"}, 33, 4},
        {3, {"up"}, 43, 4},
        {3, {}, 40, 1},
        {3, {"down", "down"}, 42, 3},
        {3, {"down"}, 41, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "bar item " << c.bar << ", id " << c.id);
        ChooseWithKeys(c.bar, c.keys);
        if (c.bar == 2) {
            EXPECT_EQ(SETTINGS.idSpeed, c.id);
            EXPECT_EQ(lTimeStep, c.value);
        } else {
            EXPECT_EQ(SETTINGS.idSize, c.id);
            EXPECT_EQ(usSizeFactor, c.value);
        }
        EXPECT_TRUE(Checked(static_cast<USHORT>(c.id)));
    }
    EXPECT_EQ(Stop(), 0);
}

// Each accelerator, in both cases of its letter, does what its command does
// and nothing else. The two dialogs (Ctrl+O, Ctrl+S) are their own tests'.
TEST_F(Commands, EveryAcceleratorCarriesOutItsCommand) {
    const std::string log = profile_ + "-log";
    std::remove(log.c_str());
    setenv("PM_LOG", log.c_str(), 1);
    Start();
    struct Flags {
        SHORT fPaused, fPlaid, fAutoRestart, fFriction, fVariableColor;
        bool operator==(const Flags&) const = default;
    };
    const auto flags = [] {
        return Flags{SETTINGS.fPaused, SETTINGS.fPlaid, SETTINGS.fAutoRestart, SETTINGS.fFriction,
                     SETTINGS.fVariableColor};
    };
    const struct {
        char letter;
        int flag; // index into Flags
    } toggles[] = {{'h', 0}, {'p', 1}, {'a', 2}, {'f', 3}, {'v', 4}};
    for (const auto& t : toggles) {
        for (const char* shift : {"", "shift+"}) {
            const std::string key = std::string("ctrl+") + shift + t.letter;
            SCOPED_TRACE(key);
            Flags want = flags();
            SHORT* a[] = {&want.fPaused, &want.fPlaid, &want.fAutoRestart, &want.fFriction,
                          &want.fVariableColor};
            *a[t.flag] = *a[t.flag] ? 0 : 1;
            Key(key.c_str());
            EXPECT_TRUE(flags() == want);
        }
    }

    // Paused, so that only the commands change the picture.
    Key("ctrl+h");
    ASSERT_TRUE(Still());
    for (const char* key : {"ctrl+c", "ctrl+shift+c", "ctrl+r", "ctrl+shift+r"}) {
        SCOPED_TRACE(key);
        ASSERT_TRUE(DrawThenPause());
        const LONG lX = aBodies[0].lX;
        Key(key);
        EXPECT_EQ(Painted(), 0); // cleared
        const bool fNewPattern = key[std::string(key).size() - 1] == 'r';
        EXPECT_EQ(aBodies[0].lX != lX, fNewPattern);
    }

    // Save Current Settings writes the profile.
    for (const char* key : {"ctrl+w", "ctrl+shift+w"}) {
        SCOPED_TRACE(key);
        std::remove(profile_.c_str());
        Key(key);
        BYTE ab[CB_SETTINGS + 1];
        ULONG cb = sizeof ab;
        EXPECT_TRUE(WinQueryProfileData(HINI_USERPROFILE, "PM Zelk!", "PMZELK!", ab, &cb));
        EXPECT_EQ(cb, static_cast<ULONG>(CB_SETTINGS));
    }

    // Ctrl+B enters Background Mode, silently. The keys then go to the shell,
    // so the pop-up menu's Restore (the same command) leaves it.
    for (const char* key : {"ctrl+b", "ctrl+shift+b"}) {
        SCOPED_TRACE(key);
        Key(key);
        EXPECT_EQ(SETTINGS.fBackground, 1);
        Command(15);
        EXPECT_EQ(SETTINGS.fBackground, 0);
        std::ifstream in(log);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()),
                  "");
    }
    unsetenv("PM_LOG");
    EXPECT_EQ(Stop(), 0);
}

TEST_F(Commands, ClearWindowClearsTheMemoryPigBitmapToo) {
    SetDefaultSettings();
    SETTINGS.fMemPig = 1;
    SETTINGS.cMaxTubes = 12;
    StoreSettings();
    Start();
    Key("ctrl+h");
    ASSERT_TRUE(Still());
    ASSERT_TRUE(DrawThenPause(1, 100));
    Key("ctrl+c");
    EXPECT_EQ(Painted(), 0);
    // What the window shows when it is painted again comes from the bitmap:
    // the cleared picture, not the trails before it.
    WinInvalidateRect(Client(), nullptr, FALSE);
    Idle();
    EXPECT_EQ(Painted(), 0);
    EXPECT_EQ(Stop(), 0);
}

// With Plaid off again the figures are filled in their background colour
// only: no pel of any body's pattern colour remains in a fresh picture.
TEST_F(Commands, PlaidOffFillsWithoutAPatternAgain) {
    for (SHORT fMemPig : {0, 1}) {
        SCOPED_TRACE(fMemPig ? "Memory Pig" : "direct");
        SetDefaultSettings();
        SETTINGS.fMemPig = fMemPig;
        SETTINGS.cMinTubes = 6;
        SETTINGS.cMaxTubes = 6;
        SETTINGS.fAutoRestart = 0;
        StoreSettings();
        Start();
        Key("ctrl+h");
        ASSERT_TRUE(Still());
        // Every body in a pattern of both colours, so that a pattern left
        // in force would show.
        for (SHORT i = 0; i < cBodies; ++i) {
            aBodies[i].lPattern = PATSYM_HALFTONE;
        }
        Key("ctrl+p");
        ASSERT_TRUE(DrawThenPause());
        Key("ctrl+p");
        Key("ctrl+c");
        ASSERT_TRUE(DrawThenPause());
        std::set<ULONG> allowed = {0x000000, Rgb(lBackColor)};
        for (SHORT i = 0; i < cBodies; ++i) {
            allowed.insert(Rgb(aBodies[i].lBackColor));
        }
        int patterned = 0;
        for (ULONG p : ClientPels()) {
            patterned += !allowed.count(p);
        }
        EXPECT_EQ(patterned, 0);
        EXPECT_GT(Painted(), 0);
        EXPECT_EQ(Stop(), 0);
    }
}

TEST_F(Commands, SavedSettingsComeBackAtTheNextStart) {
    Start();
    Command(33); // Fast
    Command(43); // Hunkin'
    Key("ctrl+p");
    Key("ctrl+f");
    Key("ctrl+v");
    Key("ctrl+a");
    // The shapes as the Active Shapes dialog leaves them: in the table only,
    // until the save folds them into the mask.
    Key("ctrl+h");
    ASSERT_TRUE(Still());
    for (int k = 0; k < C_SHAPES; ++k) {
        aShapes[k].fActive = k == 0 || k == 2; // ellipse and star
    }
    Key("ctrl+h");
    Key("ctrl+w");

    BYTE ab[CB_SETTINGS];
    ULONG cb = sizeof ab;
    ASSERT_TRUE(WinQueryProfileData(HINI_USERPROFILE, "PM Zelk!", "PMZELK!", ab, &cb));
    ASSERT_EQ(cb, static_cast<ULONG>(CB_SETTINGS));
    const auto word = [&](int at) { return ab[at] | ab[at + 1] << 8; };
    EXPECT_EQ(word(0), 33);    // idSpeed
    EXPECT_EQ(word(2), 43);    // idSize
    EXPECT_EQ(word(20), 0x05); // fsActiveShapes: ellipse and star
    EXPECT_EQ(word(24), 0);    // fAutoRestart
    EXPECT_EQ(word(26), 1);    // fPlaid
    EXPECT_EQ(word(28), 1);    // fFriction
    EXPECT_EQ(word(30), 1);    // fVariableColor
    EXPECT_EQ(word(34), 0);    // fPaused
    BYTE abNow[CB_SETTINGS];
    SettingsToBlock(abNow);
    EXPECT_TRUE(std::equal(ab, ab + CB_SETTINGS, abNow));
    EXPECT_EQ(Stop(), 0);

    // A fresh start reads them back, with what follows from them.
    SetDefaultSettings();
    Start();
    EXPECT_EQ(SETTINGS.idSpeed, 33);
    EXPECT_EQ(lTimeStep, 4);
    EXPECT_EQ(SETTINGS.idSize, 43);
    EXPECT_EQ(usSizeFactor, 4);
    EXPECT_EQ(SETTINGS.fPlaid, 1);
    EXPECT_EQ(SETTINGS.fFriction, 1);
    EXPECT_EQ(SETTINGS.fVariableColor, 1);
    EXPECT_EQ(SETTINGS.fAutoRestart, 0);
    for (int k = 0; k < C_SHAPES; ++k) {
        EXPECT_EQ(aShapes[k].fActive != 0, k == 0 || k == 2) << k;
    }
    for (USHORT id : {22, 24, 25, 33, 43}) {
        EXPECT_TRUE(Checked(id)) << id;
    }
    for (USHORT id : {23, 31, 32, 34, 40, 41, 42}) {
        EXPECT_FALSE(Checked(id)) << id;
    }
    // Every body of the new pattern has one of the saved shapes.
    for (SHORT i = 0; i < cBodies; ++i) {
        EXPECT_TRUE(aBodies[i].idShape == ID_ELLIPSE || aBodies[i].idShape == ID_STAR) << i;
    }
    EXPECT_EQ(Stop(), 0);
}

} // namespace
} // namespace zelktest
