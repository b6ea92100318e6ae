/*
 * Opens, finds and closes device contexts through one handle table and answers queries about their
 * size and colours. FindDc returns a shared pointer, which keeps a context alive for a caller even
 * if its handle is closed meanwhile. The atomic state settles whether a context may close, while
 * SelectionMutex() guards its selected bitmap.
 */
#include "platform/gpi/dc.h"

#include <cstring>
#include <mutex>

#include "platform/gpi/bitmap.h"
#include "platform/gpi/handles.h"

namespace pm::gpi {

namespace {

HandleTable<DeviceContext>& Table() {
    static auto* table = new HandleTable<DeviceContext>; // see handles.h
    return *table;
}

// The two values are stored separately, so a query during a change may pair a new one with an old
// one.
std::atomic<LONG> colorPlanes{1};
std::atomic<LONG> colorBitCount{24};

} // namespace

Point DeviceContext::DeviceSize() const {
    if (surface) {
        return surface->DeviceSize();
    }
    std::lock_guard lock(SelectionMutex());
    return selected ? Point{selected->Width(), selected->Height()} : Point{};
}

std::shared_ptr<DeviceContext> FindDc(HDC hdc) {
    return Table().Find(hdc);
}

void SetDeviceColorFormat(LONG planes, LONG bitCount) {
    colorPlanes.store(planes, std::memory_order_relaxed);
    colorBitCount.store(bitCount, std::memory_order_relaxed);
}

HDC CreateSurfaceDC(std::shared_ptr<Surface> surface) {
    // A context without a surface counts as the memory device, so a null surface must not get
    // through.
    if (!surface) {
        return 0;
    }
    return Table().Add(std::make_shared<DeviceContext>(std::move(surface)));
}

} // namespace pm::gpi

using namespace pm::gpi;

HDC DevOpenDC(HAB, LONG lType, PCSZ pszToken, LONG, PDEVOPENDATA, HDC hdcComp) {
    if (lType != OD_MEMORY || pszToken == nullptr || std::strcmp(pszToken, "*") != 0) {
        return 0;
    }
    // The compatible context only has to exist; nothing is taken from it.
    if (hdcComp != 0 && !FindDc(hdcComp)) {
        return 0;
    }
    return Table().Add(std::make_shared<DeviceContext>());
}

LONG DevCloseDC(HDC hdc) {
    // The exchange succeeds only from OPEN, so a context that is associated or already closed is
    // refused, and of two closing threads only one wins.
    std::shared_ptr<DeviceContext> dc = Table().RemoveIf(hdc, [](DeviceContext& d) {
        int expected = DeviceContext::OPEN;
        return d.state.compare_exchange_strong(expected, DeviceContext::CLOSED);
    });
    if (!dc) {
        return DEV_ERROR;
    }
    std::lock_guard lock(SelectionMutex());
    if (dc->selected) {
        // The back pointer is cleared before reset(), which may free the bitmap.
        dc->selected->selectedIn = nullptr;
        dc->selected.reset();
    }
    return DEV_OK;
}

BOOL DevQueryCaps(HDC hdc, LONG lStart, LONG lCount, PLONG alArray) {
    std::shared_ptr<DeviceContext> dc = FindDc(hdc);
    // Subtracting lCount avoids the overflow that lStart + lCount could cause. Start 3 with count
    // 2 passes (3 > 3 is false); count 3 fails (3 > 2).
    if (!dc || lStart < 0 || lCount < 0 || lStart > CAPS_COLORS + 1 - lCount ||
        (lCount > 0 && alArray == nullptr)) {
        return FALSE;
    }
    const LONG planes = colorPlanes.load(std::memory_order_relaxed);
    const LONG bits = colorBitCount.load(std::memory_order_relaxed);
    const LONG depth = planes * bits;
    pm::Point size{};
    if (lStart <= CAPS_HEIGHT) {
        size = dc->DeviceSize();
    }
    for (LONG i = 0; i < lCount; ++i) {
        switch (lStart + i) {
            case CAPS_WIDTH:
                alArray[i] = size.x;
                break;
            case CAPS_HEIGHT:
                alArray[i] = size.y;
                break;
            case CAPS_COLOR_PLANES:
                alArray[i] = planes;
                break;
            case CAPS_COLOR_BITCOUNT:
                alArray[i] = bits;
                break;
            case CAPS_COLORS:
                // Depth 4 gives 16 colours; 24 and above give 16777216. The tests keep the shift
                // count between 1 and 24.
                alArray[i] = depth <= 0 ? 0 : LONG{1} << (depth < 24 ? depth : 24);
                break;
        }
    }
    return TRUE;
}
