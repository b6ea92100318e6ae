// The drawing calls on small surfaces, with clipping and transforms: any
// sequence of the GPI's primitives and attributes, model transforms, page
// viewports, bit-block transfers, the Win* drawing calls and WinDrawText,
// with any coordinates (the extremes of a LONG among them), either draws or
// fails, never a crash. A window-like surface checks every call: no pel
// outside its clip changes, nor any outside the rectangles the call says it
// touched; WinDrawText uses up no more than its text, and nothing of an
// empty one.
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

#include "platform/base/mutex.h"
#include "platform/boot.h"
#include "platform/gpi/region.h"
#include "platform/gpi/surface.h"
#include "platform/pm.h"

namespace {

// Reads the fuzz input front to back as typed values. Once the bytes run out it yields zeros and
// stops moving, so a call half read at the end still gets defined operands.
struct Bytes {
    const std::uint8_t* p;
    std::size_t n;
    std::uint8_t Byte() {
        if (!n) {
            return 0;
        }
        --n;
        return *p++;
    }
    std::uint16_t Word() { return static_cast<std::uint16_t>(Byte() | Byte() << 8); }
    std::uint32_t Long() { return Word() | static_cast<std::uint32_t>(Word()) << 16; }
    // Mostly small coordinates about the surfaces, now and then an extreme.
    LONG Coord() {
        // The first byte picks the kind. Below 224 it folds to -24 to 39, so 100 gives 100 % 64 -
        // 24 = 12. From 224 to 234 it indexes the eleven extremes, so 226 gives INT_MAX. From 235
        // up, four more bytes make a raw value.
        const std::uint8_t b = Byte();
        if (b < 224) {
            return static_cast<LONG>(b % 64) - 24;
        }
        static const LONG extremes[] = {INT_MIN, INT_MIN + 1, INT_MAX,   INT_MAX - 1,
                                        1 << 20, -(1 << 20),  32767,     -32768,
                                        65535,   1 << 30,     -(1 << 30)};
        if (b < 224 + std::size(extremes)) {
            return extremes[b - 224];
        }
        return static_cast<LONG>(Long());
    }
    POINTL Point() {
        const LONG x = Coord();
        return POINTL{x, Coord()};
    }
    // The corners are not put in order, so empty and inverted rectangles reach the drawing calls
    // too.
    RECTL Rectangle() {
        const LONG x0 = Coord(), y0 = Coord(), x1 = Coord();
        return RECTL{x0, y0, x1, Coord()};
    }
    // Gives -30 to 17, so negative colour indices are tried as well as the small positive ones.
    LONG Color() { return static_cast<LONG>(Byte() % 48) - 30; }
};

// Aborting makes a broken rule count as a crash for the fuzzer, and unlike assert it still works
// in a build with NDEBUG.
void Check(bool ok) {
    if (!ok) {
        std::abort();
    }
}

constexpr int kBuffer = 24;

// A window-like surface: a device whose (0, 0) lies at `origin` of a buffer,
// drawn only inside `clip`, that keeps the rectangles each call touched.
class FuzzSurface : public pm::gpi::Surface {
  public:
    pm::AnyMutex* Lock() override { return &lock_; }
    // The clip is lent by address and belongs to this surface. The clip and the rectangles End
    // receives are compared with buffer positions in CheckChanges, so both are in buffer
    // coordinates, not relative to origin.
    bool Begin(pm::gpi::DrawTarget& t) override {
        t.pixels = buffer.View();
        t.origin = origin;
        t.clip = &clip;
        t.bitCount = 24;
        return true;
    }
    // Appends, since one drawing call may begin and end more than once. The caller clears the list
    // before each call it checks.
    void End(const pm::Rect& r) override { touched.push_back(r); }
    pm::Point DeviceSize() override { return size; }

    pm::PixelBuffer buffer{kBuffer, kBuffer};
    pm::Point origin;
    pm::Point size;
    pm::gpi::Region clip;
    std::vector<pm::Rect> touched;

