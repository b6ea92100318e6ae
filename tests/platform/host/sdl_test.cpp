// The SDL driver's present path on SDL's dummy video driver (no X server):
// what the staging copy takes from the screen, and what the renderer shows
// after a start, a change and a resize; and that Stop leaves nothing behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <thread>

#include "fixture.h"
#include <SDL.h>

#include "platform/host/sdl.h"
#include "platform/host/sdl_clipboard.h"
#include "platform/host/staging.h"
#include "platform/win/clipboard.h"
#include "platform/win/screen.h"

namespace pm::host {
namespace {

using test::Desk;

// Upper limit for each polling loop below. The loops leave as soon as their condition holds, so a
// long limit costs time only in a failing run.
constexpr auto kWait = std::chrono::seconds(10);

// Fills a half-open rectangle in screen coordinates, where y counts up from the bottom. It takes
// the screen's lock itself, so call it without holding that lock. Nothing is clipped here: r must
// lie within the screen.
void Paint(win::Screen& screen, const Rect& r, std::uint32_t colour) {
    std::lock_guard lock(screen.Lock());
    const PixelView v = screen.Pixels();
    for (int y = r.y0; y < r.y1; ++y) {
        for (int x = r.x0; x < r.x1; ++x) {
            v.At(x, y) = colour;
        }
    }
    // Marked under the same lock as the writes, so a thread that takes the lock sees the new pels
    // and their mark together.
    screen.MarkDirty(r);
}

TEST(Staging, CopiesTheDirtyPelsTopDown) {
    win::Screen screen(8, 6);
    const Port port(screen);
    Staging staging;
    const Staging::Update first = port.TakeChanges(staging);
    EXPECT_TRUE(first.resized);
    EXPECT_EQ(first.rects, (std::vector<Rect>{{0, 0, 8, 6}}));
    Paint(screen, {1, 0, 3, 2}, 0x123456); // the bottom rows
    const Staging::Update u = port.TakeChanges(staging);
    EXPECT_FALSE(u.resized);
    EXPECT_EQ(u.rects, (std::vector<Rect>{{1, 4, 3, 6}})); // rows 4 and 5 from the top
    EXPECT_EQ(u.changed, 4u);
    EXPECT_EQ(u.copied, 4u);
    EXPECT_EQ(staging.Row(5)[1], 0x123456u);
    EXPECT_EQ(staging.Row(4)[2], 0x123456u);
    EXPECT_EQ(staging.Row(3)[1], 0u);
    EXPECT_EQ(staging.Row(5)[0], 0u);
    EXPECT_TRUE(port.TakeChanges(staging).rects.empty()); // taken: clean now
}

// Rectangles stay rectangles until their bounds cost less than they do.
TEST(Staging, RectanglesBecomeTheirBoundsOnlyWhereThatIsCheaper) {
    std::vector<Rect> many;
    for (int i = 0; i <= Staging::kMaxRects; ++i) {
        many.push_back({i * 100, 0, i * 100 + 1, 1});
    }
    const struct {
        const char* what;
        std::vector<Rect> dirty;
        std::vector<Rect> chosen;
    } cases[] = {
        {"two tubes far apart",
         {{0, 0, 20, 20}, {900, 700, 920, 720}},
         {{0, 0, 20, 20}, {900, 700, 920, 720}}},
        {"two halves of one box", {{0, 0, 20, 10}, {0, 10, 20, 20}}, {{0, 0, 20, 20}}},
        {"a gap smaller than a rectangle's cost", {{0, 0, 10, 1}, {20, 0, 30, 1}}, {{0, 0, 30, 1}}},
        {"one", {{5, 5, 6, 6}}, {{5, 5, 6, 6}}},
        {"too many", many, {{0, 0, Staging::kMaxRects * 100 + 1, 1}}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Staging::Choose(c.dirty), c.chosen) << c.what;
    }
}

TEST(Staging, AResizedScreenIsCopiedWhole) {
    win::Screen screen(8, 6);
    const Port port(screen);
    Staging staging;
    port.TakeChanges(staging);
    {
        std::lock_guard lock(screen.Lock());
        screen.Resize(10, 4);
    }
    const Staging::Update u = port.TakeChanges(staging);
    EXPECT_TRUE(u.resized);
    EXPECT_EQ(staging.Width(), 10);
    EXPECT_EQ(staging.Height(), 4);
    EXPECT_EQ(u.rects, (std::vector<Rect>{{0, 0, 10, 4}}));
}

// A window surface of the screen's size takes the changes straight; one of
// another size, or none, leaves them to Staging's own copy, and each switch
// copies the whole screen so that nothing is missing where the pels now go.
TEST(Staging, CopiesIntoATargetOfTheScreensSize) {
    win::Screen screen(8, 6);
    const Port port(screen);
    Paint(screen, {0, 0, 8, 6}, 0x0000FF);
    const std::ptrdiff_t stride = 10; // pels: a surface's rows may be padded
    std::vector<std::uint32_t> surface(static_cast<std::size_t>(stride) * 6, 0);
    const auto at = [&](int x, int y) { return surface[static_cast<std::size_t>(y * stride + x)]; };
    Staging staging;
    staging.Target(surface.data(), 8, 6, stride);
    Staging::Update u = port.TakeChanges(staging);
    EXPECT_TRUE(staging.Direct());
    EXPECT_EQ(u.rects, (std::vector<Rect>{{0, 0, 8, 6}}));
    EXPECT_EQ(at(7, 5), 0x0000FFu);
    EXPECT_EQ(staging.Row(5), surface.data() + 5 * stride);

    Paint(screen, {1, 0, 3, 2}, 0x123456); // the bottom rows
    u = port.TakeChanges(staging);
    EXPECT_EQ(u.rects, (std::vector<Rect>{{1, 4, 3, 6}}));
    EXPECT_EQ(at(1, 5), 0x123456u);
    EXPECT_EQ(at(0, 5), 0x0000FFu);
    EXPECT_EQ(at(8, 5), 0u); // the padding is left alone

    // The surface lost its pels: filled whole, though nothing changed.
    std::fill(surface.begin(), surface.end(), 0);
    staging.Refill();
    EXPECT_TRUE(staging.Stale());
    u = port.TakeChanges(staging);
    EXPECT_EQ(u.rects, (std::vector<Rect>{{0, 0, 8, 6}}));
    EXPECT_EQ(at(2, 5), 0x123456u);
    EXPECT_EQ(at(4, 0), 0x0000FFu);

    // A surface of another size: Staging's own copy, whole.
    std::vector<std::uint32_t> other(16 * 12, 0);
    staging.Target(other.data(), 16, 12, 16);
    EXPECT_TRUE(staging.Stale());
    u = port.TakeChanges(staging);
    EXPECT_FALSE(staging.Direct());
    EXPECT_EQ(u.rects, (std::vector<Rect>{{0, 0, 8, 6}}));
    EXPECT_EQ(staging.Row(5)[1], 0x123456u);
    EXPECT_EQ(other[0], 0u);
    EXPECT_FALSE(staging.Stale());
}

class SdlDummy : public ::testing::Test {
  protected:
    // SDL reads this variable when its video part starts, so it must be set before StartSdl; the
    // fixture's constructor runs ahead of the test body. The 1 replaces a value already in the
    // environment.
    SdlDummy() { setenv("SDL_VIDEODRIVER", "dummy", 1); }

