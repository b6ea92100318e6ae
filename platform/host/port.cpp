// The port's side in the window system: the one file of the host that calls
// into win/.
#include "platform/host/port.h"

#include <cstring>
#include <mutex>
#include <vector>

#include "platform/host/staging.h"
#include "platform/kernel/dos.h"
#include "platform/win/hostraise.h"
#include "platform/win/inspect.h"
#include "platform/win/screen.h"
#include "platform/win/unusedpress.h"

namespace pm::host {

void Port::WatchScreen(std::function<void()> changed) const {
    // The listener is called with this lock held, so once the lock is ours no call of the old
    // listener is still running.
    std::lock_guard lock(screen_->Lock());
    screen_->SetDirtyListener(std::move(changed));
}

Point Port::ScreenSize() const {
    std::lock_guard lock(screen_->Lock());
    return {screen_->Width(), screen_->Height()};
}

Staging::Update Port::TakeChanges(Staging& into) const {
    Staging::Update u;
    // The other overload runs the callback before it returns, so u is filled by then and capturing
    // it by reference is fine.
    TakeChanges(
        [&](const PixelView& src, const std::vector<Rect>& dirty) { u = into.Take(src, dirty); });
    return u;
}

void Port::TakeChanges(
    const std::function<void(const PixelView&, const std::vector<Rect>&)>& copy) const {
    // One lock covers both taking the dirty region and copying the pels. TakeDirty leaves the
    // screen clean, so a change drawn between the two steps could otherwise be copied half done.
    // The callback runs even when nothing changed, with an empty list.
    std::lock_guard lock(screen_->Lock());
    const gpi::Region dirty = screen_->TakeDirty();
    std::vector<Rect> rects;
    rects.reserve(static_cast<std::size_t>(dirty.RectCount()));
    for (const Rect r : dirty.Rects()) {
        rects.push_back(r);
    }
    copy(screen_->Pixels(), rects);
}

PixelBuffer Port::CopyScreen() const {
    std::lock_guard lock(screen_->Lock());
    const PixelView src = screen_->Pixels();
    PixelBuffer copy(src.width, src.height);
    const PixelView dst = copy.View();
    const std::size_t bytes = static_cast<std::size_t>(src.width) * sizeof(std::uint32_t);
    // Copied row by row through each view's own Row, so the two need not lay out their rows alike.
    // Only the visible pels are copied: at 4 bytes each, a row 640 wide is 2560 bytes.
    for (int y = 0; y < src.height; ++y) {
        std::memcpy(dst.Row(y), src.Row(y), bytes);
    }
    return copy;
}

void Port::Post(const InputEvent& e) const {
    win::PostInput(e);
}

void Port::CloseEveryFrame() {
    // Travels as an ordinary input event, so it takes its place behind the input posted before it.
    // It needs no screen, which lets it be static.
    InputEvent e;
    e.kind = InputEvent::Kind::CloseAll;
    win::PostInput(e);
}

HostLook Port::Look() const {
    return win::CurrentLook();
}

void Port::WatchLook(std::function<void()> changed) const {
    win::SetLookListener(std::move(changed));
}

void Port::WatchRaise(std::function<bool(std::chrono::milliseconds limit)> raise) const {
    win::SetHostRaiser(std::move(raise));
}

void Port::WatchUnusedPresses(std::function<void(const InputEvent& press)> unused) const {
    win::SetUnusedPressListener(std::move(unused));
}

void Port::ProvideClipboard(std::shared_ptr<Clipboard> clipboard) const {
    win::SetClipboard(std::move(clipboard));
}

// The plain pointer says which clipboard is meant, so a driver that stops late does not withdraw
// one that another has provided since.
void Port::WithdrawClipboard(const Clipboard* clipboard) const {
    win::RemoveClipboard(clipboard);
}

void Port::Tick() const {
    kernel::DisplayTick();
}

bool Port::ClockWanted() const {
    return kernel::DisplayClockWanted();
}

int Port::WatchClock(std::function<void()> wanted) const {
    return kernel::WatchDisplayClock(std::move(wanted));
}

void Port::UnwatchClock(int watch) const {
    kernel::UnwatchDisplayClock(watch);
}

void Port::SetShown(bool shown) const {
    kernel::SetDisplayShown(shown);
}

void Port::WatchPresentation(std::function<void()> asked) const {
    win::WatchPresentation(std::move(asked));
}

win::PresentationQuestion Port::PresentationAsked() const {
    return win::OpenPresentationQuestion();
}

bool Port::AnswerPresentation(unsigned number, const win::PresentationAnswer& answer) const {
    return win::AnswerPresentation(number, answer);
}

// This and the two hooks below ask the window system as a whole and do not use screen_.
bool Port::WaitIdle(std::chrono::milliseconds timeout) const {
    return win::WaitIdle(timeout);
}

HWND Port::NewestMessageBox() const {
    return win::NewestMessageBox();
}

bool Port::WriteWindowList(const std::string& path) const {
    return win::WriteWindowList(path);
}

} // namespace pm::host
