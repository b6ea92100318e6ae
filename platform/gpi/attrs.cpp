/*
 * Keeps the drawing attributes of a presentation space and turns them into paints. The setters
 * check the caller's colours, mixes and patterns first and store them under the space's mutex
 * afterwards, so a refused call leaves the attributes as they were. The paint functions rely on
 * those checks and do not repeat them. Colours are stored as indices and become pels only when a
 * paint is made, so one set of attributes serves targets of different depths.
 */
#include "platform/gpi/attrs.h"

#include <cstddef>
#include <cstring>
#include <mutex>

#include "platform/gpi/colors.h"
#include "platform/gpi/patterns.h"

namespace pm::gpi {

std::uint32_t ForegroundPel(LONG index, int bitCount) {
    std::uint32_t rgb = 0;
    ResolveColor(index, ColorRole::Foreground, rgb);
    return PelFor(rgb, bitCount);
}

std::uint32_t BackgroundPel(LONG index, int bitCount) {
    std::uint32_t rgb = 0;
    ResolveColor(index, ColorRole::Background, rgb);
    return PelFor(rgb, bitCount);
}

Paint AreaPaint(const Attributes& a, int bitCount) {
    // The pointer is used without a test because GpiSetPattern and SetAreaAttrs refuse a symbol
    // that FindPattern does not know. A new way to set the pattern must make the same check.
    const PatternBits* bits = FindPattern(a.pattern);
    return Paint::Area(*bits, ForegroundPel(a.areaColor, bitCount),
                       BackgroundPel(a.areaBackColor, bitCount), a.backMix == BM_OVERPAINT);
}

Paint LinePaint(const Attributes& a, int bitCount) {
    return Paint::Solid(ForegroundPel(a.lineColor, bitCount));
}

} // namespace pm::gpi

using namespace pm::gpi;

namespace {

bool IsBackMix(LONG mix) {
    return mix == BM_DEFAULT || mix == BM_OVERPAINT || mix == BM_LEAVEALONE;
}
// The default is stored as BM_LEAVEALONE, so AreaPaint has to tell only BM_OVERPAINT from the
// rest.
LONG BackMixValue(LONG mix) {
    return mix == BM_DEFAULT ? BM_LEAVEALONE : mix;
}

// Reads one field of a bundle the caller may have laid out in a record of
// its own (the program hands over its body record as an area bundle).
template <class T>
T Field(const void* bundle, std::size_t offset) {
    T v;
    // Copying bytes makes no demand on the alignment or declared type of the caller's record. T
    // must be the field's exact type, since its size decides how much is read.
    std::memcpy(&v, static_cast<const BYTE*>(bundle) + offset, sizeof v);
    return v;
}

// The mask bits accepted for areas; GpiSetAttrs refuses a call with a bit outside them in either
// mask.
constexpr ULONG AREA_BITS =
    ABB_COLOR | ABB_BACK_COLOR | ABB_MIX_MODE | ABB_BACK_MIX_MODE | ABB_SYMBOL;
constexpr ULONG LINE_BITS = LBB_COLOR;

// GpiSetAttrs passes masks that do not overlap. The bundle is read only for bits in fromBundle and
// may be null when that is 0.
BOOL SetAreaAttrs(PresentationSpace& ps, ULONG fromBundle, ULONG toDefault, const void* bundle) {
    // Every value is checked before any is set, so a refused call changes nothing.
    Attributes given;
    if (fromBundle & ABB_COLOR) {
        given.areaColor = Field<LONG>(bundle, offsetof(AREABUNDLE, lColor));
        if (!IsColorIndex(given.areaColor)) {
            return FALSE;
        }
    }
    if (fromBundle & ABB_BACK_COLOR) {
        given.areaBackColor = Field<LONG>(bundle, offsetof(AREABUNDLE, lBackColor));
        if (!IsColorIndex(given.areaBackColor)) {
            return FALSE;
        }
    }
    if (fromBundle & ABB_MIX_MODE) {
        // Checked but not stored: the two accepted values both mean overpaint, so there is nothing
        // to remember.
        const LONG mix = Field<USHORT>(bundle, offsetof(AREABUNDLE, usMixMode));
        if (mix != FM_DEFAULT && mix != FM_OVERPAINT) {
            return FALSE;
        }
    }
    if (fromBundle & ABB_BACK_MIX_MODE) {
        const LONG mix = Field<USHORT>(bundle, offsetof(AREABUNDLE, usBackMixMode));
        if (!IsBackMix(mix)) {
            return FALSE;
        }
        given.backMix = BackMixValue(mix);
    }
    if (fromBundle & ABB_SYMBOL) {
        given.pattern = Field<USHORT>(bundle, offsetof(AREABUNDLE, usSymbol));
        if (FindPattern(given.pattern) == nullptr) {
            return FALSE;
        }
    }
    // `given` holds the defaults wherever the bundle was not read.
    const ULONG set = fromBundle | toDefault;
    // Taken only after the checks; the fields then change together, so a thread holding the mutex
    // does not see half of a bundle applied.
    std::lock_guard lock(ps.mutex);
    if (set & ABB_COLOR) {
        ps.attrs.areaColor = given.areaColor;
    }
    if (set & ABB_BACK_COLOR) {
        ps.attrs.areaBackColor = given.areaBackColor;
    }
    if (set & ABB_BACK_MIX_MODE) {
        ps.attrs.backMix = given.backMix;
    }
    if (set & ABB_SYMBOL) {
        ps.attrs.pattern = given.pattern;
    }
    return TRUE;
}

BOOL SetLineAttrs(PresentationSpace& ps, ULONG fromBundle, ULONG toDefault, const void* bundle) {
    // This value stands when the colour is asked for through the default mask, since the bundle is
    // then not read.
    LONG color = CLR_DEFAULT;
    if (fromBundle & LBB_COLOR) {
        color = Field<LONG>(bundle, offsetof(LINEBUNDLE, lColor));
        if (!IsColorIndex(color)) {
            return FALSE;
        }
    }
    std::lock_guard lock(ps.mutex);
    if ((fromBundle | toDefault) & LBB_COLOR) {
        ps.attrs.lineColor = color;
    }
    return TRUE;
}

} // namespace

