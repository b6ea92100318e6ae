// The SDL window's presents under Wayland without GL: the pels go into
// wl_shm buffers (memory shared with the compositor) attached to the
// window's own wl_surface, which SDL made and keeps (its role, its
// decorations, its size and scale). Two buffers take turns: each is
// brought up to date, straight from the screen while its lock is held,
// with the rectangles that changed since it was last drawn, and the
// compositor is told only the rectangles that changed since the buffer
// before it (damage). No copy of the screen is kept between the screen and
// the buffers: at 4K each is 33 MB. A software GL stack, where there is no
// GPU, costs many times more.
//
// The buffers' events come on an event queue of their own, so that SDL's
// dispatching of the display never sees them; SDL's thread reads them
// in with its own events, and Present takes them. One thread uses it.
//
// Whether anybody sees the window: a compositor asks no frames of a surface
// that it does not show (on another workspace, hidden, minimised), so a
// frame callback asked for with a commit and still unanswered a while later
// means the window is unseen. That callback is on SDL's own queue, so that
// its answer, when the window is shown again, wakes SDL's wait.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/base/geometry.h"
#include "platform/base/pixels.h"

struct SDL_Window;
struct wl_callback;

namespace pm::host {

class ShmPresent {
  public:
    ~ShmPresent();
    ShmPresent(const ShmPresent&) = delete;
    ShmPresent& operator=(const ShmPresent&) = delete;

    using Clock = std::chrono::steady_clock;
    // How long a frame asked for may go unanswered before the window counts
    // as unseen: many refreshes, so that a busy compositor is not taken for
    // one that hides the window.
    static constexpr std::chrono::milliseconds kUnseenAfter{250};

    // Null when the window is not a Wayland one, or the compositor offers
    // no wl_shm. `seenAgain` is called (on SDL's thread, inside SDL's
    // dispatching) when the compositor asks for a frame after Seen said no.
    static std::unique_ptr<ShmPresent> Open(SDL_Window* window, std::function<void()> seenAgain);

    // A present is Ready, then Take with the screen's lock held, then
    // Commit.
    //
    // Readies the buffer to draw into, of `size` pels (the window's
    // drawable): false when both buffers are still the compositor's, or
    // there is no memory; the changes then wait in Take for the next one.
    bool Ready(Point size);
    struct Taken {
        bool resized = false;      // the screen is not the size it was
        Point size;                // the screen's
        std::uint64_t changed = 0; // pels in `dirty`
        std::uint64_t copied = 0;  // pels copied into the buffer
    };
    // With the screen's lock held: notes `dirty` (the screen's rectangles
    // that changed, bottom-up as the screen keeps them; everything when
    // `whole`), and brings the ready buffer, if any, up to date from
    // `screen`, each pel `scale` x `scale` buffer pels, black beyond it.
    Taken Take(const PixelView& screen, const std::vector<Rect>& dirty, int scale, bool whole);
    // Shows the buffer that Take drew, at `bufferScale` buffer pels per
    // window unit; false when there is none.
    bool Commit(int scale, int bufferScale);
    // Whether changes wait for a buffer that the compositor still holds.
    bool Pending() const { return pending_; }
    // The pels last shown, top-down 0x00RRGGBB.
    bool Read(int& width, int& height, std::vector<std::uint32_t>& pels) const;
    // False once a frame asked for at a commit has gone unanswered for
    // kUnseenAfter by `now`, until the compositor answers it.
    bool Seen(Clock::time_point now);
    // The window was hidden by us (or moved off to another surface): a frame
    // asked for before says nothing of it once it is shown again, and may
    // never be answered, so it is forgotten.
    void Forget();

    struct Buffer;
    struct Wl;

  private:
    explicit ShmPresent(std::unique_ptr<Wl> wl);
    Buffer* Free();
    // The pels copied from the screen.
    std::uint64_t Draw(Buffer& b, const PixelView& screen, int scale);
    void AskFrame();
    static void FrameDone(void* data, wl_callback* callback, std::uint32_t time);

    std::unique_ptr<Wl> wl_;
    std::unique_ptr<Buffer> buffers_[2];
    Buffer* shown_ = nullptr;
    Buffer* ready_ = nullptr; // Ready's, not yet drawn
    Buffer* drawn_ = nullptr; // Take's, not yet committed
    bool drawnWhole_ = false; // and drawn whole
    Point screen_;            // the screen's size at the last Take
    bool pending_ = false;
    std::vector<Rect> damage_; // top-down screen rectangles changed since the last commit
    bool damageAll_ = false;
    wl_callback* frame_ = nullptr; // asked for at a commit, not yet answered
    Clock::time_point frameAsked_;
    bool unseen_ = false;
    std::function<void()> seenAgain_;
};

} // namespace pm::host
