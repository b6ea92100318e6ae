// WinDrawText: the one routine that places text for the standard controls,
// the menus and the message box.
//
// Our choices:
// - One call draws one line. The line ends at a '\n' (a '\r' before it is
//   dropped); with DT_WORDBREAK it ends earlier, after the last whole word
//   that fits the rectangle's width, and a word wider than the rectangle is
//   broken where it must be. The result counts the characters used up: those
//   drawn and, with DT_WORDBREAK, the blanks and the line break after them,
//   so that text + result is where the next line starts. Without
//   DT_WORDBREAK the '\n' is used up as well and the line is not cut.
// - Horizontally DT_LEFT, DT_CENTER or DT_RIGHT in the rectangle;
//   vertically the top (the default), DT_VCENTER or DT_BOTTOM, by the font's
//   largest ascender and descender.
// - DT_MNEMONIC: a '~' is not drawn and underlines the character after it
//   ("~~" is a '~').
// - DT_ERASERECT fills the rectangle with clrBack first. DT_QUERYEXTENT draws
//   nothing and sets *prcl to the rectangle the line would cover.
// - Text is not clipped to the rectangle; the presentation space clips.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>

#include "platform/gpi/surface.h"
#include "platform/win/text.h"

namespace pm::win {

namespace {

ULONG GpiFlags(ULONG flCmd) {
    return (flCmd & DT_MNEMONIC) ? gpi::TEXT_MNEMONIC : 0;
}

LONG Width(std::string_view s, ULONG flCmd) {
    return gpi::QueryTextWidth(s, GpiFlags(flCmd));
}

std::string_view TrimRight(std::string_view s) {
    while (!s.empty() && s.back() == ' ') {
        s.remove_suffix(1);
    }
    return s;
}

// Rectangles may span the whole LONG range, so the sums and differences of
// their edges are taken in 64 bits and brought back in range.
LONG Clamped(std::int64_t v) {
    return static_cast<LONG>(std::clamp<std::int64_t>(v, std::numeric_limits<LONG>::min(),
                                                      std::numeric_limits<LONG>::max()));
}

LONG Span(LONG lo, LONG hi) {
    return Clamped(std::int64_t{hi} - lo);
}

FONTMETRICS SystemFont() {
    FONTMETRICS fm{};
    HPS hps = WinGetPS(HWND_DESKTOP);
    GpiQueryFontMetrics(hps, sizeof fm, &fm);
    WinReleasePS(hps);
    return fm;
}

} // namespace

TextLine LayOutLine(std::string_view text, LONG cx, ULONG flCmd) {
    TextLine out;
    const std::size_t nl = text.find('\n');
    std::string_view line = text.substr(0, nl);
    const std::size_t cchBreak = nl == std::string_view::npos ? 0 : 1;
    if (!line.empty() && line.back() == '\r') {
        line.remove_suffix(1);
    }
    // An empty line uses up only its line break, however narrow the room.
    if (!(flCmd & DT_WORDBREAK) || line.empty() || Width(line, flCmd) <= cx) {
        out.cchShown = line.size();
        out.cchUsed =
            std::min(text.size(), (nl == std::string_view::npos ? text.size() : nl) + cchBreak);
        out.cxWidth = Width(line, flCmd);
        return out;
    }
    // The most whole words that fit.
    std::size_t cut = std::string_view::npos;
    for (std::size_t i = line.find(' '); i != std::string_view::npos; i = line.find(' ', i + 1)) {
        const std::string_view head = TrimRight(line.substr(0, i));
        if (head.empty()) {
            continue;
        }
        if (Width(head, flCmd) > cx) {
            break;
        }
        cut = i;
    }
    std::size_t used;
    if (cut != std::string_view::npos) {
        out.cchShown = TrimRight(line.substr(0, cut)).size();
        used = cut;
    } else {
        // A word wider than the line is broken where it must be.
        std::size_t n = 1;
        while (n < line.size() && Width(line.substr(0, n + 1), flCmd) <= cx) {
            ++n;
        }
        out.cchShown = n;
        used = n;
    }
    while (used < line.size() && line[used] == ' ') {
        ++used; // the blanks at a break vanish
    }
    if (used == line.size()) {
        used = std::min(text.size(), (nl == std::string_view::npos ? text.size() : nl) + cchBreak);
    }
    out.cchUsed = used;
    out.cxWidth = Width(line.substr(0, out.cchShown), flCmd);
    return out;
}

LONG LineHeight() {
    const FONTMETRICS fm = SystemFont();
    return fm.lMaxBaselineExt + fm.lExternalLeading;
}

TextExtent MeasureText(std::string_view text, LONG cx, ULONG flCmd) {
    TextExtent e;
    while (!text.empty()) {
        const TextLine line = LayOutLine(text, cx, flCmd | DT_WORDBREAK);
        ++e.cLines;
        e.cxWidest = std::max(e.cxWidest, line.cxWidth);
        text.remove_prefix(line.cchUsed);
    }
    return e;
}

void DrawTextLines(HPS hps, std::string_view text, const RECTL& r, LONG clrFore, ULONG flCmd) {
    const LONG cyLine = LineHeight();
    const FONTMETRICS fm = SystemFont();
    const TextExtent e = MeasureText(text, Span(r.xLeft, r.xRight), flCmd);
    const std::int64_t cyBlock = std::int64_t{e.cLines} * cyLine;
    LONG top = r.yTop;
    if (flCmd & DT_VCENTER) {
        top = Clamped(r.yTop - (std::int64_t{r.yTop} - r.yBottom - cyBlock) / 2);
    } else if (flCmd & DT_BOTTOM) {
        top = Clamped(r.yBottom + cyBlock);
    }
    const ULONG fl = (flCmd & (DT_CENTER | DT_RIGHT | DT_MNEMONIC)) | DT_WORDBREAK;
    while (!text.empty()) {
        RECTL line{r.xLeft, Clamped(std::int64_t{top} - fm.lMaxAscender - fm.lMaxDescender),
                   r.xRight, top};
        const LONG used =
            WinDrawText(hps, static_cast<LONG>(text.size()), text.data(), &line, clrFore, 0, fl);
        if (used <= 0) {
            break;
        }
        text.remove_prefix(static_cast<std::size_t>(used));
        top = Clamped(std::int64_t{top} - cyLine);
    }
}

} // namespace pm::win

