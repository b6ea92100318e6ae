// A Surface of the test's own, as the window layer gives one per window: a
// buffer (possibly shared with other surfaces, like a screen), the buffer
// position of device (0, 0), a clip region in buffer coordinates and a lock.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/gpi/surface.h"

namespace gpitest {

class TestSurface : public pm::gpi::Surface {
  public:
    TestSurface(std::shared_ptr<pm::PixelBuffer> buffer, pm::Point origin, pm::Point size,
                pm::AnyMutex* lock)
        : buffer_(std::move(buffer)), origin_(origin), size_(size), lock_(lock) {}

    pm::AnyMutex* Lock() override { return lock_; }
    bool Begin(pm::gpi::DrawTarget& t) override {
        ++begins;
        if (onBegin) {
            onBegin();
        }
        if (!available) {
            return false;
        }
        t.pixels = buffer_->View();
        t.origin = origin_;
        t.clip = useClip ? &clip : nullptr;
        t.bitCount = 24;
        return true;
    }
    void End(const pm::Rect& r) override { touched.push_back(r); }
    pm::Point DeviceSize() override { return size_; }

    pm::PixelBuffer& Buffer() { return *buffer_; }

    bool available = true;
    bool useClip = false;
    pm::gpi::Region clip;
    int begins = 0;
    std::vector<pm::Rect> touched;
    std::function<void()> onBegin;

  private:
    std::shared_ptr<pm::PixelBuffer> buffer_;
    pm::Point origin_;
    pm::Point size_;
    pm::AnyMutex* lock_;
};

// A device context and a presentation space in pels on a surface.
struct SurfacePS {
    explicit SurfacePS(std::shared_ptr<TestSurface> s) : surface(std::move(s)) {
        hdc = pm::gpi::CreateSurfaceDC(surface);
        SIZEL page{0, 0};
        hps = GpiCreatePS(0, hdc, &page, PU_PELS | GPIT_NORMAL | GPIA_ASSOC);
    }
    ~SurfacePS() {
        GpiDestroyPS(hps);
        DevCloseDC(hdc);
    }
    SurfacePS(const SurfacePS&) = delete;
    SurfacePS& operator=(const SurfacePS&) = delete;

    std::shared_ptr<TestSurface> surface;
    HDC hdc = 0;
    HPS hps = 0;
};

} // namespace gpitest
