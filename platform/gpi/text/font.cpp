#include "platform/gpi/text/font.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include "platform/base/printline.h"

namespace pm::text {
namespace {

constexpr int PIXEL_SIZE = 12;
constexpr const char* FAMILY = "DejaVu Sans";

// One rendered character. The coverage rows are stored bottom-up like the
// pels they land on, trimmed to the pels the glyph actually covers.
struct Glyph {
    int left = 0;   // first column, relative to the pen
    int bottom = 0; // lowest row, relative to the baseline row
    int width = 0;
    int height = 0;
    int advance = 0;
    std::vector<std::uint8_t> coverage; // width * height, row 0 at the bottom
};

// Everything is rendered while loading and never changes afterwards, so
// drawing threads share it without a lock.
struct Font {
    bool available = false;
    Metrics metrics = FALLBACK_METRICS;
    std::array<Glyph, 256> glyphs{};
    std::vector<std::int8_t> kerning; // [left * 256 + right]; empty: no pair kerning

    int Kern(unsigned char left, unsigned char right) const {
        return kerning.empty() ? 0 : kerning[left * 256u + right];
    }
};

bool IsControl(unsigned c) {
    return c < 0x20 || (c >= 0x7F && c < 0xA0);
}

// 26.6 fixed point to whole pels.
int RoundPels(FT_Pos v) {
    return static_cast<int>((v + 32) >> 6);
}
int CeilPels(FT_Pos v) {
    return static_cast<int>((v + 63) >> 6);
}
int FloorPels(FT_Pos v) {
    return static_cast<int>(v >> 6);
}

struct FcConfigFree {
    void operator()(FcConfig* p) const { FcConfigDestroy(p); }
};
struct FcPatternFree {
    void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};

// The file and face index of DejaVu Sans, or an empty name. A private
// configuration keeps the process-wide one untouched and is freed again.
std::string FindFontFile(int& faceIndex) {
    std::unique_ptr<FcConfig, FcConfigFree> config(FcInitLoadConfigAndFonts());
    if (!config) {
        return {};
    }
    std::unique_ptr<FcPattern, FcPatternFree> pattern(FcPatternCreate());
    if (!pattern) {
        return {};
    }
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(FAMILY));
    FcPatternAddInteger(pattern.get(), FC_WEIGHT, FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern.get(), FC_SLANT, FC_SLANT_ROMAN);
    FcPatternAddInteger(pattern.get(), FC_WIDTH, FC_WIDTH_NORMAL);
    FcPatternAddBool(pattern.get(), FC_SCALABLE, FcTrue);
    FcConfigSubstitute(config.get(), pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    std::unique_ptr<FcPattern, FcPatternFree> match(
        FcFontMatch(config.get(), pattern.get(), &result));
    if (!match) {
        return {};
    }
    // fontconfig always offers some font; a different family would change
    // every layout, so only DejaVu Sans itself counts as found.
    bool family = false;
    FcChar8* name = nullptr;
    for (int i = 0; FcPatternGetString(match.get(), FC_FAMILY, i, &name) == FcResultMatch; ++i) {
        if (FcStrCmpIgnoreCase(name, reinterpret_cast<const FcChar8*>(FAMILY)) == 0) {
            family = true;
            break;
        }
    }
    FcChar8* file = nullptr;
    if (!family || FcPatternGetString(match.get(), FC_FILE, 0, &file) != FcResultMatch) {
        return {};
    }
    faceIndex = 0;
    FcPatternGetInteger(match.get(), FC_INDEX, 0, &faceIndex);
    return reinterpret_cast<const char*>(file);
}

// Copies the rendered bitmap of the slot, trimmed to its covered pels.
void TakeBitmap(const FT_GlyphSlot slot, Glyph& g) {
    const FT_Bitmap& bm = slot->bitmap;
    if (bm.pixel_mode != FT_PIXEL_MODE_GRAY || bm.width == 0 || bm.rows == 0) {
        return;
    }
    const int w = static_cast<int>(bm.width);
    const int h = static_cast<int>(bm.rows);
    // FreeType's row r (0 at the top) starts here whatever the pitch's sign.
    const auto rowTopDown = [&](int r) {
        const unsigned char* first =
            bm.pitch >= 0 ? bm.buffer : bm.buffer + static_cast<std::ptrdiff_t>(h - 1) * -bm.pitch;
        return first + static_cast<std::ptrdiff_t>(r) * bm.pitch;
    };
    int c0 = w, c1 = 0, r0 = h, r1 = 0; // covered columns [c0, c1), rows [r0, r1)
    for (int r = 0; r < h; ++r) {
        const unsigned char* row = rowTopDown(r);
        for (int c = 0; c < w; ++c) {
            if (row[c] != 0) {
                c0 = std::min(c0, c);
                c1 = std::max(c1, c + 1);
                r0 = std::min(r0, r);
                r1 = std::max(r1, r + 1);
            }
        }
    }
    if (c1 <= c0) {
        return;
    }
    g.width = c1 - c0;
    g.height = r1 - r0;
    g.left = slot->bitmap_left + c0;
    // Top row r of the bitmap covers the pel row bitmap_top - 1 - r.
    g.bottom = slot->bitmap_top - r1;
    g.coverage.resize(static_cast<std::size_t>(g.width) * g.height);
    for (int i = 0; i < g.height; ++i) {
        const unsigned char* row = rowTopDown(r1 - 1 - i) + c0;
        std::copy(row, row + g.width,
                  g.coverage.begin() + static_cast<std::ptrdiff_t>(i) * g.width);
    }
}

void RenderGlyphs(FT_Face face, Font& font) {
    std::array<FT_UInt, 256> index{};
    for (unsigned c = 0; c < 256; ++c) {
        if (IsControl(c)) {
            continue;
        }
        // A character the font lacks gets its missing-glyph box (index 0).
        index[c] = FT_Get_Char_Index(face, c);
        if (FT_Load_Glyph(face, index[c], FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP) != 0 ||
            FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0) {
            continue;
        }
        Glyph& g = font.glyphs[c];
        g.advance = std::max(0, RoundPels(face->glyph->advance.x));
        TakeBitmap(face->glyph, g);
    }
    if (!FT_HAS_KERNING(face)) {
        return;
    }
    font.kerning.assign(256 * 256, 0);
    bool any = false;
    for (unsigned a = 0; a < 256; ++a) {
        for (unsigned b = 0; index[a] != 0 && b < 256; ++b) {
            FT_Vector k{};
            if (index[b] != 0 &&
                FT_Get_Kerning(face, index[a], index[b], FT_KERNING_DEFAULT, &k) == 0 && k.x != 0) {
                font.kerning[a * 256 + b] =
                    static_cast<std::int8_t>(std::clamp(RoundPels(k.x), -64, 64));
                any = true;
            }
        }
    }
    if (!any) {
        font.kerning.clear();
    }
}

void ComputeMetrics(FT_Face face, Font& font) {
    const FT_Size_Metrics& sm = face->size->metrics;
    int ascender = CeilPels(sm.ascender);
    int descender = -FloorPels(sm.descender);
    int maxInc = 0;
    for (const Glyph& g : font.glyphs) {
        maxInc = std::max(maxInc, g.advance);
        if (g.height > 0) {
            ascender = std::max(ascender, g.bottom + g.height);
            descender = std::max(descender, -g.bottom);
        }
    }
    int sum = 0;
    for (unsigned char c : std::string_view(" abcdefghijklmnopqrstuvwxyz")) {
        sum += font.glyphs[c].advance;
    }
    const Glyph& x = font.glyphs['x'];
    Metrics& m = font.metrics;
    m.emHeight = PIXEL_SIZE;
    m.ascender = ascender;
    m.descender = descender;
    m.xHeight = x.height > 0 ? x.bottom + x.height : (ascender + 1) / 2;
    m.maxBaselineExt = ascender + descender;
    m.internalLeading = std::max(0, m.maxBaselineExt - m.emHeight);
    m.externalLeading = std::max(0, RoundPels(sm.height) - m.maxBaselineExt);
    m.aveCharWidth = (2 * sum + 27) / 54; // mean of 27 advances, rounded
    m.maxCharInc = maxInc;
}

Font Load() {
    Font font;
    int faceIndex = 0;
    const std::string file = FindFontFile(faceIndex);
    if (file.empty()) {
        PrintLine("system font: %s not found (Debian package fonts-dejavu-core); "
                  "texts will not be drawn",
                  FAMILY);
        return font;
    }
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) {
        PrintLine("system font: FreeType cannot start; texts will not be drawn");
        return font;
    }
    FT_Face face = nullptr;
    if (FT_New_Face(library, file.c_str(), faceIndex, &face) != 0 ||
        FT_Set_Pixel_Sizes(face, 0, PIXEL_SIZE) != 0) {
        PrintLine("system font: cannot load %s; texts will not be drawn", file.c_str());
    } else {
        RenderGlyphs(face, font);
        ComputeMetrics(face, font);
        font.available = true;
    }
    if (face != nullptr) {
        FT_Done_Face(face);
    }
    FT_Done_FreeType(library);
    return font;
}

// Loaded on first use, exactly once. Never destroyed: a thread that is still
// drawing while the process exits must not find it gone.
const Font& TheFont() {
    static const Font* const font = new Font(Load());
    return *font;
}

// Walks the text as it is set: calls place(glyph, pen, underlined) for every
// character with its pen position relative to the start, and returns the
// advance of the whole text. Advance and Draw both go through here.
template <class Place>
std::int64_t Layout(const Font& font, std::string_view text, unsigned flags, Place&& place) {
    std::int64_t pen = 0;
    int previous = -1;
    bool underline = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if ((flags & DRAW_MNEMONIC) != 0 && c == '~') {
            if (i + 1 < text.size() && text[i + 1] == '~') {
                ++i; // "~~": one literal tilde
            } else {
                underline = true;
                continue;
            }
        }
        if (previous >= 0) {
            pen += font.Kern(static_cast<unsigned char>(previous), c);
        }
        const Glyph& g = font.glyphs[c];
        place(g, pen, underline);
        pen += g.advance;
        previous = c;
        underline = false;
    }
    return pen;
}

