// Drawing on a surface of the window layer's kind: its origin, its clip, the
// presentation space's clip, the lock around Begin and End, the touched
// rectangle, and bit-block transfers between surfaces that share a lock.
#include <future>
#include <thread>

#include "tests/platform/gpi/fixture.h"
#include "tests/platform/gpi/test_surface.h"

namespace {

using gpitest::Picture;
using gpitest::PictureOf;
using gpitest::SurfacePS;
using gpitest::TestSurface;
using pm::Point;
using pm::Rect;
using pm::gpi::Region;

// The buffer is shared so that several surfaces can draw on one set of pels. Each pel is set
// because a new buffer starts black, while the pictures below show white, the untouched colour, as
// a dot.
std::shared_ptr<pm::PixelBuffer> WhiteBuffer(int w, int h) {
    auto b = std::make_shared<pm::PixelBuffer>(w, h);
    pm::PixelView v = b->View();
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            v.At(x, y) = 0xFFFFFF;
        }
    }
    return b;
}

// A window of 8 x 6 pels at buffer position (2, 1) in a 12 x 8 screen, its
// top right corner (4 x 2) covered by another window.
std::shared_ptr<TestSurface> CoveredWindow(pm::AnyMutex* lock) {
    // Device (0, 0) is buffer (2, 1), so the window spans buffer x 2 to 9 and y 1 to 6. Upper
    // bounds of a Rect are exclusive, hence {2, 1, 10, 7} for the clip.
    auto s = std::make_shared<TestSurface>(WhiteBuffer(12, 8), Point{2, 1}, Point{8, 6}, lock);
    // Begin passes a null clip unless this is set, and the region would go unused.
    s->useClip = true;
    s->clip = Region(Rect{2, 1, 10, 7});
    // With y growing upward, the top right corner is buffer x 6 to 9, y 5 and 6, which is device x
    // 4 to 7, y 4 and 5.
    s->clip.Subtract(Rect{6, 5, 10, 7});
    return s;
}

TEST(Surface, ClippedToTheVisibleRegion) {
    pm::Mutex<pm::LockRank::WindowSystem> lock;
    SurfacePS w(CoveredWindow(&lock));
    // Reaches past the window on every side, so the clip alone decides where the fill stops.
    RECTL all{-100, -100, 100, 100};
    ASSERT_TRUE(WinFillRect(w.hps, &all, CLR_RED));
    EXPECT_PICTURE(PictureOf(w.surface->Buffer().View()), (Picture{
                                                              "............",
                                                              "..rrrr......",
                                                              "..rrrr......",
                                                              "..rrrrrrrr..",
                                                              "..rrrrrrrr..",
                                                              "..rrrrrrrr..",
                                                              "..rrrrrrrr..",
                                                              "............",
                                                          }));
    ASSERT_EQ(w.surface->touched.size(), 1u);
    // The touched rectangle is one box around the drawn pels, so it takes in the covered corner
    // although nothing was stored there.
    EXPECT_EQ(w.surface->touched[0], (Rect{2, 1, 10, 7}));

    // A line into the covered corner: the touched rectangle holds what was drawn.
    w.surface->touched.clear();
    GpiSetColor(w.hps, CLR_BLACK);
    // In the buffer this runs from (3, 2) to (9, 6). The pels (3, 2), (4, 3), (5, 3) and (6, 4)
    // are visible; from x 7 on the line is at y 5 or above, inside the covered corner. Exclusive
    // bounds make that {3, 2, 7, 5}.
    POINTL from{1, 1}, to{7, 5};
    GpiMove(w.hps, &from);
    GpiLine(w.hps, &to);
    ASSERT_EQ(w.surface->touched.size(), 1u);
    EXPECT_EQ(w.surface->touched[0], (Rect{3, 2, 7, 5}));
    EXPECT_PICTURE(PictureOf(w.surface->Buffer().View()), (Picture{
                                                              "............",
                                                              "..rrrr......",
                                                              "..rrrr......",
                                                              "..rrrr#rrr..",
                                                              "..rr##rrrr..",
                                                              "..r#rrrrrr..",
                                                              "..rrrrrrrr..",
                                                              "............",
                                                          }));
}

