#include "tools/pmzelk-core/picture.h"

#include <memory>

#include "core/settings.h"
#include "platform/gpi/png.h"
#include "platform/gpi/surface.h"
#include "render/surfaces.h"

namespace {

// The stand-in for the client window: a pel buffer of its own, no lock.
class BufferSurface : public pm::gpi::Surface {
  public:
    BufferSurface(int cx, int cy) : pels_(cx, cy) {}
    pm::AnyMutex* Lock() override { return nullptr; }
    bool Begin(pm::gpi::DrawTarget& t) override {
        t.pixels = pels_.View();
        t.origin = {0, 0};
        t.clip = nullptr;
        t.bitCount = 24;
        return true;
    }
    pm::Point DeviceSize() override { return {pels_.Width(), pels_.Height()}; }
    pm::PixelBuffer& Pels() { return pels_; }

  private:
    pm::PixelBuffer pels_;
};

std::shared_ptr<BufferSurface> g_surface;
HDC g_hdcClient = 0;
int g_cx = 0;
int g_cy = 0;

} // namespace

// The surfaces are the program's own (render/surfaces.h); only the client
// window is a pel buffer here, and the Memory Pig bitmap is the picture's
// size, not the screen's.
bool OpenPicture(int cx, int cy, bool fMemPig, std::string& strError) {
    g_cx = cx;
    g_cy = cy;
    g_surface = std::make_shared<BufferSurface>(cx, cy);
    g_hdcClient = pm::gpi::CreateSurfaceDC(g_surface);
    hpsClient = CreateClientSurface(0, g_hdcClient);
    if (!hpsClient) {
        strError = "--render: no surface of " + std::to_string(cx) + " x " + std::to_string(cy);
        return false;
    }
    SETTINGS.fMemPig = 0;
    if (fMemPig && !CreateMemPigOf(cx, cy)) {
        strError =
            "--render: no memory surface of " + std::to_string(cx) + " x " + std::to_string(cy);
        return false;
    }
    ResetViewport(cx, cy);
    ClearPicture();
    return true;
}

void ClearPicture() {
    RECTL r{0, 0, g_cx, g_cy};
    WinFillRect(hpsClient, &r, lBackColor);
    if (SETTINGS.fMemPig) {
        WinFillRect(hpsMem, &r, lBackColor);
    }
}

const pm::PixelBuffer& PicturePels() {
    return g_surface->Pels();
}

bool WritePicture(const std::string& strPath) {
    return pm::gpi::WritePng(strPath.c_str(), g_surface->Pels().View());
}

void ClosePicture() {
    if (SETTINGS.fMemPig) {
        DestroyMemPig();
    }
    SETTINGS.fMemPig = 0;
    if (hpsClient) {
        GpiDestroyPS(hpsClient);
        DevCloseDC(g_hdcClient);
        hpsClient = 0;
        g_hdcClient = 0;
    }
    g_surface.reset();
}
