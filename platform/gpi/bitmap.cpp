/*
 * Creates, selects, queries and deletes bitmaps, which callers know by handles from one
 * process-wide table. The table and a device context each hold a bitmap by shared pointer, so one
 * that was just looked up stays valid even if its handle is removed meanwhile. Selection and
 * deletion are therefore settled under SelectionMutex(), through selectedIn and deleted, and not
 * by the lookup alone.
 */
#include "platform/gpi/bitmap.h"

#include <cstring>

#include "platform/gpi/colors.h"
#include "platform/gpi/dc.h"
#include "platform/gpi/handles.h"
#include "platform/gpi/ps.h"

namespace pm::gpi {

namespace {

HandleTable<Bitmap>& Table() {
    static auto* table = new HandleTable<Bitmap>; // see handles.h
    return *table;
}

// Relaxed order is enough for this limit: it is a number on its own, and no other data is
// published through it.
std::atomic<std::size_t> byteLimit{std::size_t{1} << 30};

std::size_t RowBytes(int cx, int bitCount) {
    // Rounds the bits up to whole 32-bit words. Three pels of 24 bits are 72 bits: (72 + 31) / 32
    // = 3 words, so 12 bytes for 9 bytes of colour.
    return (static_cast<std::size_t>(cx) * static_cast<std::size_t>(bitCount) + 31) / 32 * 4;
}

// CBM_INIT data: rows bottom-up, each padded to a multiple of four bytes;
// 1 bit per pel with the leftmost pel in the high bit, or blue, green, red
// bytes (24 bits), or blue, green, red, unused (32 bits).
void Import(Bitmap& bm, const BYTE* data) {
    const PixelView v = bm.View();
    // No length comes with the data, so the caller must supply this many bytes for every row of
    // the bitmap.
    const std::size_t stride = RowBytes(v.width, bm.BitCount());
    for (int y = 0; y < v.height; ++y) {
        const BYTE* src = data + stride * static_cast<std::size_t>(y);
        std::uint32_t* dst = v.Row(y);
        for (int x = 0; x < v.width; ++x) {
            switch (bm.BitCount()) {
                case 1:
                    // Pel 10 is in byte 1, at bit 7 - 2 = 5. The bit is widened to a full pel, as
                    // a monochrome bitmap may hold only these two values.
                    dst[x] = (src[x / 8] >> (7 - x % 8)) & 1 ? MONO_SET : MONO_CLEAR;
                    break;
                case 24: {
                    const BYTE* p = src + 3 * x;
                    // Blue goes lowest: the bytes 11, 22, 33 (hex) become 0x00332211.
                    dst[x] =
                        std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16;
                    break;
                }
                default: {
                    const BYTE* p = src + 4 * x;
                    dst[x] =
                        std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16;
                    break;
                }
            }
        }
    }
}

} // namespace

AnyMutex& SelectionMutex() {
    static Mutex<LockRank::BitmapSelection> mutex;
    return mutex;
}

std::shared_ptr<Bitmap> Bitmap::Create(int cx, int cy, int bitCount) {
    if (cx <= 0 || cy <= 0) {
        return nullptr;
    }
    const std::size_t pels = static_cast<std::size_t>(cx) * static_cast<std::size_t>(cy);
    // Divides the limit instead of multiplying the pels, so the comparison cannot overflow. The
    // default allows 2^30 / 4 = 2^28 pels: 16384 x 16384 passes, one more row is refused.
    if (pels > byteLimit.load(std::memory_order_relaxed) / sizeof(std::uint32_t)) {
        return nullptr;
    }
    // calloc leaves large blocks to fresh, already zeroed pages, so a screen
    // sized bitmap costs memory only where it is drawn on.
    auto* bits = static_cast<std::uint32_t*>(std::calloc(pels, sizeof(std::uint32_t)));
    if (bits == nullptr) {
        return nullptr;
    }
    return std::shared_ptr<Bitmap>(new Bitmap(cx, cy, bitCount, bits));
}

std::shared_ptr<Bitmap> FindBitmap(HBITMAP hbm) {
    return Table().Find(hbm);
}

void SetBitmapByteLimit(std::size_t bytes) {
    byteLimit.store(bytes, std::memory_order_relaxed);
}

std::size_t BitmapByteLimit() {
    return byteLimit.load(std::memory_order_relaxed);
}

} // namespace pm::gpi

