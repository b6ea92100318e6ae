// Device contexts, presentation spaces, bitmaps and their handles.
#include <atomic>
#include <set>
#include <thread>

#include "platform/gpi/bitmap.h"
#include "platform/gpi/dc.h"
#include "platform/gpi/surface.h"
#include "tests/platform/gpi/fixture.h"

namespace {

using gpitest::MemoryCanvas;

// Follows the handles of device contexts, presentation spaces and bitmaps from creation to
// destruction, along with the calls that must be refused on the way. A presentation space is
// associated with a device context, and a bitmap is selected through the space into the device.
// Teardown therefore has an order: a selected bitmap cannot be deleted, and a device cannot be
// closed while a space is associated with it. The device colour format and the bitmap byte limit
// are settings outside these objects, so the tests that change them put them back.
HDC OpenMemory() {
    return DevOpenDC(0, OD_MEMORY, "*", 0, nullptr, 0);
}

// The leading 12 is the header's own size, which GpiCreateBitmap checks. Planes come last here so
// that they can default to 1, although the structure holds them before the bit count.
BITMAPINFOHEADER Header(USHORT cx, USHORT cy, USHORT bits, USHORT planes = 1) {
    return {12, cx, cy, planes, bits};
}

TEST(DeviceContext, OnlyTheMemoryDeviceOpens) {
    HDC hdc = OpenMemory();
    EXPECT_NE(hdc, 0u);
    EXPECT_EQ(DevOpenDC(0, OD_MEMORY, "display", 0, nullptr, 0), 0u);
    EXPECT_EQ(DevOpenDC(0, OD_MEMORY, nullptr, 0, nullptr, 0), 0u);
    EXPECT_EQ(DevOpenDC(0, 1, "*", 0, nullptr, 0), 0u);
    EXPECT_EQ(DevOpenDC(0, OD_MEMORY, "*", 0, nullptr, 12345), 0u); // no such compatible DC
    HDC compatible = DevOpenDC(0, OD_MEMORY, "*", 0, nullptr, hdc);
    EXPECT_NE(compatible, 0u);
    // The compatible device is an object of its own, closed while the one it was modelled on stays
    // open.
    EXPECT_EQ(DevCloseDC(compatible), DEV_OK);
    EXPECT_EQ(DevCloseDC(hdc), DEV_OK);
    EXPECT_EQ(DevCloseDC(hdc), DEV_ERROR); // already closed
    EXPECT_EQ(DevCloseDC(0), DEV_ERROR);
}

TEST(DeviceContext, Caps) {
    // Width and height differ, so values returned in the wrong order would show.
    MemoryCanvas c(16, 12);
    LONG caps[5] = {};
    // The five values are consecutive and start at index 0, so each CAPS_ constant also serves as
    // the subscript into caps.
    ASSERT_TRUE(DevQueryCaps(c.hdc, CAPS_WIDTH, 5, caps));
    EXPECT_EQ(caps[CAPS_WIDTH], 16);
    EXPECT_EQ(caps[CAPS_HEIGHT], 12);
    EXPECT_EQ(caps[CAPS_COLOR_PLANES], 1);
    EXPECT_EQ(caps[CAPS_COLOR_BITCOUNT], 24);
    EXPECT_EQ(caps[CAPS_COLORS], 1 << 24);

    LONG two[2] = {};
    // The output is filled from its first element whatever the starting index: two[0] holds the
    // planes and two[1] the bit count.
    ASSERT_TRUE(DevQueryCaps(c.hdc, CAPS_COLOR_PLANES, 2, two));
    EXPECT_EQ(two[0], 1);
    EXPECT_EQ(two[1], 24);

    EXPECT_FALSE(DevQueryCaps(c.hdc, CAPS_COLORS, 2, two)); // past the table
    EXPECT_FALSE(DevQueryCaps(c.hdc, -1, 1, two));
    EXPECT_FALSE(DevQueryCaps(0, CAPS_WIDTH, 1, two));

    // Without a bitmap the memory device has no size.
    HDC empty = OpenMemory();
    ASSERT_TRUE(DevQueryCaps(empty, CAPS_WIDTH, 2, two));
    EXPECT_EQ(two[0], 0);
    EXPECT_EQ(two[1], 0);
    DevCloseDC(empty);

    // The colour values come from this setting and not from the selected bitmap: the canvas still
    // has 24 bits per pel while the query reports 8 bits and 1 << 8 = 256 colours.
    pm::gpi::SetDeviceColorFormat(1, 8);
    ASSERT_TRUE(DevQueryCaps(c.hdc, CAPS_COLOR_BITCOUNT, 2, two));
    EXPECT_EQ(two[0], 8);
    EXPECT_EQ(two[1], 256);
    // Back to 24 bits, which the checks at the top of this test expect, as the setting outlives
    // the canvas.
    pm::gpi::SetDeviceColorFormat(1, 24);
}

TEST(PresentationSpace, CreationAndAssociation) {
    HDC hdc = OpenMemory();
    SIZEL page{100, 50};
    EXPECT_EQ(GpiCreatePS(0, 0, &page, PU_PELS | GPIA_ASSOC), 0u);  // nothing to associate
    EXPECT_EQ(GpiCreatePS(0, hdc, &page, 0x000C | GPIA_ASSOC), 0u); // units we do not have
    EXPECT_EQ(GpiCreatePS(0, hdc, &page, PU_PELS | GPIA_ASSOC | 0x0100), 0u);
    SIZEL negative{-1, 5};
    EXPECT_EQ(GpiCreatePS(0, hdc, &negative, PU_PELS | GPIA_ASSOC), 0u);

    // The refused calls above must not leave hdc associated, or this creation would fail just as
    // the next one does.
    HPS hps = GpiCreatePS(0, hdc, &page, PU_ARBITRARY | GPIT_NORMAL | GPIA_ASSOC);
    ASSERT_NE(hps, 0u);
    EXPECT_EQ(GpiQueryDevice(hps), hdc);
    EXPECT_EQ(GpiCreatePS(0, hdc, &page, PU_PELS | GPIA_ASSOC), 0u); // already associated
    EXPECT_EQ(DevCloseDC(hdc), DEV_ERROR);                           // still associated

    HPS loose = GpiCreatePS(0, 0, &page, PU_PELS | GPIT_MICRO);
    ASSERT_NE(loose, 0u);
    // 0 means a valid space with no device; HDC_ERROR means that the handle names no space.
    EXPECT_EQ(GpiQueryDevice(loose), 0u);
    EXPECT_EQ(GpiQueryDevice(12345), HDC_ERROR);
    // Nothing to draw on: drawing fails, attributes and position still work.
    POINTL pt{3, 3};
    RECTL r{0, 0, 4, 4};
    EXPECT_TRUE(GpiMove(loose, &pt));
    EXPECT_TRUE(GpiSetColor(loose, CLR_RED));
    EXPECT_EQ(GpiLine(loose, &pt), GPI_ERROR);
    EXPECT_FALSE(WinFillRect(loose, &r, CLR_RED));
    EXPECT_EQ(GpiSetBitmap(loose, 0), HBM_ERROR); // not on a memory device

    EXPECT_TRUE(GpiDestroyPS(hps));
    EXPECT_FALSE(GpiDestroyPS(hps));
    EXPECT_TRUE(GpiDestroyPS(loose));
    // Closing works only now that hps, the space associated with the device, is destroyed.
    EXPECT_EQ(DevCloseDC(hdc), DEV_OK);
}

TEST(PresentationSpace, MemoryDeviceWithoutBitmapDrawsNothing) {
    HDC hdc = OpenMemory();
    SIZEL page{16, 16};
    HPS hps = GpiCreatePS(0, hdc, &page, PU_PELS | GPIA_ASSOC);
    RECTL r{0, 0, 4, 4};
    POINTL pt{5, 5};
    // Unlike a space without a device, where drawing fails, a device without a bitmap accepts the
    // calls and simply has no pels to set.
    EXPECT_TRUE(WinFillRect(hps, &r, CLR_RED));
    EXPECT_EQ(GpiBox(hps, DRO_FILL, &pt, 0, 0), GPI_OK);
    GpiDestroyPS(hps);
    DevCloseDC(hdc);
}

TEST(PresentationSpace, ResetPutsEverythingBack) {
    MemoryCanvas c(8, 8);
    POINTL pt{5, 6};
    RECTL vp{1, 1, 4, 4};
    // The elements are 16.16 fixed point, so 0x20000 scales by 2, and the last row moves by (3,3):
    // x = 1 becomes 2 * 1 + 3 = 5.
    MATRIXLF m{0x20000, 0, 0, 0, 0x20000, 0, 3, 3, 1};
    GpiMove(c.hps, &pt);
    GpiSetColor(c.hps, CLR_RED);
    GpiSetPattern(c.hps, PATSYM_HALFTONE);
    GpiSetBackMix(c.hps, BM_OVERPAINT);
    GpiSetPageViewport(c.hps, &vp);
    GpiSetModelTransformMatrix(c.hps, 9, &m, TRANSFORM_REPLACE);
    // The path is left open on purpose, as the reset has to discard that too.
    GpiBeginPath(c.hps, 1);
    ASSERT_TRUE(pm::gpi::ResetPresentationSpace(c.hps));

    POINTL cur{-1, -1};
    GpiQueryCurrentPosition(c.hps, &cur);
    EXPECT_EQ(cur.x, 0);
    EXPECT_EQ(cur.y, 0);
    EXPECT_EQ(GpiQueryColor(c.hps), CLR_DEFAULT);
    RECTL q{};
    GpiQueryPageViewport(c.hps, &q);
    // The viewport returns to the whole 8 by 8 page rather than to an empty rectangle.
    EXPECT_EQ(q.xRight, 8);
    EXPECT_EQ(q.yTop, 8);
    MATRIXLF id{};
    GpiQueryModelTransformMatrix(c.hps, 9, &id);
    // 0x10000 is 1.0, the diagonal of the identity matrix.
    EXPECT_EQ(id.fxM11, 0x10000);
    EXPECT_EQ(id.lM31, 0);
    EXPECT_FALSE(GpiEndPath(c.hps)); // the path is gone
    // Solid black box: default colour and pattern.
    POINTL corner{1, 1};
    // The box starts at the restored position (0,0) and reaches (1,1). Had the model matrix alone
    // survived, those corners would be (3,3) and (5,5), and the pels read below would still be
    // white.
    GpiBox(c.hps, DRO_FILL, &corner, 0, 0);
    EXPECT_EQ(c.At(0, 0), 0x000000u);
    EXPECT_EQ(c.At(1, 1), 0x000000u);
    EXPECT_FALSE(pm::gpi::ResetPresentationSpace(0));
}

TEST(Bitmap, CreateAndQuery) {
    MemoryCanvas c;
    for (USHORT bits : {1, 24, 32}) {
        // Seven pels do not fill a byte at 1 bit each, and cx differs from cy, so a mix-up of the
        // two would show.
        BITMAPINFOHEADER h = Header(7, 5, bits);
        HBITMAP hbm = GpiCreateBitmap(c.hps, &h, 0, nullptr, nullptr);
        ASSERT_NE(hbm, 0u) << bits;
        BITMAPINFOHEADER q{};
        ASSERT_TRUE(GpiQueryBitmapParameters(hbm, &q));
        EXPECT_EQ(q.cbFix, 12u);
        EXPECT_EQ(q.cx, 7);
        EXPECT_EQ(q.cy, 5);
        EXPECT_EQ(q.cPlanes, 1);
        EXPECT_EQ(q.cBitCount, bits);
        // Zero-filled: black, or every bit clear.
        pm::PixelView v = pm::gpi::FindBitmap(hbm)->View();
        for (int y = 0; y < 5; ++y) {
            for (int x = 0; x < 7; ++x) {
                EXPECT_EQ(v.At(x, y), 0u);
            }
        }
        EXPECT_TRUE(GpiDeleteBitmap(hbm));
        // Once the bitmap is deleted its handle names nothing, and the query fails.
        EXPECT_FALSE(GpiQueryBitmapParameters(hbm, &q));
    }
}

TEST(Bitmap, RefusedHeaders) {
    MemoryCanvas c;
    struct {
        BITMAPINFOHEADER h;
        ULONG options;
    } cases[] = {
        {Header(4, 4, 8), 0},          // bit count we do not keep
        {Header(4, 4, 24, 2), 0},      // planes
        {{16, 4, 4, 1, 24}, 0},        // header size
        {Header(0, 4, 24), 0},         // empty
        {Header(4, 0, 24), 0},         // empty
        {Header(4, 4, 24), 0x0100},    // unknown option
        {Header(4, 4, 24), CBM_INIT},  // initial data promised but missing
        {Header(65535, 65535, 32), 0}, // 17 GB
    };
    // Each case spoils one thing in an otherwise good call. The largest needs 65535 * 65535 * 4 =
    // 17179344900 bytes, more than 32 bits can hold, so its size must not be worked out in 32-bit
    // arithmetic.
    for (auto& k : cases) {
        EXPECT_EQ(GpiCreateBitmap(c.hps, &k.h, k.options, nullptr, nullptr), 0u)
            << k.h.cx << "x" << k.h.cy << " " << k.h.cBitCount;
    }
    BITMAPINFOHEADER ok = Header(4, 4, 24);
    EXPECT_EQ(GpiCreateBitmap(0, &ok, 0, nullptr, nullptr), 0u);
    EXPECT_EQ(GpiCreateBitmap(c.hps, nullptr, 0, nullptr, nullptr), 0u);
}

TEST(Bitmap, ShortageFailsCleanly) {
    MemoryCanvas c;
    // The limit applies beyond this canvas, so the old value is kept and restored at the end;
    // later bitmaps would otherwise be refused.
    const std::size_t limit = pm::gpi::BitmapByteLimit();
    pm::gpi::SetBitmapByteLimit(1000);
    // Pels of a 24-bit bitmap count as four bytes: 16 * 16 * 4 = 1024 is over the limit of 1000,
    // while 15 * 16 * 4 = 960 fits. At three bytes both would fit.
    BITMAPINFOHEADER big = Header(16, 16, 24); // 1024 bytes
    BITMAPINFOHEADER small = Header(15, 16, 24);
    EXPECT_EQ(GpiCreateBitmap(c.hps, &big, 0, nullptr, nullptr), 0u);
    HBITMAP hbm = GpiCreateBitmap(c.hps, &small, 0, nullptr, nullptr);
    EXPECT_NE(hbm, 0u);
    GpiDeleteBitmap(hbm);
    pm::gpi::SetBitmapByteLimit(limit);
}

TEST(Bitmap, InitialData) {
    MemoryCanvas c;
    // 24 bits: blue, green, red bytes; rows padded to four bytes, bottom row first.
    const BYTE colour[] = {0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00, 0, 0,  // red, blue
                           0x00, 0xFF, 0x00, 0xFF, 0xFF, 0xFF, 0, 0}; // green, white
    BITMAPINFOHEADER h = Header(2, 2, 24);
    // The first row in the data is y = 0, red then blue, but a picture lists the top row first, so
    // it appears as the second string. Two pels take 6 bytes, padded to 8.
    HBITMAP hbm = GpiCreateBitmap(c.hps, &h, CBM_INIT, const_cast<BYTE*>(colour), nullptr);
    ASSERT_NE(hbm, 0u);
    EXPECT_PICTURE(gpitest::PictureOf(pm::gpi::FindBitmap(hbm)->View()),
                   (gpitest::Picture{"g.", "rb"}));
    GpiDeleteBitmap(hbm);

    // 1 bit: the leftmost pel in the high bit.
    const BYTE mono[] = {0xA0, 0, 0, 0, 0x40, 0, 0, 0};
    BITMAPINFOHEADER m = Header(3, 2, 1);
    // A set bit is white. 0xA0 starts with the bits 101 and gives .#. at y = 0; 0x40 starts with
    // 010 and gives #.# above it.
    hbm = GpiCreateBitmap(c.hps, &m, CBM_INIT, const_cast<BYTE*>(mono), nullptr);
    ASSERT_NE(hbm, 0u);
    EXPECT_PICTURE(gpitest::PictureOf(pm::gpi::FindBitmap(hbm)->View()),
                   (gpitest::Picture{"#.#", ".#."}));
    GpiDeleteBitmap(hbm);
}

TEST(Bitmap, Selection) {
    HDC hdc1 = OpenMemory();
    HDC hdc2 = OpenMemory();
    SIZEL page{8, 8};
    HPS ps1 = GpiCreatePS(0, hdc1, &page, PU_PELS | GPIA_ASSOC);
    HPS ps2 = GpiCreatePS(0, hdc2, &page, PU_PELS | GPIA_ASSOC);
    BITMAPINFOHEADER h = Header(8, 8, 24);
    // Creating a bitmap through ps1 does not tie it to that space: a is selected through ps2
    // further down.
    HBITMAP a = GpiCreateBitmap(ps1, &h, 0, nullptr, nullptr);
    HBITMAP b = GpiCreateBitmap(ps1, &h, 0, nullptr, nullptr);

    // GpiSetBitmap returns the bitmap selected before, 0 if there was none, or HBM_ERROR if it
    // refuses and changes nothing.
    EXPECT_EQ(GpiSetBitmap(ps1, a), 0u);        // none before
    EXPECT_EQ(GpiSetBitmap(ps1, a), a);         // again: itself
    EXPECT_EQ(GpiSetBitmap(ps2, a), HBM_ERROR); // selected elsewhere
    EXPECT_FALSE(GpiDeleteBitmap(a));           // selected
    EXPECT_EQ(GpiSetBitmap(ps1, b), a);         // a is free again...
    EXPECT_EQ(GpiSetBitmap(ps2, a), 0u);        // ...and can go elsewhere
    EXPECT_EQ(GpiSetBitmap(ps2, 0), a);
    EXPECT_TRUE(GpiDeleteBitmap(a));
    EXPECT_FALSE(GpiDeleteBitmap(a));
    EXPECT_EQ(GpiSetBitmap(ps1, a), HBM_ERROR); // deleted
    EXPECT_EQ(GpiSetBitmap(ps1, 987654), HBM_ERROR);
    EXPECT_EQ(GpiSetBitmap(0, b), HBM_ERROR);
    // Getting b back shows that the refused selections left it in place.
    EXPECT_EQ(GpiSetBitmap(ps1, b), b);

    // Destroying the presentation space leaves the bitmap selected in the
    // device; closing the device releases it.
    EXPECT_TRUE(GpiDestroyPS(ps1));
    EXPECT_FALSE(GpiDeleteBitmap(b));
    EXPECT_EQ(DevCloseDC(hdc1), DEV_OK);
    EXPECT_TRUE(GpiDeleteBitmap(b));
    // The space goes first, as DevCloseDC refuses a device that is still associated.
    GpiDestroyPS(ps2);
    DevCloseDC(hdc2);
}

TEST(Handles, NeverZeroAndNotReusedSoon) {
    // One set serves all three kinds and all rounds, so the 150 handles must all differ, even
    // though each round destroys its objects before the next begins.
    std::set<LHANDLE> seen;
    for (int i = 0; i < 50; ++i) {
        HDC hdc = OpenMemory();
        SIZEL page{1, 1};
        HPS hps = GpiCreatePS(0, hdc, &page, PU_PELS | GPIA_ASSOC);
        BITMAPINFOHEADER h = Header(1, 1, 24);
        HBITMAP hbm = GpiCreateBitmap(hps, &h, 0, nullptr, nullptr);
        for (LHANDLE handle : {hdc, hps, hbm}) {
            EXPECT_NE(handle, 0u);
            EXPECT_TRUE(seen.insert(handle).second) << handle;
        }
        // A handle of one kind names nothing of another.
        EXPECT_FALSE(GpiDeleteBitmap(hps));
        EXPECT_EQ(GpiQueryDevice(hbm), HDC_ERROR);
        // This bitmap was never selected, so it can be deleted without deselecting it first.
        GpiDeleteBitmap(hbm);
        GpiDestroyPS(hps);
        DevCloseDC(hdc);
    }
}

// One thread draws through a presentation space while another destroys it:
// the drawing calls start failing, none touches freed memory.
TEST(Handles, DestroyedWhileAnotherThreadDraws) {
    for (int round = 0; round < 20; ++round) {
        auto* c = new MemoryCanvas(32, 32);
        // The thread works from this copy of the handle, because c itself is deleted while the
        // thread may still be drawing.
        const HPS hps = c->hps;
        std::atomic<bool> go{false};
        std::thread drawer([&] {
            // Spins until the main thread is ready to delete, so that drawing and destruction
            // overlap.
            while (!go.load()) {
            }
            RECTL r{0, 0, 32, 32};
            POINTL pt{31, 31};
            for (int i = 0; i < 200; ++i) {
                // The results are ignored: a call may succeed or fail depending on whether the
                // space still exists at that moment.
                WinFillRect(hps, &r, CLR_BLUE);
                GpiBox(hps, DRO_OUTLINEFILL, &pt, 31, 31);
            }
        });
        go.store(true);
        delete c; // deselects and deletes the bitmap, destroys the PS, closes the DC
        // go and hps are captured by reference, so the thread must end before they leave scope at
        // the end of the round.
        drawer.join();
        RECTL r{0, 0, 1, 1};
        EXPECT_FALSE(WinFillRect(hps, &r, CLR_BLUE));
    }
}

} // namespace