using namespace pm;
using namespace pm::win;

LONG WinDrawText(HPS hps, LONG cchText, PCSZ pchText, PRECTL prcl, LONG clrFore, LONG clrBack,
                 ULONG flCmd) {
    if (!prcl || (!pchText && cchText != 0)) {
        return 0;
    }
    const std::string_view text(pchText ? pchText : "", cchText < 0
                                                            ? std::strlen(pchText)
                                                            : static_cast<std::size_t>(cchText));
    const RECTL r = *prcl;
    const TextLine line = LayOutLine(text, Span(r.xLeft, r.xRight), flCmd);
    FONTMETRICS fm{};
    if (!GpiQueryFontMetrics(hps, sizeof fm, &fm)) {
        return 0;
    }
    using I64 = std::int64_t;
    LONG x = r.xLeft;
    if (flCmd & DT_CENTER) {
        x = Clamped(r.xLeft + (I64{r.xRight} - r.xLeft - line.cxWidth) / 2);
    } else if (flCmd & DT_RIGHT) {
        x = Clamped(I64{r.xRight} - line.cxWidth);
    }
    LONG base = Clamped(I64{r.yTop} - fm.lMaxAscender);
    if (flCmd & DT_VCENTER) {
        base =
            Clamped(r.yBottom + (I64{r.yTop} - r.yBottom - fm.lMaxAscender - fm.lMaxDescender) / 2 +
                    fm.lMaxDescender);
    } else if (flCmd & DT_BOTTOM) {
        base = Clamped(I64{r.yBottom} + fm.lMaxDescender);
    }
    if (flCmd & DT_QUERYEXTENT) {
        *prcl = RECTL{x, Clamped(I64{base} - fm.lMaxDescender), Clamped(I64{x} + line.cxWidth),
                      Clamped(I64{base} + fm.lMaxAscender)};
        return static_cast<LONG>(line.cchUsed);
    }
    if (flCmd & DT_ERASERECT) {
        RECTL fill = r;
        WinFillRect(hps, &fill, clrBack);
    }
    if (line.cchShown > 0 && !gpi::DrawText(hps, POINTL{x, base}, text.substr(0, line.cchShown),
                                            clrFore, GpiFlags(flCmd))) {
        return 0;
    }
    return static_cast<LONG>(line.cchUsed);
}
