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
    const bool wasClean = dirty_.Empty();
    dirty_.Union(c);
    if (wasClean && listener_) {
        listener_();
    }
}

gpi::Region Screen::TakeDirty() {
    gpi::Region taken = std::move(dirty_);
    dirty_ = gpi::Region();
    return taken;
}

void Screen::Resize(int width, int height) {
    buffer_ = PixelBuffer(width, height);
    dirty_ = gpi::Region();
    MarkDirty(Rect{0, 0, width, height});
}

void Screen::SetDirtyListener(std::function<void()> listener) {
    listener_ = std::move(listener);
}

} // namespace pm::win