BOOL GpiSetColor(HPS hps, LONG lColor) {
    // The shared pointer keeps the space alive until the call returns, even if its handle is
    // destroyed meanwhile on another thread.
    std::shared_ptr<PresentationSpace> ps = FindPs(hps);
    if (!ps || !IsColorIndex(lColor)) {
        return FALSE;
    }
    std::lock_guard lock(ps->mutex);
    ps->attrs.lineColor = lColor;
    ps->attrs.areaColor = lColor;
    ps->attrs.textColor = lColor;
    return TRUE;
}

LONG GpiQueryColor(HPS hps) {
    std::shared_ptr<PresentationSpace> ps = FindPs(hps);
    if (!ps) {
        return CLR_ERROR;
    }
    std::lock_guard lock(ps->mutex);
    // GpiSetColor gives lines, areas and text one colour, but GpiSetAttrs can make them differ;
    // the line's colour is the one reported.
    return ps->attrs.lineColor;
}

BOOL GpiSetBackColor(HPS hps, LONG lColor) {
    std::shared_ptr<PresentationSpace> ps = FindPs(hps);
    if (!ps || !IsColorIndex(lColor)) {
        return FALSE;
    }
    std::lock_guard lock(ps->mutex);
    ps->attrs.areaBackColor = lColor;
    return TRUE;
}

BOOL GpiSetBackMix(HPS hps, LONG lMixMode) {
    std::shared_ptr<PresentationSpace> ps = FindPs(hps);
    if (!ps || !IsBackMix(lMixMode)) {
        return FALSE;
    }
    std::lock_guard lock(ps->mutex);
    ps->attrs.backMix = BackMixValue(lMixMode);
    return TRUE;
}

BOOL GpiSetPattern(HPS hps, LONG lPatternSymbol) {
    std::shared_ptr<PresentationSpace> ps = FindPs(hps);
    if (!ps || FindPattern(lPatternSymbol) == nullptr) {
        return FALSE;
    }
    std::lock_guard lock(ps->mutex);
    ps->attrs.pattern = lPatternSymbol;
    return TRUE;
}

BOOL GpiSetAttrs(HPS hps, LONG lPrimType, ULONG flAttrMask, ULONG flDefMask, PBUNDLE ppbunAttrs) {
    std::shared_ptr<PresentationSpace> ps = FindPs(hps);
    if (!ps) {
        return FALSE;
    }
    // A bit in both masks takes the default.
    const ULONG fromBundle = flAttrMask & ~flDefMask;
    // With ABB_COLOR and ABB_SYMBOL in the attribute mask and ABB_SYMBOL also in the default mask,
    // only ABB_COLOR is left to read. When nothing is left, a null bundle is fine.
    if (fromBundle != 0 && ppbunAttrs == nullptr) {
        return FALSE;
    }
    switch (lPrimType) {
        case PRIM_AREA:
            if (((flAttrMask | flDefMask) & ~AREA_BITS) != 0) {
                return FALSE;
            }
            return SetAreaAttrs(*ps, fromBundle, flDefMask, ppbunAttrs);
        case PRIM_LINE:
            if (((flAttrMask | flDefMask) & ~LINE_BITS) != 0) {
                return FALSE;
            }
            return SetLineAttrs(*ps, fromBundle, flDefMask, ppbunAttrs);
        default:
            return FALSE;
    }
}

LONG GpiQueryLogColorTable(HPS hps, ULONG flOptions, LONG lStart, LONG lCount, PLONG alArray) {
    // The last index, lStart + lCount - 1, may not exceed CLR_PALEGRAY. The test subtracts the
    // count from the constant instead of adding it to lStart, so a huge count cannot overflow; it
    // relies on lCount < 0 having been refused first. A count of 0 needs no array and returns 0.
    if (!FindPs(hps) || flOptions != 0 || lCount < 0 || lStart < CLR_WHITE ||
        lStart > CLR_PALEGRAY + 1 - lCount || (lCount > 0 && alArray == nullptr)) {
        return QLCT_ERROR;
    }
    for (LONG i = 0; i < lCount; ++i) {
        std::uint32_t rgb = 0;
        ResolveColor(lStart + i, ColorRole::Foreground, rgb);
        alArray[i] = static_cast<LONG>(rgb);
    }
    return lCount;
}