    // The next frame that shows `colour` at host pel (x, y), or the last one
    // read when none does within the wait.
    static HostFrame FrameShowing(Sdl& sdl, int x, int y, std::uint32_t colour) {
        HostFrame f;
        const auto deadline = std::chrono::steady_clock::now() + kWait;
        while (std::chrono::steady_clock::now() < deadline) {
            // The size is checked before At because a frame from before a resize may be too small
            // for (x, y). A single ReadBack may use up kWait by itself, so the whole call can last
            // longer than kWait.
            if (sdl.ReadBack(f, kWait) && x < f.width && y < f.height && f.At(x, y) == colour) {
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return f;
    }
};

TEST_F(SdlDummy, PresentsTheScreenAndItsChanges) {
    Desk desk(160, 120, {20, 10, 120, 90});
    std::string error;
    // Declared after desk, so it is destroyed first, while the screen it was given still exists.
    auto sdl = StartSdl(desk.Screen(), {}, error);
    ASSERT_NE(sdl, nullptr) << error;
    ASSERT_TRUE(win::WaitIdle(kWait));

    // Screen (20, 10) is host row 120 - 1 - 10.
    HostFrame f = FrameShowing(*sdl, 20, 109, Desk::kWindowColour);
    ASSERT_EQ(f.width, 160);
    ASSERT_EQ(f.height, 120);
    EXPECT_EQ(f.At(20, 109), Desk::kWindowColour);
    // The window's opposite corner: its edges 120 and 90 are exclusive, so the last pel is screen
    // (119, 89), host row 119 - 89 = 30. The two checks after it look one pel outside the first
    // corner.
    EXPECT_EQ(f.At(119, 30), Desk::kWindowColour);
    EXPECT_NE(f.At(19, 109), Desk::kWindowColour);
    EXPECT_NE(f.At(20, 110), Desk::kWindowColour);

    // A change drawn afterwards is presented without being asked for.
    const std::uint64_t before = sdl->PresentCount();
    Paint(desk.Screen(), {0, 0, 4, 2}, 0x00FF00);
    const auto deadline = std::chrono::steady_clock::now() + kWait;
    while (sdl->PresentCount() == before && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_GT(sdl->PresentCount(), before);
    // A higher count does not say which change was presented, so the colour itself is awaited.
    // Screen y 0 and 1 are host rows 119 and 118; columns 0 to 3 are painted.
    f = FrameShowing(*sdl, 0, 119, 0x00FF00);
    EXPECT_EQ(f.At(3, 118), 0x00FF00u);
    EXPECT_NE(f.At(4, 118), 0x00FF00u);
    EXPECT_NE(f.At(3, 117), 0x00FF00u);

    sdl->Stop();
    // Read after Stop, so that a present still under way cannot raise the count later and fail the
    // last check.
    const std::uint64_t stopped = sdl->PresentCount();
    Paint(desk.Screen(), {0, 0, 4, 2}, 0x0000FF); // no listener left to call
    HostFrame none;
    EXPECT_FALSE(sdl->ReadBack(none, std::chrono::milliseconds(100)));
    EXPECT_EQ(sdl->PresentCount(), stopped);
}

TEST_F(SdlDummy, ScaleMakesEachPelASquare) {
    Desk desk(80, 60, {10, 10, 30, 30});
    std::string error;
    auto sdl = StartSdl(desk.Screen(), {2, false}, error);
    ASSERT_NE(sdl, nullptr) << error;
    ASSERT_TRUE(win::WaitIdle(kWait));
    // Screen (10, 10) covers host (20..21, 98..99).
    const HostFrame f = FrameShowing(*sdl, 20, 99, Desk::kWindowColour);
    ASSERT_EQ(f.width, 160);
    ASSERT_EQ(f.height, 120);
    EXPECT_EQ(f.At(21, 98), Desk::kWindowColour);
    EXPECT_NE(f.At(19, 99), Desk::kWindowColour);
    EXPECT_NE(f.At(20, 100), Desk::kWindowColour);
    // Its square starts at host x 2 * 29 = 58 and y 2 * (59 - 29) = 60, so (59, 60) is the
    // window's top right pel and x = 60 is already outside.
    EXPECT_EQ(f.At(59, 60), Desk::kWindowColour); // screen (29, 29)
    EXPECT_NE(f.At(60, 60), Desk::kWindowColour);
}

TEST_F(SdlDummy, HostSizeFromAScriptResizesTheWindow) {
    Desk desk(80, 60, {0, 0, 20, 20});
    std::string error;
    auto sdl = StartSdl(desk.Screen(), {}, error);
    ASSERT_NE(sdl, nullptr) << error;
    sdl->Ops().HostSize(100, 70);
    ASSERT_TRUE(win::WaitIdle(kWait));
    // The window follows the screen to its new size.
    HostFrame f;
    const auto deadline = std::chrono::steady_clock::now() + kWait;
    // Frames of the old size may still arrive first, so reading goes on until both sides match.
    // The size is looked at only after a successful ReadBack.
    while (std::chrono::steady_clock::now() < deadline &&
           (!sdl->ReadBack(f, kWait) || f.width != 100 || f.height != 70)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(f.width, 100);
    EXPECT_EQ(f.height, 70);
    std::lock_guard lock(desk.Screen().Lock());
    EXPECT_EQ(desk.Screen().Width(), 100);
    EXPECT_EQ(desk.Screen().Height(), 70);
}

TEST_F(SdlDummy, AScreenTooLargeForTheDisplayIsMadeSmallerToFit) {
    // The dummy display is 1024 x 768.
    struct Case {
        Point screen;
        int scale;
        Point expected;
    };
    // The limit in screen pels is the display divided by the scale: at scale 2, 1024 / 2 = 512 and
    // 768 / 2 = 384. Each side is cut by itself, without keeping the proportions: 1500 x 600
    // becomes 1024 x 600.
    const Case cases[] = {
        {{1500, 1000}, 1, {1024, 768}},
        {{600, 500}, 2, {512, 384}},
        {{1500, 600}, 1, {1024, 600}},
        {{800, 600}, 1, {800, 600}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.screen.x) + "x" + std::to_string(c.screen.y));
        Desk desk(c.screen.x, c.screen.y, {0, 0, 20, 20});
        std::string error;
        testing::internal::CaptureStderr();
        auto sdl = StartSdl(desk.Screen(), {c.scale, false}, error);
        // Capture ends before the assertion, so a failed start does not leave stderr captured.
        const std::string note = testing::internal::GetCapturedStderr();
        ASSERT_NE(sdl, nullptr) << error;
        {
            std::lock_guard lock(desk.Screen().Lock());
            EXPECT_EQ(desk.Screen().Width(), c.expected.x);
            EXPECT_EQ(desk.Screen().Height(), c.expected.y);
        }
        // The system value must give the reduced width, not the one asked for.
        EXPECT_EQ(WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN), c.expected.x);
        HostFrame f;
        EXPECT_TRUE(sdl->ReadBack(f, kWait));
        EXPECT_EQ(f.width, c.expected.x * c.scale);
        EXPECT_EQ(f.height, c.expected.y * c.scale);
        if (c.expected == c.screen) {
            EXPECT_EQ(note, "");
        } else {
            EXPECT_EQ(std::count(note.begin(), note.end(), '\n'), 1) << note;
            EXPECT_NE(note.find(std::to_string(c.expected.x) + "x" + std::to_string(c.expected.y)),
                      std::string::npos)
                << note;
        }
        sdl->Stop();
    }
}

TEST_F(SdlDummy, StartsAndStopsAgain) {
    win::Screen screen(32, 24);
    // The same screen serves all three rounds, so a round also shows that the previous one left it
    // usable.
    for (int i = 0; i < 3; ++i) {
        std::string error;
        auto sdl = StartSdl(screen, {}, error);
        ASSERT_NE(sdl, nullptr) << error;
        HostFrame f;
        EXPECT_TRUE(sdl->ReadBack(f, kWait));
        sdl->Stop();
        sdl->Stop(); // twice is harmless
    }
}

// The wheel's notches go where the pointer is, turned round when the
// system says the wheel is flipped.
TEST_F(SdlDummy, TheWheelIsPassedOn) {
    Desk desk(160, 120, {20, 10, 120, 90});
    std::string error;
    auto sdl = StartSdl(desk.Screen(), {}, error);
    ASSERT_NE(sdl, nullptr) << error;
    ASSERT_TRUE(win::WaitIdle(kWait));
    desk.Take();
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = 50;
    e.motion.y = 70; // screen y 49: on the test window
    // Pushed before the wheel events, which carry no position here: the pointer's place decides
    // which window gets them.
    ASSERT_EQ(SDL_PushEvent(&e), 1);
    for (const auto& [y, direction] :
         {std::pair{2, SDL_MOUSEWHEEL_NORMAL}, std::pair{-1, SDL_MOUSEWHEEL_NORMAL},
          std::pair{1, SDL_MOUSEWHEEL_FLIPPED}}) {
        SDL_Event w{};
        w.type = SDL_MOUSEWHEEL;
        w.wheel.y = y;
        w.wheel.direction = direction;
        ASSERT_EQ(SDL_PushEvent(&w), 1);
    }
    std::vector<int> notches;
    const auto deadline = std::chrono::steady_clock::now() + kWait;
    // The driver handles the events on its own time, so the three messages may be spread over
    // several calls of Take and are gathered in order.
    while (notches.size() < 3 && std::chrono::steady_clock::now() < deadline) {
        for (const test::Recorded& r : desk.Take({WM_MOUSEWHEEL})) {
            EXPECT_EQ(r.hwnd, desk.Window());
            // The count is the signed low word of mp2: -1 arrives as 0xFFFF, and without the cast
            // to SHORT it would read as 65535.
            notches.push_back(static_cast<SHORT>(r.mp2 & 0xFFFF));
        }
    }
    EXPECT_EQ(notches, (std::vector<int>{2, -1, -1}));
}

// The window system's clipboard is SDL's while the driver runs (the dummy
// driver keeps it in SDL itself), reached from another thread; Latin-1 goes
// through SDL's UTF-8 and back.
TEST_F(SdlDummy, TheClipboardIsSdls) {
    win::Screen screen(32, 24);
    std::string error;
    auto sdl = StartSdl(screen, {}, error);
    ASSERT_NE(sdl, nullptr) << error;
    // The space ends the hex escape; without it the 1 would be read as another hex digit.
    EXPECT_TRUE(win::SetClipboardText("caf\xe9 1"));
    EXPECT_EQ(win::ClipboardText(), "caf\xe9 1");
    sdl->Stop();
    EXPECT_FALSE(win::SetClipboardText("gone"));
    EXPECT_EQ(win::ClipboardText(), std::nullopt);
}

TEST(SdlClipboardText, Latin1AndUtf8) {
    // 0xE9 splits into its top two bits, 0xC0 | 3 = 0xC3, and its low six, 0x80 | 0x29 = 0xA9.
    EXPECT_EQ(Latin1ToUtf8("a\xe9\xff"), "a\xc3\xa9\xc3\xbf");
    // Whatever does not fit becomes one question mark per character, not per byte: the three bytes
    // of the euro sign give a single one.
    const struct {
        const char* utf8;
        const char* latin1;
    } cases[] = {
        {"plain", "plain"},          {"caf\xc3\xa9", "caf\xe9"},
        {"\xe2\x82\xac 5", "? 5"},   // the euro sign is not Latin-1
        {"\xf0\x9f\x98\x80!", "?!"}, // nor anything beyond the first plane
        {"cut \xc3", "cut ?"},       // a sequence cut short
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Utf8ToLatin1(c.utf8), c.latin1) << c.utf8;
    }
}

} // namespace
} // namespace pm::host
