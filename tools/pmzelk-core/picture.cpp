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
HDC g_hdcMem = 0;
HBITMAP g_hbmMem = 0;
int g_cx = 0;
int g_cy = 0;

// The attributes both surfaces share: centred world coordinates on a
// 1200 × 1200 page mapped onto the whole surface, overpainted patterns,
// black outlines and plain fills.
void SetUpSurface(HPS hps) {
    MATRIXLF m;
    GpiQueryModelTransformMatrix(hps, 9, &m);
    m.lM31 = 600;
    m.lM32 = 600;
    GpiSetModelTransformMatrix(hps, 9, &m, TRANSFORM_REPLACE);
    RECTL r{0, 0, g_cx, g_cy};
    GpiSetPageViewport(hps, &r);
    GpiSetBackMix(hps, BM_OVERPAINT);
    LINEBUNDLE lb{};
    lb.lColor = CLR_BLACK;
    GpiSetAttrs(hps, PRIM_LINE, LBB_COLOR, 0, &lb);
    GpiSetPattern(hps, PATSYM_NOSHADE);
}

} // namespace

bool OpenPicture(int cx, int cy, bool fMemPig, std::string& strError) {
    g_cx = cx;
    g_cy = cy;
    g_surface = std::make_shared<BufferSurface>(cx, cy);
    SIZEL page{1200, 1200};
    g_hdcClient = pm::gpi::CreateSurfaceDC(g_surface);
    hpsClient = GpiCreatePS(0, g_hdcClient, &page, PU_ARBITRARY | GPIT_NORMAL | GPIA_ASSOC);
    if (!hpsClient) {
        strError = "--render: no surface of " + std::to_string(cx) + " x " + std::to_string(cy);
        return false;
    }
    SetUpSurface(hpsClient);
    SETTINGS.fMemPig = 0;
    if (fMemPig) {
        g_hdcMem = DevOpenDC(0, OD_MEMORY, "*", 0, nullptr, 0);
        hpsMem = GpiCreatePS(0, g_hdcMem, &page, PU_ARBITRARY | GPIT_MICRO | GPIA_ASSOC);
        LONG alCaps[2] = {1, 24};
        DevQueryCaps(g_hdcMem, CAPS_COLOR_PLANES, 2, alCaps);
        BITMAPINFOHEADER bmp{12, static_cast<USHORT>(cx), static_cast<USHORT>(cy),
                             static_cast<USHORT>(alCaps[0]), static_cast<USHORT>(alCaps[1])};
        g_hbmMem = hpsMem ? GpiCreateBitmap(hpsMem, &bmp, 0, nullptr, nullptr) : 0;
        if (!g_hbmMem || GpiSetBitmap(hpsMem, g_hbmMem) == HBM_ERROR) {
            strError =
                "--render: no memory surface of " + std::to_string(cx) + " x " + std::to_string(cy);
            return false;
        }
        SetUpSurface(hpsMem);
        SETTINGS.fMemPig = 1;
    }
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
    if (hpsMem) {
        GpiSetBitmap(hpsMem, 0);
        GpiDeleteBitmap(g_hbmMem);
        GpiDestroyPS(hpsMem);
        DevCloseDC(g_hdcMem);
        hpsMem = 0;
        g_hbmMem = 0;
        g_hdcMem = 0;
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