TEST(Surface, PresentationSpaceClip) {
    pm::Mutex<pm::LockRank::WindowSystem> lock;
    SurfacePS w(CoveredWindow(&lock));
    // In the buffer these are {3, 2, 5, 4} and {5, 4, 9, 7}. Both clips apply: the covered corner
    // takes x 6 to 8 from the second rectangle at y 5 and 6, leaving only x 5 there.
    Region extra{Rect{1, 1, 3, 3}, Rect{3, 3, 7, 6}}; // device coordinates
    ASSERT_TRUE(pm::gpi::SetClipRegion(w.hps, &extra));
    RECTL all{0, 0, 8, 6};
    WinFillRect(w.hps, &all, CLR_BLUE);
    EXPECT_PICTURE(PictureOf(w.surface->Buffer().View()), (Picture{
                                                              "............",
                                                              ".....b......",
                                                              ".....b......",
                                                              ".....bbbb...",
                                                              "...bb.......",
                                                              "...bb.......",
                                                              "............",
                                                              "............",
                                                          }));
    EXPECT_EQ(w.surface->touched.back(), (Rect{3, 2, 9, 7}));
    // Removed, and gone after a reset too.
    pm::gpi::SetClipRegion(w.hps, &extra);
    ASSERT_TRUE(pm::gpi::ResetPresentationSpace(w.hps));
    WinFillRect(w.hps, &all, CLR_GREEN);
    // Buffer (2, 1) is device (0, 0), which lies outside both rectangles of the extra clip. It can
    // only change colour once that clip is gone.
    EXPECT_EQ(w.surface->Buffer().At(2, 1), 0x00FF00u);
    pm::gpi::SetClipRegion(w.hps, &extra);
    ASSERT_TRUE(pm::gpi::SetClipRegion(w.hps, nullptr));
    WinFillRect(w.hps, &all, CLR_RED);
    EXPECT_EQ(w.surface->Buffer().At(2, 1), 0xFF0000u);
    EXPECT_FALSE(pm::gpi::SetClipRegion(0, nullptr));
}

TEST(Surface, NothingToDrawOn) {
    // A surface may have no lock at all; drawing then goes ahead without one.
    SurfacePS w(CoveredWindow(nullptr));
    // Makes Begin return false. The drawing calls must still report success, store nothing and not
    // call End.
    w.surface->available = false;
    RECTL all{0, 0, 8, 6};
    POINTL to{5, 5};
    EXPECT_TRUE(WinFillRect(w.hps, &all, CLR_RED));
    EXPECT_EQ(GpiLine(w.hps, &to), GPI_OK);
    EXPECT_TRUE(w.surface->touched.empty()); // no End without a Begin
    EXPECT_EQ(w.surface->Buffer().At(3, 2), 0xFFFFFFu);
    // The line still moves the current position to its end point, so later drawing starts where
    // the program expects.
    POINTL cur{};
    GpiQueryCurrentPosition(w.hps, &cur);
    EXPECT_EQ(cur.x, 5);
}

TEST(Surface, CapsAndDeviceSizedPage) {
    // SurfacePS asks for a 0 x 0 page, which takes the device's size. That is the window's 8 x 6
    // from DeviceSize, not the 12 x 8 of the buffer behind it.
    SurfacePS w(CoveredWindow(nullptr));
    LONG caps[2] = {};
    ASSERT_TRUE(DevQueryCaps(w.hdc, CAPS_WIDTH, 2, caps));
    EXPECT_EQ(caps[0], 8);
    EXPECT_EQ(caps[1], 6);
    RECTL vp{};
    GpiQueryPageViewport(w.hps, &vp);
    EXPECT_EQ(vp.xRight, 8);
    EXPECT_EQ(vp.yTop, 6);
    EXPECT_EQ(GpiSetBitmap(w.hps, 0), HBM_ERROR); // not a memory device
    EXPECT_EQ(pm::gpi::CreateSurfaceDC(nullptr), 0u);
}

TEST(Surface, LockHeldAroundBeginAndEnd) {
    pm::Mutex<pm::LockRank::WindowSystem> lock;
    SurfacePS w(CoveredWindow(&lock));
    bool heldElsewhere = false;
    // Begin runs this hook in the middle of the fill. The flag starts false, so the test also
    // fails if Begin is never reached.
    w.surface->onBegin = [&] {
        // Another thread cannot take the lock while we draw.
        heldElsewhere = !std::async(std::launch::async, [&] {
                             // The attempt needs a thread of its own, since this one is the
                             // holder; launch::async rules out a deferred run on the calling
                             // thread. A lock that was obtained is given back at once, and get()
                             // waits for the result before the fill goes on.
                             bool got = lock.try_lock();
                             if (got) {
                                 lock.unlock();
                             }
                             return got;
                         }).get();
    };
    RECTL r{0, 0, 2, 2};
    WinFillRect(w.hps, &r, CLR_RED);
    EXPECT_TRUE(heldElsewhere);
    EXPECT_TRUE(lock.try_lock()); // and released afterwards
    lock.unlock();
}

