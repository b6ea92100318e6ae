// Move and Size from the system menu, by the keyboard alone: the arrows step
// eight pels (one with Ctrl), Enter ends, Escape puts the frame back, and the
// track sizes hold.
#include "frame_fixture.h"

namespace wintest {
namespace {

using KeyTracking = FrameFixture;

TEST_F(KeyTracking, TheArrowsMoveAndSizeTheFrame) {
    struct Case {
        const char* name;
        std::vector<const char*> keys; // after Alt+Space
        LONG x, y, cx, cy;             // what becomes of (40, 40, 240, 160)
    };
    const Case cases[] = {
        {"move", {"m", "right", "right", "ctrl+up", "down", "enter"}, 56, 33, 240, 160},
        {"move by kpenter", {"m", "ctrl+left", "kpenter"}, 39, 40, 240, 160},
        {"move cancelled", {"m", "right", "up", "esc"}, 40, 40, 240, 160},
        // The first arrow picks the edge it points to.
        {"size right", {"s", "right", "right", "enter"}, 40, 40, 256, 160},
        {"size left", {"s", "left", "ctrl+left", "enter"}, 31, 40, 249, 160},
        {"size top", {"s", "up", "ctrl+down", "enter"}, 40, 40, 240, 167},
        // An arrow across the edge picked adds that side's: a corner.
        {"size corner", {"s", "down", "right", "enter"}, 40, 32, 248, 168},
        // Held at the smallest width, and back from it at the first step.
        {"size to the minimum",
         {"s",     "left",  "right", "right", "right", "right", "right", "right", "right", "right",
          "right", "right", "right", "right", "right", "right", "right", "right", "left",  "enter"},
         152,
         40,
         128,
         160},
        {"size cancelled", {"s", "right", "down", "esc"}, 40, 40, 240, 160},
    };
    MakeFrame();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WinSetWindowPos(frame, 0, kX, kY, kCx, kCy, SWP_MOVE | SWP_SIZE);
        Pump();
        ClearLog();
        Keys({"alt+space"});
        for (const char* k : c.keys) {
            ASSERT_TRUE(ops->Key(k)) << k;
        }
        Pump();
        const SWP s = Pos(frame);
        EXPECT_EQ(s.x, c.x);
        EXPECT_EQ(s.y, c.y);
        EXPECT_EQ(s.cx, c.cx);
        EXPECT_EQ(s.cy, c.cy);
        // It ran inside WM_TRACKFRAME, where a program's frame procedure
        // sees the drag begin.
        const auto track = Log(frame, WM_TRACKFRAME);
        ASSERT_EQ(track.size(), 1u);
        EXPECT_TRUE(track[0].mp1 & TF_KEYBOARD);
        EXPECT_EQ(pm::win::CurrentLook().pointer, pm::win::PointerShape::Arrow);
    }
}

TEST_F(KeyTracking, APressEndsItWhereTheKeysPutTheFrame) {
    MakeFrame();
    Keys({"alt+space", "m", "left"});
    ops->Click(1, 300, 230); // far from the frame: the pointer does not drag it
    Pump();
    const SWP s = Pos(frame);
    EXPECT_EQ(s.x, kX - 8);
    EXPECT_EQ(s.y, kY);
    // Tracking is over: the next keys are the client's again.
    ClearLog();
    Keys({"right"});
    Pump();
    EXPECT_EQ(Pos(frame).x, kX - 8);
    EXPECT_FALSE(Log(client, WM_CHAR).empty());
}

} // namespace
} // namespace wintest
