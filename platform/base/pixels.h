// A view of 32-bit XRGB pels (0x00RRGGBB). Rows are stored bottom-up: pel
// (x, y) is at bits[y * stride + x], so device coordinates, which grow upward,
// index the buffer directly. Turning the picture top-down for a PNG file or a
// host window happens in one place only: CopyRowsTopDown.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <utility>

#include "platform/base/geometry.h"

namespace pm {

struct PixelView {
    std::uint32_t* bits = nullptr;
    int width = 0;
    int height = 0;
    std::ptrdiff_t stride = 0; // in pels

    std::uint32_t* Row(int y) const { return bits + y * stride; }
    std::uint32_t& At(int x, int y) const { return bits[y * stride + x]; }
    Rect Bounds() const { return {0, 0, width, height}; }
};

// An owned pel buffer, cleared to black.
class PixelBuffer {
  public:
    PixelBuffer() = default;
    // Black. A large buffer comes zeroed from the system as it stands, so
    // its pages cost nothing until they are drawn on (the screen's, made at
    // the start, are first touched by the desktop's own thread).
    PixelBuffer(int width, int height)
        : width_(width), height_(height),
          pels_(static_cast<std::uint32_t*>(
              std::calloc(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) + 1,
                          sizeof(std::uint32_t)))) {
        if (!pels_) {
            throw std::bad_alloc();
        }
    }
    PixelBuffer(const PixelBuffer& other) : PixelBuffer(other.width_, other.height_) {
        std::memcpy(pels_.get(), other.pels_.get(), Count() * sizeof(std::uint32_t));
    }
    PixelBuffer(PixelBuffer&& other) noexcept
        : width_(std::exchange(other.width_, 0)), height_(std::exchange(other.height_, 0)),
          pels_(std::move(other.pels_)) {}
    PixelBuffer& operator=(const PixelBuffer& other) {
        if (this != &other) {
            *this = PixelBuffer(other);
        }
        return *this;
    }
    PixelBuffer& operator=(PixelBuffer&& other) noexcept {
        width_ = std::exchange(other.width_, 0);
        height_ = std::exchange(other.height_, 0);
        pels_ = std::move(other.pels_);
        return *this;
    }

    PixelView View() { return {pels_.get(), width_, height_, width_}; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    std::uint32_t At(int x, int y) const { return pels_[static_cast<std::size_t>(y) * width_ + x]; }

  private:
    struct Free {
        void operator()(std::uint32_t* p) const { std::free(p); }
    };
    std::size_t Count() const {
        return static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_);
    }

    int width_ = 0;
    int height_ = 0;
    std::unique_ptr<std::uint32_t[], Free> pels_;
};

// Copies the rectangle r of src into dst as top-down rows of `dstStride` pels
// (the first row written is r's top row). The one place where the picture is
// turned upside down for the outside world.
void CopyRowsTopDown(const PixelView& src, const Rect& r, std::uint32_t* dst,
                     std::ptrdiff_t dstStride);

} // namespace pm