  private:
    pm::Mutex<pm::LockRank::WindowSystem> lock_; // a window surface's rank
};

// A row by row copy of the pels. CheckChanges finds them again at y * kBuffer + x, so (3, 2) is
// entry 2 * 24 + 3 = 51; the two orders must stay the same.
struct Snapshot {
    std::vector<std::uint32_t> pels;
    explicit Snapshot(pm::PixelBuffer& b) {
        for (int y = 0; y < b.Height(); ++y) {
            for (int x = 0; x < b.Width(); ++x) {
                pels.push_back(b.At(x, y));
            }
        }
    }
};

// Every pel that changed lies in the clip and in a touched rectangle.
void CheckChanges(FuzzSurface& s, const Snapshot& before) {
    for (int y = 0; y < kBuffer; ++y) {
        for (int x = 0; x < kBuffer; ++x) {
            // A pel repainted in the value it already had cannot be told from an untouched one and
            // is passed over.
            if (s.buffer.At(x, y) == before.pels[static_cast<std::size_t>(y * kBuffer + x)]) {
                continue;
            }
            Check(s.clip.Contains(pm::Point{x, y}));
            bool inTouched = false;
            for (const pm::Rect& r : s.touched) {
                // One rectangle holding the pel is enough. If the call reported none, any changed
                // pel fails the check below.
                inTouched = inTouched || r.Contains(pm::Point{x, y});
            }
            Check(inTouched);
        }
    }
}

// Gives each pel of the buffer its own value: 576 consecutive numbers from a start the seed
// scatters, cut to 24 bits. With seed 0 they are 0 to 575. Distinct neighbours make a pel copied
// or moved to the wrong place show up as a change.
void Fill(FuzzSurface& s, std::uint32_t seed) {
    pm::PixelView v = s.buffer.View();
    for (int y = 0; y < kBuffer; ++y) {
        for (int x = 0; x < kBuffer; ++x) {
            v.Row(y)[x] =
                (seed * 2654435761u + static_cast<std::uint32_t>(y * kBuffer + x)) & 0xFFFFFFu;
        }
    }
}

// Runs one operation chosen by the next byte, with operands read after it. Colours, current
// position, open path, transform and clip region stay in the presentation space, so earlier
// operations shape later ones. The caller swaps hps and hpsOther to choose which surface is drawn
// on.
void DrawOne(Bytes& in, HPS hps, HPS hpsOther, HBITMAP hbm) {
    switch (in.Byte() % 20) {
        case 0:
            GpiSetColor(hps, in.Color());
            break;
        case 1:
            GpiSetBackColor(hps, in.Color());
            break;
        case 2:
            GpiSetBackMix(hps, static_cast<LONG>(in.Byte() % 8));
            break;
        case 3:
            GpiSetPattern(hps, static_cast<LONG>(in.Byte() % 20) - 1);
            break;
        case 4: {
            POINTL p = in.Point();
            GpiMove(hps, &p);
            break;
        }
        case 5: {
            POINTL p = in.Point();
            GpiLine(hps, &p);
            break;
        }
        case 6: {
            POINTL apt[8];
            // Zero to 8 points: the modulus must stay one above the size of apt, and a count of
            // zero is tried on purpose.
            const LONG c = in.Byte() % 9;
            for (LONG i = 0; i < c; ++i) {
                apt[i] = in.Point();
            }
            GpiPolyLine(hps, c, apt);
            break;
        }
        case 7: {
            POINTL p = in.Point();
            const LONG control = in.Byte() % 5;
            const LONG h = in.Coord(), v = in.Coord();
            GpiBox(hps, control, &p, h, v);
            break;
        }
        case 8: {
            POINTL apt[8];
            const LONG c = in.Byte() % 9;
            for (LONG i = 0; i < c; ++i) {
                apt[i] = in.Point();
            }
            POINTL start = in.Point();
            const LONG rule = (in.Byte() & 1) ? FPATH_WINDING : FPATH_ALTERNATE;
            GpiBeginPath(hps, 1);
            // The start point is set inside the path bracket, so the figure does not depend on
            // where earlier operations left the current position.
            GpiMove(hps, &start);
            GpiPolyLine(hps, c, apt);
            GpiEndPath(hps);
            GpiFillPath(hps, 1, rule);
            break;
        }
        case 9: // a path left open or ended twice
            if (in.Byte() & 1) {
                GpiBeginPath(hps, static_cast<LONG>(in.Byte() % 3));
            } else {
                GpiEndPath(hps);
            }
            break;
        case 10: {
            MATRIXLF m{};
            // Each element is either raw 16.16 fixed-point bits or its identity value, 1.0 or 0,
            // so mild transforms turn up beside wild ones.
            m.fxM11 = (in.Byte() & 1) ? static_cast<FIXED>(in.Long()) : MAKEFIXED(1, 0);
            m.fxM12 = (in.Byte() & 1) ? static_cast<FIXED>(in.Long()) : 0;
            m.fxM21 = (in.Byte() & 1) ? static_cast<FIXED>(in.Long()) : 0;
            m.fxM22 = (in.Byte() & 1) ? static_cast<FIXED>(in.Long()) : MAKEFIXED(1, 0);
            m.lM31 = in.Coord();
            m.lM32 = in.Coord();
            m.lM33 = 1;
            // Passes 0 to 9 elements, so the matrix is often given only in part.
            GpiSetModelTransformMatrix(hps, in.Byte() % 10, &m, in.Byte() % 4);
            break;
        }
        case 11: {
            RECTL r = in.Rectangle();
            GpiSetPageViewport(hps, &r);
            break;
        }
        case 12: {
            RECTL r = in.Rectangle();
            WinFillRect(hps, &r, in.Color());
            break;
        }
        case 13: {
            RECTL r = in.Rectangle();
            WinInvertRect(hps, &r);
            break;
        }
        case 14: {
            RECTL r = in.Rectangle();
            const LONG cx = in.Coord(), cy = in.Coord();
            const LONG fore = in.Color(), back = in.Color();
            WinDrawBorder(hps, &r, cx, cy, fore, back, (in.Byte() & 1) ? DB_INTERIOR : 0);
            break;
        }
        case 15: {
            std::string text;
            for (std::size_t k = in.Byte() % 24; k && in.n; --k) {
                const char c = static_cast<char>(in.Byte());
                // A NUL would end the string early when the length is passed as -1, and
                // text.size() would then no longer be the true bound for the check on used.
                text += c == '\0' ? '~' : c;
            }
            const LONG cch = (in.Byte() & 1) ? -1 : static_cast<LONG>(text.size());
            RECTL r = in.Rectangle();
            const LONG fore = in.Color(), back = in.Color();
            const ULONG fl = in.Word();
            const LONG used = WinDrawText(hps, cch, text.c_str(), &r, fore, back, fl);
            Check(used >= 0 && used <= static_cast<LONG>(text.size()));
            Check(!text.empty() || used == 0);
            break;
        }
        case 16: {
            // Braces evaluate left to right, so the points come from the input in a fixed order.
            // The fourth is read even when only three are passed; with four the source has its own
            // size and the transfer may stretch.
            POINTL apt[4] = {in.Point(), in.Point(), in.Point(), in.Point()};
            const LONG c = (in.Byte() & 1) ? 4 : 3;
            if (in.Byte() & 1) {
                GpiBitBlt(hps, hpsOther, c, apt, ROP_SRCCOPY, BBO_IGNORE);
            } else {
                // Here the other space is the target. When hps is the checked surface, this must
                // leave its pels alone, since CheckChanges still follows.
                GpiBitBlt(hpsOther, hps, c, apt, ROP_SRCCOPY, BBO_IGNORE);
            }
            break;
        }
        case 17: {
            RECTL src = in.Rectangle();
            POINTL at = in.Point();
            const LONG fore = in.Color(), back = in.Color();
            WinDrawBitmap(hps, hbm, (in.Byte() & 1) ? &src : nullptr, &at, fore, back, DBM_NORMAL);
            break;
        }
        case 18: {
            if (in.Byte() & 1) {
                pm::gpi::SetClipRegion(hps, nullptr);
                break;
            }
            pm::gpi::Region clip;
            for (int k = 1 + in.Byte() % 3; k > 0; --k) {
                const int x = in.Byte() % 32 - 8, y = in.Byte() % 32 - 8;
                // Width and height may be 0, so empty rectangles also go into the region.
                clip.Union(pm::Rect{x, y, x + in.Byte() % 24, y + in.Byte() % 24});
            }
            pm::gpi::SetClipRegion(hps, &clip);
            break;
        }
        default: {
            AREABUNDLE ab{};
            ab.lColor = in.Color();
            ab.lBackColor = in.Color();
            ab.usBackMixMode = static_cast<USHORT>(in.Byte() % 8);
            ab.usSymbol = static_cast<USHORT>(in.Byte() % 20);
            GpiSetAttrs(hps, PRIM_AREA, in.Byte() & 0x2F, 0, &ab);
            break;
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // WinDrawText measures with the system font through the desktop.
    static pm::HeadlessDesktop* desktop = new pm::HeadlessDesktop(320, 240);
    // Initialised after the desktop, as statics in a block are set up in order, and kept for all
    // later inputs.
    static HAB hab = WinInitialize(0);
    (void)desktop;
    Bytes in{data, size};

    auto surface = std::make_shared<FuzzSurface>();
    // The origin runs from -8 to 15 and the size from 1 to 24, so the device may hang over any
    // edge of the buffer.
    surface->origin =
        pm::Point{static_cast<int>(in.Byte() % 24) - 8, static_cast<int>(in.Byte() % 24) - 8};
    surface->size = pm::Point{1 + in.Byte() % 24, 1 + in.Byte() % 24};
    for (int k = 1 + in.Byte() % 3; k > 0; --k) {
        const int x = in.Byte() % kBuffer, y = in.Byte() % kBuffer;
        surface->clip.Union(
            pm::Rect{x, y, x + 1 + in.Byte() % kBuffer, y + 1 + in.Byte() % kBuffer});
    }
    // Rectangles may reach past the buffer: x = 20 with width 24 ends at 44 and is cut to 24. The
    // clip must never allow a pel the buffer lacks.
    surface->clip.Intersect(pm::Rect{0, 0, kBuffer, kBuffer});
    Fill(*surface, in.Byte());
    const HDC hdc = pm::gpi::CreateSurfaceDC(surface);
    const ULONG units = (in.Byte() & 1) ? PU_ARBITRARY : PU_PELS;
    SIZEL page{static_cast<LONG>(in.Byte() % 40), static_cast<LONG>(in.Byte() % 40)};
    const HPS hps = GpiCreatePS(hab, hdc, &page, units | GPIT_NORMAL | GPIA_ASSOC);

    // A memory bitmap to draw on too, monochrome or in colour, and to
    // transfer pels to and from.
    const HDC hdcMem = DevOpenDC(hab, OD_MEMORY, "*", 0, nullptr, 0);
    SIZEL pageMem{0, 0};
    const HPS hpsMem = GpiCreatePS(hab, hdcMem, &pageMem, PU_PELS | GPIT_NORMAL | GPIA_ASSOC);
    BITMAPINFOHEADER bih{sizeof bih, static_cast<USHORT>(1 + in.Byte() % 16),
                         static_cast<USHORT>(1 + in.Byte() % 16), 1,
                         static_cast<USHORT>((in.Byte() & 1) ? 1 : 24)};
    const HBITMAP hbm = GpiCreateBitmap(hpsMem, &bih, 0, nullptr, nullptr);
    GpiSetBitmap(hpsMem, hbm);

    // The cap of 48 bounds the time one input takes, however long it is.
    for (int op = 0; op < 48 && in.n; ++op) {
        if (in.Byte() & 1) {
            // Not checked against a clip. A transfer from here can still draw on the window-like
            // surface, which is why the snapshot and the cleared list below are made afresh for
            // each checked call.
            DrawOne(in, hpsMem, hps, hbm);
            continue;
        }
        const Snapshot before(surface->buffer);
        surface->touched.clear();
        DrawOne(in, hps, hpsMem, hbm);
        CheckChanges(*surface, before);
    }

    GpiDestroyPS(hps);
    DevCloseDC(hdc);
    // A bitmap still selected in a presentation space cannot be deleted, so it is taken out first.
    // Each space is likewise destroyed before its device context is closed.
    GpiSetBitmap(hpsMem, 0);
    GpiDeleteBitmap(hbm);
    GpiDestroyPS(hpsMem);
    DevCloseDC(hdcMem);
    return 0;
}