std::uint32_t BlendPel(std::uint32_t d, std::uint32_t s, unsigned a) {
    if (a == 255) {
        return (d & 0xFF000000u) | s;
    }
    std::uint32_t out = d & 0xFF000000u;
    for (int shift = 0; shift <= 16; shift += 8) {
        const int dc = static_cast<int>((d >> shift) & 0xFFu);
        const int sc = static_cast<int>((s >> shift) & 0xFFu);
        out |= static_cast<std::uint32_t>(dc + (sc - dc) * static_cast<int>(a) / 255) << shift;
    }
    return out;
}

// Widened coordinates: a pen far along a long text must not overflow.
struct Box {
    std::int64_t x0, y0, x1, y1;
};

// The part of b inside area (which lies inside the buffer); empty when none.
Rect ClipBox(const Box& b, const Rect& area) {
    const auto clampX = [&](std::int64_t v) {
        return static_cast<int>(std::clamp<std::int64_t>(v, area.x0, area.x1));
    };
    const auto clampY = [&](std::int64_t v) {
        return static_cast<int>(std::clamp<std::int64_t>(v, area.y0, area.y1));
    };
    return {clampX(b.x0), clampY(b.y0), clampX(b.x1), clampY(b.y1)};
}

void Unite(Rect& acc, const Rect& r) {
    if (r.Empty()) {
        return;
    }
    acc = acc.Empty() ? r
                      : Rect{std::min(acc.x0, r.x0), std::min(acc.y0, r.y0), std::max(acc.x1, r.x1),
                             std::max(acc.y1, r.y1)};
}

} // namespace

