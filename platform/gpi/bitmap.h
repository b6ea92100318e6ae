// Bitmaps. Whatever the bit count they were created with (1, 24 or 32), the
// pels are kept as 32-bit XRGB, rows bottom-up; a monochrome bitmap holds
// only MONO_SET (0x00FFFFFF) and MONO_CLEAR (0). A new bitmap is zero-filled:
// black, or every bit clear.
//
// A bitmap is selected into at most one memory device context at a time; it
// cannot be deleted while selected.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <mutex>

#include "platform/base/mutex.h"
#include "platform/base/pixels.h"
#include "platform/base/pmdef.h"

namespace pm::gpi {

class DeviceContext;

class Bitmap {
  public:
    // Null when the size is refused or the memory cannot be had.
    static std::shared_ptr<Bitmap> Create(int cx, int cy, int bitCount);

    int Width() const { return cx_; }
    int Height() const { return cy_; }
    int BitCount() const { return bitCount_; }
    bool Mono() const { return bitCount_ == 1; }
    PixelView View() const { return {pels_.get(), cx_, cy_, cx_}; }

    std::atomic<HBITMAP> handle{0};
    // Guarded by SelectionMutex().
    const DeviceContext* selectedIn = nullptr;
    bool deleted = false;

  private:
    struct Free {
        void operator()(std::uint32_t* p) const { std::free(p); }
    };
    Bitmap(int cx, int cy, int bitCount, std::uint32_t* pels)
        : cx_(cx), cy_(cy), bitCount_(bitCount), pels_(pels) {}

    int cx_;
    int cy_;
    int bitCount_;
    std::unique_ptr<std::uint32_t, Free> pels_;
};

// Guards which bitmap is selected where (Bitmap::selectedIn, deleted and
// DeviceContext::selected). Taken after a presentation space's mutex, never
// before.
AnyMutex& SelectionMutex();

std::shared_ptr<Bitmap> FindBitmap(HBITMAP hbm);

// Bitmaps whose pels would take more bytes than this are refused as if the
// memory had run out (default 1 GiB, that is 16384 x 16384 pels), so that a
// mistaken size fails cleanly instead of exhausting the machine. Tests lower
// it to play out a shortage.
void SetBitmapByteLimit(std::size_t bytes);
std::size_t BitmapByteLimit();

} // namespace pm::gpi
