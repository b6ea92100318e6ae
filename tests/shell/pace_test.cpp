// The pace: one frame per display refresh by default, Unlimited Frames
// (item 35) to go without, and the PACE entry that keeps the choice.
#include <thread>

#include "render/surfaces.h"
#include "resources/commands.h"
#include "shell/app.h"
#include "shell/paintthread.h"
#include "zelk_fixture.h"

namespace zelktest {
namespace {

using namespace std::chrono_literals;
using Pace = ZelkTest;

// Waits until the display clock has ticked n more times (the headless host
// ticks every 1/60 s while somebody waits for the clock: this thread does,
// so the ticks come even while the program waits for none).
bool WaitTicks(unsigned long long n) {
    const unsigned long long start = pm::kernel::DisplayTicks();
    for (int i = 0; i < 1000 && pm::kernel::DisplayTicks() < start + n; ++i) {
        DosWaitDisplayTick(100);
    }
    return pm::kernel::DisplayTicks() >= start + n;
}

// Frames drawn and ticks given over the next n ticks.
struct Count {
    ULONG frames;
    unsigned long long ticks;
};
Count CountOver(unsigned long long n) {
    const ULONG f0 = QueryFramesDrawn();
    const unsigned long long t0 = pm::kernel::DisplayTicks();
    WaitTicks(n);
    return {QueryFramesDrawn() - f0, pm::kernel::DisplayTicks() - t0};
}

// The frame count has stopped: it stays put over a few ticks.
bool FramesStopped() {
    for (int i = 0; i < 100; ++i) {
        const ULONG f = QueryFramesDrawn();
        WaitTicks(3);
        if (QueryFramesDrawn() == f) {
            return true;
        }
    }
    return false;
}

std::string Hex(std::string_view bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    for (char c : bytes) {
        hex += digits[static_cast<unsigned char>(c) >> 4];
        hex += digits[c & 15];
    }
    return hex;
}

// The line of the profile text that starts with prefix, or "".
std::string LineOf(const std::string& text, const std::string& prefix) {
    const auto at = text.find("\n" + prefix);
    if (at == std::string::npos) {
        return "";
    }
    const auto end = text.find('\n', at + 1);
    return text.substr(at + 1, end == std::string::npos ? std::string::npos : end - at - 1);
}

TEST_F(Pace, TheDefaultIsOneFramePerDisplayTick) {
    Start();
    EXPECT_EQ(fUnlimitedFrames, 0);
    EXPECT_FALSE(Checked(35));
    WaitFrames(5);
    const Count c = CountOver(30);
    EXPECT_LE(c.frames, c.ticks + 1);
    EXPECT_GE(c.frames, c.ticks / 2); // a loaded machine may miss a few

    // Paused: no frame, however many ticks come.
    Key("ctrl+h");
    ASSERT_TRUE(FramesStopped());
    EXPECT_EQ(CountOver(10).frames, 0u);
    Key("ctrl+h");
    EXPECT_GT(CountOver(10).frames, 0u);

    // A suspension given while the thread waits for the clock parks it
    // there; no frame until the resume.
    SuspendPainting();
    EXPECT_TRUE([] {
        for (int i = 0; i < 5000 && !pm::kernel::IsParked(tidPaint); ++i) {
            std::this_thread::sleep_for(1ms);
        }
        return pm::kernel::IsParked(tidPaint);
    }());
    EXPECT_EQ(CountOver(10).frames, 0u);
    ResumePainting();
    EXPECT_GT(CountOver(10).frames, 0u);
    EXPECT_EQ(Stop(), 0);
}

// The bracket takes semDraw before it suspends the thread, so when it
// returns no frame is in progress (semDraw is free) and none can start.
// Large frames back to back keep the thread inside one most of the time, so
// a bracket without semDraw soon returns in the middle of a frame.
TEST_F(Pace, NoFrameIsBeingDrawnWhenTheSuspensionReturns) {
    SETTINGS.cMinTubes = 30;
    SETTINGS.cMaxTubes = 30;
    SETTINGS.idSize = IDM_HUNKIN;
    StoreSettings();
    Start();
    Command(IDM_UNLIMITEDFRAMES);
    ASSERT_EQ(fUnlimitedFrames, 1);
    for (int i = 0; i < 200; ++i) {
        WaitFrames(1);
        SuspendPainting();
        const bool fFree = DosSemRequest(&semDraw, 0) == NO_ERROR;
        if (fFree) {
            DosSemClear(&semDraw);
        }
        ResumePainting();
        ASSERT_TRUE(fFree) << "a frame was being drawn after suspension " << i << " returned";
    }
    EXPECT_EQ(Stop(), 0);
}

TEST_F(Pace, UnlimitedFramesTogglesOnItsOwnBesideTheSpeeds) {
    Start();
    // The user's way in: the menu bar, Speed, Unlimited Frames.
    char text[40] = "";
    WinSendMsg(Menu(), MM_QUERYITEMTEXT, MPFROM2SHORT(35, sizeof text), text);
    EXPECT_STREQ(text, "~Unlimited Frames");
    Key("f10");
    Key("s");
    Key("u");
    EXPECT_EQ(fUnlimitedFrames, 1);
    EXPECT_TRUE(Checked(35));
    EXPECT_TRUE(Checked(32)); // the speed as it was

    const struct {
        USHORT id;
        USHORT unlimited; // after the command
        SHORT speed;
    } steps[] = {{33, 1, 33}, {35, 0, 33}, {31, 0, 31}, {35, 1, 31}, {34, 1, 34}, {35, 0, 34}};
    for (const auto& s : steps) {
        Command(s.id);
        EXPECT_EQ(fUnlimitedFrames, s.unlimited) << s.id;
        EXPECT_EQ(Checked(35), s.unlimited != 0) << s.id;
        EXPECT_EQ(SETTINGS.idSpeed, s.speed) << s.id;
        for (USHORT k = 31; k <= 34; ++k) {
            EXPECT_EQ(Checked(k), k == s.speed) << s.id << " item " << k;
        }
    }

    // Off the pace, frames come far faster than the clock ticks.
    Command(35);
    const Count fast = CountOver(10);
    EXPECT_GT(fast.frames, 3 * fast.ticks + 30);
    Command(35);
    WaitFrames(1);
    const Count paced = CountOver(10);
    EXPECT_LE(paced.frames, paced.ticks + 1);
    EXPECT_EQ(Stop(), 0);
}

TEST_F(Pace, ThePaceIsSavedBesideTheUnchangedBlock) {
    SetDefaultSettings();
    SETTINGS.cMaxTubes = 7;
    SETTINGS.fFriction = 1;
    StoreSettings();
    StorePace("unlimited");
    const std::string block = LineOf("\n" + ProfileText(), "PMZELK!=");
    ASSERT_EQ(block.size(), std::string("PMZELK!=").size() + 2 * CB_SETTINGS);
    Start();
    EXPECT_EQ(fUnlimitedFrames, 1);
    EXPECT_TRUE(Checked(35));

    Key("ctrl+w");
    std::string text = "\n" + ProfileText();
    EXPECT_EQ(LineOf(text, "PMZELK!="), block);
    EXPECT_EQ(LineOf(text, "PACE="), "PACE=" + Hex("unlimited"));

    Command(35);
    Key("ctrl+w");
    text = "\n" + ProfileText();
    EXPECT_EQ(LineOf(text, "PMZELK!="), block);
    EXPECT_EQ(LineOf(text, "PACE="), "PACE=" + Hex("display"));
    EXPECT_EQ(Stop(), 0);
}

// Only the exact bytes "unlimited" switch the pace off.
class PaceKey : public ZelkTest,
                public ::testing::WithParamInterface<std::pair<std::string, int>> {};

TEST_P(PaceKey, IsComparedExactly) {
    SetDefaultSettings();
    StoreSettings();
    StorePace(GetParam().first);
    Start();
    EXPECT_EQ(fUnlimitedFrames, GetParam().second);
    EXPECT_EQ(Checked(35), GetParam().second != 0);
    EXPECT_EQ(Stop(), 0);
}

INSTANTIATE_TEST_SUITE_P(Values, PaceKey,
                         ::testing::Values(std::pair<std::string, int>{"unlimited", 1},
                                           std::pair<std::string, int>{"display", 0},
                                           std::pair<std::string, int>{"", 0},
                                           std::pair<std::string, int>{"Unlimited", 0},
                                           std::pair<std::string, int>{"unlimite", 0},
                                           std::pair<std::string, int>{"unlimitedx", 0},
                                           std::pair<std::string, int>{{"unlimited\0", 10}, 0},
                                           std::pair<std::string, int>{"unlimited-and-more", 0}));

TEST_F(Pace, AProfileWithoutTheKeyGivesTheDisplayPace) {
    SetDefaultSettings();
    StoreSettings();
    Start();
    EXPECT_EQ(fUnlimitedFrames, 0);
    EXPECT_FALSE(Checked(35));
    EXPECT_EQ(Stop(), 0);
}

} // namespace
} // namespace zelktest