const Metrics& SystemMetrics() {
    return TheFont().metrics;
}

bool Available() {
    return TheFont().available;
}

int Advance(std::string_view text, unsigned flags) {
    const std::int64_t pen =
        Layout(TheFont(), text, flags, [](const Glyph&, std::int64_t, bool) {});
    return static_cast<int>(std::clamp<std::int64_t>(pen, std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max()));
}

Rect Draw(const PixelView& dst, const Rect& clip, int x, int y, std::string_view text,
          std::uint32_t rgb, unsigned flags) {
    const Font& font = TheFont();
    const Rect area = clip.Intersect(dst.Bounds());
    if (!font.available || dst.bits == nullptr || area.Empty()) {
        return {};
    }
    rgb &= 0x00FFFFFFu;
    Rect touched;
    Layout(font, text, flags, [&](const Glyph& g, std::int64_t pen, bool underline) {
        const std::int64_t gx = x + pen;
        if (g.height > 0) {
            const Box box{gx + g.left, std::int64_t{y} + g.bottom, gx + g.left + g.width,
                          std::int64_t{y} + g.bottom + g.height};
            const Rect r = ClipBox(box, area);
            if (!r.Empty()) {
                for (int py = r.y0; py < r.y1; ++py) {
                    const std::uint8_t* cov =
                        g.coverage.data() + (py - box.y0) * g.width + (r.x0 - box.x0);
                    std::uint32_t* pel = dst.Row(py) + r.x0;
                    for (int px = r.x0; px < r.x1; ++px, ++pel, ++cov) {
                        if (*cov != 0) {
                            *pel = BlendPel(*pel, rgb, *cov);
                        }
                    }
                }
                Unite(touched, r);
            }
        }
        if (underline && g.advance > 0) {
            const std::int64_t uy = std::int64_t{y} - UNDERLINE_DROP;
            const Rect r = ClipBox({gx, uy, gx + g.advance, uy + 1}, area);
            if (!r.Empty()) {
                for (std::uint32_t* pel = dst.Row(r.y0) + r.x0; pel != dst.Row(r.y0) + r.x1;
                     ++pel) {
                    *pel = BlendPel(*pel, rgb, 255);
                }
                Unite(touched, r);
            }
        }
    });
    return touched;
}

} // namespace pm::text
