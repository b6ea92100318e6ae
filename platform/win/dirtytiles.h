// The screen's changed pels in a coarse grid, for the stretch between two
// looks of the host in which marks come faster than a region can take them
// (Unlimited Frames draws some two hundred frames between two refreshes):
// one bit a tile of kTile x kTile pels, so that a mark costs a few word
// stores, however much has been marked before. What the host is given is the
// marked tiles, clipped to the screen: at most a tile's edge more than what
// changed around each changed patch.
#pragma once

#include <climits>
#include <cstdint>
#include <vector>

#include "platform/base/geometry.h"
#include "platform/gpi/region.h"

namespace pm::win {

class DirtyTiles {
  public:
    static constexpr int kShift = 3;
    static constexpr int kTile = 1 << kShift;

    // Cleared, for a screen of that size.
    void Resize(int width, int height);
    // r lies within the screen and is not empty.
    void Mark(const Rect& r);
    bool Empty() const { return rowLo_ > rowHi_; }
    // Adds the marked tiles to `into` and clears them.
    void TakeInto(gpi::Region& into);

  private:
    // The first tile at or after `from` in row `row` that is set (or, with
    // set false, clear); cols_ when there is none.
    int Next(const std::uint64_t* row, int from, bool set) const;

    int width_ = 0;
    int height_ = 0;
    int cols_ = 0;
    int rows_ = 0;
    int words_ = 0; // a row's words
    std::vector<std::uint64_t> bits_;
    int rowLo_ = INT_MAX; // the rows that may hold a set bit
    int rowHi_ = -1;
    std::vector<Rect> rects_; // TakeInto's, kept for its capacity
};

} // namespace pm::win