// Two windows on one screen share its lock: a copy between them takes the
// lock once (a second take would never return).
TEST(Surface, BitBltBetweenSurfacesSharingALock) {
    pm::Mutex<pm::LockRank::WindowSystem> screenLock;
    auto screen = WhiteBuffer(12, 6);
    // The two windows are the left and right halves of one 12 x 6 buffer.
    SurfacePS a(std::make_shared<TestSurface>(screen, Point{0, 0}, Point{6, 6}, &screenLock));
    SurfacePS b(std::make_shared<TestSurface>(screen, Point{6, 0}, Point{6, 6}, &screenLock));
    RECTL r{1, 1, 3, 4};
    WinFillRect(a.hps, &r, CLR_RED);
    // Target lower left, target upper right (exclusive), source lower left: a 4 x 5 block,
    // unscaled. The red pels at device x 1 and 2 of the left window land at buffer x 7 and 8.
    std::vector<POINTL> pts{{0, 0}, {4, 5}, {0, 0}};
    ASSERT_EQ(GpiBitBlt(b.hps, a.hps, 3, pts.data(), ROP_SRCCOPY, BBO_IGNORE), GPI_OK);
    EXPECT_PICTURE(PictureOf(screen->View()), (Picture{
                                                  "............",
                                                  "............",
                                                  ".rr....rr...",
                                                  ".rr....rr...",
                                                  ".rr....rr...",
                                                  "............",
                                              }));
    EXPECT_EQ(b.surface->touched.back(), (Rect{6, 0, 10, 5}));
    // The source gets an End of its own, with an empty rectangle in place of the one its fill
    // left.
    EXPECT_EQ(a.surface->touched.back(), (Rect{})); // the source is only read
}

// A covered part of the source window is not copied.
TEST(Surface, BitBltReadsOnlyTheVisibleSource) {
    pm::Mutex<pm::LockRank::WindowSystem> lock;
    SurfacePS w(CoveredWindow(&lock));
    RECTL all{0, 0, 8, 6};
    WinFillRect(w.hps, &all, CLR_RED);
    gpitest::MemoryCanvas mem(8, 6);
    std::vector<POINTL> pts{{0, 0}, {8, 6}, {0, 0}};
    // Each side uses its own device coordinates: bitmap (0, 0) receives the window's (0, 0), which
    // is buffer (2, 1).
    ASSERT_EQ(GpiBitBlt(mem.hps, w.hps, 3, pts.data(), ROP_SRCCOPY, BBO_IGNORE), GPI_OK);
    EXPECT_PICTURE(mem.Pic(), (Picture{"rrrr....", "rrrr....", "rrrrrrrr", "rrrrrrrr", "rrrrrrrr",
                                       "rrrrrrrr"}));
}

// Surfaces with locks of their own: copies both ways from two threads
// neither deadlock nor race.
TEST(Surface, BitBltBothWaysFromTwoThreads) {
    // Declared before the surfaces that point to them, so the locks are destroyed last.
    pm::Mutex<pm::LockRank::WindowSystem> lockA, lockB;
    SurfacePS a(
        std::make_shared<TestSurface>(WhiteBuffer(16, 16), Point{0, 0}, Point{16, 16}, &lockA));
    SurfacePS b(
        std::make_shared<TestSurface>(WhiteBuffer(16, 16), Point{0, 0}, Point{16, 16}, &lockB));
    auto copy = [](HPS to, HPS from) {
        std::vector<POINTL> pts{{0, 0}, {16, 16}, {0, 0}};
        RECTL r{0, 0, 4, 4};
        for (int i = 0; i < 300; ++i) {
            // Each thread fills its source, which is the other thread's target, so both buffers
            // are written from both sides. The fill needs one lock, the copy two.
            WinFillRect(from, &r, i % 2 ? CLR_RED : CLR_BLUE);
            EXPECT_EQ(GpiBitBlt(to, from, 3, pts.data(), ROP_SRCCOPY, BBO_IGNORE), GPI_OK);
        }
    };
    // The threads name the same two surfaces in opposite roles, so taking the target's lock first
    // in each could leave both waiting forever. The final pels depend on timing, so only the
    // return codes are checked.
    std::thread t1(copy, b.hps, a.hps);
    std::thread t2(copy, a.hps, b.hps);
    // Both must finish before the presentation spaces and locks go out of scope.
    t1.join();
    t2.join();
}

} // namespace