using namespace pm::gpi;

HBITMAP GpiCreateBitmap(HPS hps, PBITMAPINFOHEADER pbmpNew, ULONG flOptions, PBYTE pbInitData,
                        PBITMAPINFO) {
    // The presentation space only has to exist; the new bitmap is not tied to it.
    if (!FindPs(hps) || pbmpNew == nullptr || pbmpNew->cbFix != sizeof(BITMAPINFOHEADER) ||
        pbmpNew->cPlanes != 1 || (flOptions & ~CBM_INIT) != 0) {
        return 0;
    }
    const int bits = pbmpNew->cBitCount;
    if (bits != 1 && bits != 24 && bits != 32) {
        return 0;
    }
    const bool init = (flOptions & CBM_INIT) != 0;
    if (init && pbInitData == nullptr) {
        return 0;
    }
    std::shared_ptr<Bitmap> bm = Bitmap::Create(pbmpNew->cx, pbmpNew->cy, bits);
    if (!bm) {
        return 0;
    }
    // Filled before it enters the table, so no other thread can reach a half-filled bitmap through
    // its handle.
    if (init) {
        Import(*bm, pbInitData);
    }
    const HBITMAP hbm = Table().Add(bm);
    // The handle is known only once Add returns; GpiSetBitmap later reads it from here to name the
    // bitmap it replaces.
    bm->handle.store(hbm);
    return hbm;
}

HBITMAP GpiSetBitmap(HPS hps, HBITMAP hbm) {
    std::shared_ptr<PresentationSpace> ps = FindPs(hps);
    if (!ps || !ps->dc || !ps->dc->Memory()) {
        return HBM_ERROR;
    }
    std::shared_ptr<Bitmap> bm;
    // Zero is a valid request: it leaves the device context with no bitmap selected.
    if (hbm != 0) {
        bm = FindBitmap(hbm);
        if (!bm) {
            return HBM_ERROR;
        }
    }
    DeviceContext& dc = *ps->dc;
    std::lock_guard lock(SelectionMutex());
    if (dc.state.load() == DeviceContext::CLOSED) {
        return HBM_ERROR;
    }
    // The lookup above ran without the lock, so the bitmap may have been deleted since. Selecting
    // it again into the context that already holds it is allowed.
    if (bm && (bm->deleted || (bm->selectedIn != nullptr && bm->selectedIn != &dc))) {
        return HBM_ERROR;
    }
    // Holds on to the old bitmap, so that its handle can still be read after the context has let
    // go of it.
    std::shared_ptr<Bitmap> previous = std::move(dc.selected);
    if (previous && previous != bm) {
        previous->selectedIn = nullptr;
    }
    if (bm) {
        bm->selectedIn = &dc;
    }
    dc.selected = std::move(bm);
    return previous ? previous->handle.load() : 0;
}

BOOL GpiDeleteBitmap(HBITMAP hbm) {
    std::shared_ptr<Bitmap> bm = Table().RemoveIf(hbm, [](Bitmap& b) {
        std::lock_guard lock(SelectionMutex());
        if (b.selectedIn != nullptr) {
            return false;
        }
        // Set under the same lock as the test above, so a GpiSetBitmap that had already found this
        // bitmap sees the mark and refuses it.
        b.deleted = true;
        return true;
    });
    // Null, and so FALSE, both for an unknown handle and for a bitmap that is still selected.
    return bm ? TRUE : FALSE;
}

BOOL GpiQueryBitmapParameters(HBITMAP hbm, PBITMAPINFOHEADER pbmpData) {
    std::shared_ptr<Bitmap> bm = FindBitmap(hbm);
    if (!bm || pbmpData == nullptr) {
        return FALSE;
    }
    *pbmpData = {sizeof(BITMAPINFOHEADER), static_cast<USHORT>(bm->Width()),
                 static_cast<USHORT>(bm->Height()), 1, static_cast<USHORT>(bm->BitCount())};
    return TRUE;
}
