// The screen's changed region: exact while the host keeps up, in tiles of
// the grid when the marks outrun it, and never short of a marked pel.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "platform/gpi/region.h"
#include "platform/win/dirtytiles.h"
#include "platform/win/screen.h"

namespace pm::win {
namespace {

constexpr int kT = DirtyTiles::kTile;

Rect Grown(const Rect& r, int w, int h) {
    return {r.x0 / kT * kT, r.y0 / kT * kT, std::min(w, (r.x1 + kT - 1) / kT * kT),
            std::min(h, (r.y1 + kT - 1) / kT * kT)};
}

// Many more marks than the screen keeps as rectangles, on a screen that is
// not a whole number of tiles (so the last column and row are clipped), the
// screen's far edges and the 64-tile word boundary among them.
TEST(ScreenDirty, MarksPastTheLimitAreTakenAsTheirTiles) {
    for (const auto& [w, h] : {std::pair{203, 117}, std::pair{1029, 70}}) {
        Screen screen(w, h);
        screen.TakeDirty(); // the first look takes the whole new screen
        std::mt19937 rng(7);
        std::vector<Rect> marks{{w - 3, h - 1, w, h}, {0, 0, 1, 1}, {500 % w, 3, 530 % w + 1, 9}};
        while (marks.size() < 3000) {
            const int x = static_cast<int>(rng() % w), y = static_cast<int>(rng() % h);
            marks.push_back({x, y, std::min(w, x + 1 + static_cast<int>(rng() % 40)),
                             std::min(h, y + 1 + static_cast<int>(rng() % 20))});
        }
        gpi::Region exact, grown;
        for (const Rect& r : marks) {
            screen.MarkDirty(r);
            exact.Union(r);
            grown.Union(Grown(r, w, h));
        }
        const gpi::Region taken = screen.TakeDirty();
        EXPECT_TRUE((exact - taken).Empty()) << w << "x" << h << ": a marked pel is missing";
        EXPECT_TRUE((taken - grown).Empty()) << w << "x" << h << ": more than the marks' tiles";
        EXPECT_TRUE(screen.TakeDirty().Empty());
        // Then exact again.
        screen.MarkDirty({5, 6, 7, 9});
        EXPECT_EQ(screen.TakeDirty(), gpi::Region(Rect{5, 6, 7, 9}));
    }
}

TEST(ScreenDirty, FewMarksStayExact) {
    Screen screen(64, 64);
    screen.TakeDirty();
    gpi::Region exact;
    for (int i = 0; i < 100; ++i) {
        const Rect r{i % 50, i % 37, i % 50 + 3, i % 37 + 2};
        screen.MarkDirty(r);
        exact.Union(r);
    }
    EXPECT_EQ(screen.TakeDirty(), exact);
}

} // namespace
} // namespace pm::win
