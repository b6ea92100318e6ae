#include "platform/win/screen.h"

#include <algorithm>
#include <new>

namespace pm::win {

Screen::Screen(int width, int height) : buffer_(width, height) {
    dirty_ = gpi::Region(Rect{0, 0, width, height});
}

void Screen::MarkDirty(const Rect& r) {
    const Rect c = r.Intersect(buffer_.View().Bounds());
    if (c.Empty()) {
        return;
    }
    const bool wasClean = pending_.empty() && dirty_.Empty();
    // A figure's outline lies inside its fill's rectangle.
    if (!pending_.empty() && pending_.back().Intersect(c) == c) {
        return;
    }
    if (pending_.size() >= kMaxPending) {
        // So many changes between two looks of the host are shown as their
        // bounds anyway (staging.h): gather them into one rectangle, which
        // keeps marking free of region arithmetic however fast frames come.
        Rect b = c;
        for (const Rect& p : pending_) {
            b = {std::min(b.x0, p.x0), std::min(b.y0, p.y0), std::max(b.x1, p.x1),
                 std::max(b.y1, p.y1)};
        }
        pending_.clear();
        pending_.push_back(b);
    } else {
        pending_.push_back(c);
    }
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
    gpi::Region taken = std::move(dirty_);
    dirty_ = gpi::Region();
    return taken;
}

bool Screen::Resize(int width, int height) {
    try {
        PixelBuffer fresh(width, height);
        buffer_ = std::move(fresh);
    } catch (const std::bad_alloc&) {
        return false; // the old buffer stays, whole
    }
    dirty_ = gpi::Region();
    pending_.clear();
    MarkDirty(Rect{0, 0, width, height});
    return true;
}

void Screen::SetDirtyListener(std::function<void()> listener) {
    listener_ = std::move(listener);
}

} // namespace pm::win
