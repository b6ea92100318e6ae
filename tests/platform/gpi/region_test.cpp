/*
 * Exercises the set operations of a region of half-open rectangles: x0 and y0 belong to a
 * rectangle, x1 and y1 do not. Results are checked by area, bounds, rectangle count and
 * membership, so both the covered pels and the way they are split into bands matter. Equality
 * depends on the covered pels alone, which lets differently built regions be compared directly.
 */
#include "platform/gpi/region.h"

#include <gtest/gtest.h>

namespace {

using pm::Point;
using pm::Rect;
using pm::gpi::Region;

// Adds up the rectangles as they are stored, so a pel held by two of them would count twice. An
// expected area therefore also shows that the rectangles do not overlap.
long long Area(const Region& r) {
    long long a = 0;
    for (const Rect rect : r.Rects()) {
        a += static_cast<long long>(rect.Width()) * rect.Height();
    }
    return a;
}

TEST(Region, EmptyAndFromRect) {
    Region empty;
    EXPECT_TRUE(empty.Empty());
    EXPECT_EQ(empty.RectCount(), 0);
    EXPECT_TRUE(empty.Bounds().Empty());
    EXPECT_TRUE(Region(Rect{5, 5, 5, 9}).Empty()); // no width
    EXPECT_TRUE(Region(Rect{5, 5, 2, 9}).Empty()); // inverted

    Region r(Rect{1, 2, 4, 6});
    EXPECT_EQ(r.Bounds(), (Rect{1, 2, 4, 6}));
    EXPECT_TRUE(r.Contains(Point{1, 2}));
    EXPECT_TRUE(r.Contains(Point{3, 5}));
    EXPECT_FALSE(r.Contains(Point{4, 5})); // right edge exclusive
    EXPECT_FALSE(r.Contains(Point{3, 6})); // top edge exclusive
}

TEST(Region, SetOperations) {
    // Two overlapping squares: an L-free union of 3 bands.
    Region u = Region(Rect{0, 0, 4, 4}) | Region(Rect{2, 2, 6, 6});
    EXPECT_EQ(Area(u), 16 + 16 - 4);
    EXPECT_EQ(u.Bounds(), (Rect{0, 0, 6, 6}));
    // Rows 0-1 span x 0 to 4, rows 2-3 span 0 to 6, rows 4-5 span 2 to 6: 8 + 12 + 8 = 28 pels.
    EXPECT_EQ(u.RectCount(), 3);
    EXPECT_FALSE(u.Contains(Point{5, 0}));
    EXPECT_TRUE(u.Contains(Point{5, 5}));

    Region i = Region(Rect{0, 0, 4, 4}) & Region(Rect{2, 2, 6, 6});
    EXPECT_EQ(i, Region(Rect{2, 2, 4, 4}));

    // A hole leaves four rectangles around it.
    Region frame(Rect{0, 0, 10, 10});
    frame.Subtract(Rect{3, 3, 7, 7});
    EXPECT_EQ(Area(frame), 100 - 16);
    // Full-width bands below and above the hole, and one piece on each side of it in rows 3 to 6.
    EXPECT_EQ(frame.RectCount(), 4);
    EXPECT_FALSE(frame.Contains(Point{5, 5}));
    EXPECT_TRUE(frame.Contains(Rect{0, 0, 10, 3}));
    // Every pel must be inside: the extra row 3 lacks columns 3 to 6.
    EXPECT_FALSE(frame.Contains(Rect{0, 0, 10, 4}));
    EXPECT_TRUE(frame.Overlaps(Rect{2, 2, 4, 4}));
    // Overlapping needs one shared pel, and this rectangle lies entirely in the hole, unlike the
    // one before, which reaches out of it.
    EXPECT_FALSE(frame.Overlaps(Rect{4, 4, 6, 6}));

    frame.Intersect(Rect{0, 0, 5, 5});
    // Of the hole, only the 2 x 2 pels from (3, 3) to (4, 4) fall in this corner.
    EXPECT_EQ(Area(frame), 25 - 4);
    frame.Intersect(Rect{20, 20, 20, 30}); // an empty rectangle empties it
    EXPECT_TRUE(frame.Empty());
}

TEST(Region, EqualityIgnoresHowItWasBuilt) {
    Region a{Rect{0, 0, 2, 4}, Rect{2, 0, 4, 4}};
    Region b(Rect{0, 0, 4, 4});
    EXPECT_EQ(a, b);
    Region c(Rect{0, 0, 4, 2});
    // Two stacked bands with the same x span have to compare equal to one tall rectangle.
    c.Union(Rect{0, 2, 4, 4});
    EXPECT_EQ(c, b);
    c.Union(Rect{9, 9, 9, 9}); // empty: no change
    EXPECT_EQ(c, b);
    EXPECT_FALSE(c == Region(Rect{0, 0, 4, 5}));
}

TEST(Region, OffsetAndRectsInBandOrder) {
    Region r{Rect{10, 10, 12, 12}, Rect{0, 0, 2, 2}, Rect{5, 0, 6, 2}};
    r.Offset(1, -1);
    // The rectangles were given out of order; they come back from the lowest band up, and from
    // left to right within a band.
    std::vector<Rect> rects(r.Rects().begin(), r.Rects().end());
    ASSERT_EQ(rects.size(), 3u);
    EXPECT_EQ(rects[0], (Rect{1, -1, 3, 1}));
    EXPECT_EQ(rects[1], (Rect{6, -1, 7, 1}));
    EXPECT_EQ(rects[2], (Rect{11, 9, 13, 11}));
    EXPECT_EQ(r.Boxes().size(), 3u);
}

TEST(Region, CopyAndMove) {
    Region a{Rect{0, 0, 4, 4}, Rect{6, 0, 8, 4}};
    Region b = a;
    b.Subtract(Rect{0, 0, 1, 1});
    EXPECT_EQ(Area(a), 24); // the copy is independent
    // Area 16 + 8 = 24 before the cut, one pel less after it.
    EXPECT_EQ(Area(b), 23);

    Region c = std::move(b);
    EXPECT_EQ(Area(c), 23);
    EXPECT_TRUE(b.Empty()); // NOLINT: a moved-from region is empty and usable
    b.Union(Rect{0, 0, 1, 1});
    EXPECT_EQ(Area(b), 1);

    c = a;
    EXPECT_EQ(c, a);
    c = std::move(a);
    EXPECT_EQ(Area(c), 24);
    c.Reset(Rect{2, 2, 3, 3});
    EXPECT_EQ(c, Region(Rect{2, 2, 3, 3}));
    c.Clear();
    EXPECT_TRUE(c.Empty());
}

} // namespace
