// Text in the system font and its metrics, through the font module.
#include <algorithm>
#include <cstring>

#include "platform/gpi/attrs.h"
#include "platform/gpi/colors.h"
#include "platform/gpi/drawcall.h"
#include "platform/gpi/text/font.h"

namespace pm::gpi {

namespace {

unsigned FontFlags(ULONG flags) {
    return (flags & TEXT_MNEMONIC) ? text::DRAW_MNEMONIC : 0u;
}

} // namespace

// Checks the colour and the presentation space first, so a bad one fails with FALSE. A null canvas
// after that still returns TRUE, with nothing drawn.
BOOL DrawText(HPS hps, POINTL pt, std::string_view str, LONG lColor, ULONG flags) {
    if (!IsColorIndex(lColor)) {
        return FALSE;
    }
    DrawCall s(hps);
    if (!s.Ok()) {
        return FALSE;
    }
    Canvas* c = s.Out();
    if (c == nullptr) {
        return TRUE;
    }
    std::uint32_t rgb = 0;
    ResolveColor(lColor, ColorRole::Foreground, rgb);
    // The clamp comes before the origin is added, so an extreme coordinate from the caller cannot
    // run the sum out of range.
    const int x = std::clamp<LONG>(pt.x, -DEVICE_LIMIT, DEVICE_LIMIT) + c->Origin().x;
    const int y = std::clamp<LONG>(pt.y, -DEVICE_LIMIT, DEVICE_LIMIT) + c->Origin().y;
    // The whole text is laid out again for each clip box and cut to it. The boxes must not
    // overlap, or a partly covered pel would be blended twice.
    for (const pixman_box32_t& b : c->ClipBoxes()) {
        const Rect clip{b.x1, b.y1, b.x2, b.y2};
        const Rect touched = text::Draw(c->Pixels(), clip, x, y, str, rgb, FontFlags(flags));
        c->Touch(touched.Intersect(clip));
        // Blended edges are grey; a monochrome bitmap holds only set and clear bits.
        if (c->BitCount() == 1) {
            const Rect t = touched.Intersect(clip);
            for (int row = t.y0; row < t.y1; ++row) {
                std::uint32_t* p = c->Pixels().Row(row);
                for (int col = t.x0; col < t.x1; ++col) {
                    p[col] = PelFor(p[col], 1);
                }
            }
        }
    }
    return TRUE;
}

LONG QueryTextWidth(std::string_view str, ULONG flags) {
    return text::Advance(str, FontFlags(flags));
}

} // namespace pm::gpi

BOOL GpiQueryFontMetrics(HPS hps, LONG lMetricsLength, PFONTMETRICS pfmMetrics) {
    // A length of 0 is valid even with a null buffer: the call then only checks the presentation
    // space.
    if (!pm::gpi::FindPs(hps) || lMetricsLength < 0 ||
        (lMetricsLength > 0 && pfmMetrics == nullptr)) {
        return FALSE;
    }
    const pm::text::Metrics& m = pm::text::SystemMetrics();
    FONTMETRICS fm{};
    // The structure starts zeroed and at most FACESIZE - 1 characters are copied, so both names
    // stay terminated.
    std::strncpy(fm.szFamilyname, "DejaVu Sans", FACESIZE - 1);
    std::strncpy(fm.szFacename, "DejaVu Sans", FACESIZE - 1);
    fm.lEmHeight = m.emHeight;
    fm.lXHeight = m.xHeight;
    fm.lMaxAscender = m.ascender;
    fm.lMaxDescender = m.descender;
    fm.lLowerCaseAscent = m.ascender;
    fm.lLowerCaseDescent = m.descender;
    fm.lInternalLeading = m.internalLeading;
    fm.lExternalLeading = m.externalLeading;
    fm.lAveCharWidth = m.aveCharWidth;
    fm.lMaxCharInc = m.maxCharInc;
    fm.lEmInc = m.emHeight;
    fm.lMaxBaselineExt = m.maxBaselineExt;
    if (lMetricsLength > 0) {
        // A short buffer gets just the leading bytes of the structure; in a longer one, the bytes
        // past the structure stay as they were.
        std::memcpy(pfmMetrics, &fm,
                    std::min<std::size_t>(static_cast<std::size_t>(lMetricsLength), sizeof fm));
    }
    return TRUE;
}
