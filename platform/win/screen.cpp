#include "platform/win/screen.h"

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
    pending_.push_back(c);
    if (pending_.size() >= kMaxPending) {
        Fold();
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

void Screen::Resize(int width, int height) {
    buffer_ = PixelBuffer(width, height);
    dirty_ = gpi::Region();
    pending_.clear();
    MarkDirty(Rect{0, 0, width, height});
}

void Screen::SetDirtyListener(std::function<void()> listener) {
    listener_ = std::move(listener);
}

} // namespace pm::win
