/*
 * Turns pel views into PNG files and back through libpng's simplified png_image calls. The three
 * writers share WriteRows, which clips, copies the rows top-down, splits each word into colour
 * bytes and hands them to libpng. ReadPng goes the other way: header first, then the size check,
 * decoding, dropping alpha and turning the rows over.
 */
#include "platform/gpi/png.h"

#include <bit>
#include <cstring>
#include <new>
#include <vector>

#include <png.h>

namespace pm::gpi {

namespace {

constexpr png_uint_32 MAX_SIDE = 16384;
static_assert(std::endian::native == std::endian::little, "BGRA bytes are read as XRGB words");

// Writes the rectangle c of the view; with alpha the pels' top byte becomes
// a fourth channel.
bool WriteRows(const char* path, const PixelView& view, const Rect& r, bool alpha) {
    // A rectangle partly outside the view writes just the part inside; one wholly outside becomes
    // empty and fails below.
    const Rect c = r.Intersect(view.Bounds());
    if (path == nullptr || c.Empty() || view.bits == nullptr) {
        return false;
    }
    const auto w = static_cast<std::size_t>(c.Width());
    const auto h = static_cast<std::size_t>(c.Height());
    const std::size_t channels = alpha ? 4 : 3;
    std::vector<std::uint32_t> rows;
    std::vector<png_byte> bytes;
    try {
        rows.resize(w * h);
        bytes.resize(w * h * channels);
    } catch (const std::bad_alloc&) {
        return false;
    }
    CopyRowsTopDown(view, c, rows.data(), static_cast<std::ptrdiff_t>(w));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        png_byte* p = &bytes[channels * i];
        // 0x00123456 becomes 0x12, 0x34, 0x56, the red, green, blue order of the RGB formats.
        p[0] = static_cast<png_byte>(rows[i] >> 16);
        p[1] = static_cast<png_byte>(rows[i] >> 8);
        p[2] = static_cast<png_byte>(rows[i]);
        if (alpha) {
            p[3] = static_cast<png_byte>(rows[i] >> 24);
        }
    }
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(w);
    image.height = static_cast<png_uint_32>(h);
    image.format = alpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
    // The 0 says the samples are 8-bit already; the stride counts png_byte components, with no
    // padding between rows.
    const int ok = png_image_write_to_file(&image, path, 0, bytes.data(),
                                           static_cast<png_int_32>(w * channels), nullptr);
    png_image_free(&image);
    return ok != 0;
}

} // namespace

bool WritePng(const char* path, const PixelView& view) {
    return WriteRows(path, view, view.Bounds(), false);
}

bool WritePng(const char* path, const PixelView& view, const Rect& r) {
    return WriteRows(path, view, r, false);
}

bool WritePngWithAlpha(const char* path, const PixelView& view) {
    return WriteRows(path, view, view.Bounds(), true);
}

bool ReadPng(const char* path, PixelBuffer& out) {
    if (path == nullptr) {
        return false;
    }
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path)) {
        png_image_free(&image);
        return false;
    }
    // Just the header has been read here, so an oversized picture is refused before its pels are
    // allocated. At the limit topDown takes 16384 * 16384 * 4 bytes, 1 GiB.
    if (image.width == 0 || image.height == 0 || image.width > MAX_SIDE ||
        image.height > MAX_SIDE) {
        png_image_free(&image);
        return false;
    }
    // BGRA bytes are 0xAARRGGBB words on this little-endian machine.
    image.format = PNG_FORMAT_BGRA;
    const int w = static_cast<int>(image.width);
    const int h = static_cast<int>(image.height);
    std::vector<std::uint32_t> topDown;
    // Built apart from out, which keeps its old picture on failure and is replaced by the move at
    // the end.
    PixelBuffer result;
    try {
        topDown.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
        result = PixelBuffer(w, h);
    } catch (const std::bad_alloc&) {
        png_image_free(&image);
        return false;
    }
    if (!png_image_finish_read(&image, nullptr, topDown.data(), w * 4, nullptr)) {
        png_image_free(&image);
        return false;
    }
    for (std::uint32_t& p : topDown) {
        // Drops alpha without blending: 0x80123456 becomes 0x00123456.
        p &= 0x00FFFFFFu;
    }
    // Seen as bottom-up rows, the file's rows are upside down; turning them
    // over once more puts them right.
    const PixelView file{topDown.data(), w, h, w};
    CopyRowsTopDown(file, file.Bounds(), result.View().bits, w);
    out = std::move(result);
    return true;
}

} // namespace pm::gpi
