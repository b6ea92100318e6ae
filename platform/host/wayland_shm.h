// One wl_shm buffer of 32-bit XRGB pels (0x00RRGGBB, as the screen keeps
// them) in memory shared with the compositor. It is busy from the commit it
// was attached to until the compositor releases it; a busy buffer is not
// drawn into.
#pragma once

#include <cstddef>
#include <cstdint>

struct wl_buffer;
struct wl_shm;

namespace pm::host {

class ShmBuffer {
  public:
    ShmBuffer() = default;
    ~ShmBuffer() { Free(); }
    ShmBuffer(const ShmBuffer&) = delete;
    ShmBuffer& operator=(const ShmBuffer&) = delete;

    // A new buffer of width x height pels in place of this one; false when
    // the memory cannot be had.
    bool Make(wl_shm* shm, int width, int height);
    void Free();

    wl_buffer* Buffer() const { return buffer_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    std::uint32_t* Row(int y) const { return pels_ + static_cast<std::ptrdiff_t>(y) * width_; }

    bool busy = false;
    bool drawn = false; // holds a whole picture, so damage alone brings it up to date

  private:
    wl_buffer* buffer_ = nullptr;
    std::uint32_t* pels_ = nullptr;
    std::size_t bytes_ = 0;
    int width_ = 0;
    int height_ = 0;
};

} // namespace pm::host
