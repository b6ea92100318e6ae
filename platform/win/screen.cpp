#include "platform/win/screen.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace pm::win {

Screen::Screen(int width, int height) : buffer_(width, height) {
    dirty_ = gpi::Region(Rect{0, 0, width, height});
    tiles_.Resize(width, height);
}

void Screen::MarkDirty(const Rect& r) {
    const Rect c = r.Intersect(buffer_.View().Bounds());
    if (c.Empty()) {
        return;
    }
    if (!tiles_.Empty()) {
        tiles_.Mark(c);
        return;
    }
    const bool wasClean = pending_.empty() && dirty_.Empty();
    // A figure's outline lies inside its fill's rectangle.
    if (!pending_.empty() && pending_.back().Intersect(c) == c) {
        return;
    }
    if (pending_.size() >= kMaxPending) {
        // More marks than the host looks for (frames drawn faster than it
        // presents them): the ones so far go into the region as they are,
        // and the rest, to the host's next look, into the tiles, since a
        // region union a batch of marks would cost more than the drawing.
        Fold();
        tiles_.Mark(c);
        return;
    }
    pending_.push_back(c);
    if (wasClean && listener_) {
        listener_();
    }
}

void Screen::Fold() {
    if (pending_.empty()) {
        return;
    }
    dirty_.Union(gpi::Region(std::span<const Rect>(pending_)));
    pending_.clear();
}

gpi::Region Screen::TakeDirty() {
    Fold();
    tiles_.TakeInto(dirty_);
    gpi::Region taken = std::move(dirty_);
    dirty_ = gpi::Region();
    return taken;
}

bool Screen::Resize(int width, int height) {
    try {
        PixelBuffer fresh(width, height);
        // The picture stays where it still fits, at the top-left corner, as
        // the windows keep their distance from the top edge (reach.cpp).
        const PixelView from = buffer_.View();
        const PixelView to = fresh.View();
        const int rows = std::min(from.height, to.height);
        const auto cols = static_cast<std::size_t>(std::min(from.width, to.width));
        for (int k = 1; k <= rows; ++k) {
            std::memcpy(to.Row(to.height - k), from.Row(from.height - k),
                        cols * sizeof(std::uint32_t));
        }
        buffer_ = std::move(fresh);
    } catch (const std::bad_alloc&) {
        return false; // the old buffer stays, whole
    }
    dirty_ = gpi::Region();
    pending_.clear();
    tiles_.Resize(width, height);
    MarkDirty(Rect{0, 0, width, height});
    return true;
}

void Screen::SetDirtyListener(std::function<void()> listener) {
    listener_ = std::move(listener);
}

} // namespace pm::win
