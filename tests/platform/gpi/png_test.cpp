/*
 * Sends a small drawing through the PNG writer and reader, then opens some of the written files
 * with libpng directly, so that row order and alpha are judged without relying on the project's
 * own reader. Pels are addressed with row 0 at the bottom, while the file begins with the top row.
 * The drawing tests share one picture and compare pel by pel. The files go under fixed names into
 * gtest's temporary directory.
 */
#include "platform/gpi/png.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include <png.h>

#include "tests/platform/gpi/fixture.h"

namespace {

using gpitest::MemoryCanvas;

std::string TempPath(const char* name) {
    return ::testing::TempDir() + name;
}

// Mixes a rounded, outlined half-tone box with a plain ground, so neighbouring pels differ and a
// shifted row or column shows up in the comparison.
void Draw(MemoryCanvas& c) {
    c.Clear(CLR_PALEGRAY);
    GpiSetColor(c.hps, CLR_DARKRED);
    GpiSetBackColor(c.hps, CLR_CYAN);
    GpiSetBackMix(c.hps, BM_OVERPAINT);
    GpiSetPattern(c.hps, PATSYM_HALFTONE);
    POINTL from{1, 1}, to{12, 9};
    GpiMove(c.hps, &from);
    GpiBox(c.hps, DRO_OUTLINEFILL, &to, 8, 8);
    // The upper bound is exclusive: 11 to 12 fills just row 11, the top one of a canvas 12 high. A
    // file written upside down would begin with the gray ground instead.
    RECTL top{0, 11, 16, 12};
    WinFillRect(c.hps, &top, CLR_RED);
}

TEST(Png, WriteAndReadBack) {
    MemoryCanvas c(16, 12);
    Draw(c);
    const std::string path = TempPath("gpi_png_roundtrip.png");
    ASSERT_TRUE(pm::gpi::WritePng(path.c_str(), c.View()));
    pm::PixelBuffer back;
    ASSERT_TRUE(pm::gpi::ReadPng(path.c_str(), back));
    ASSERT_EQ(back.Width(), 16);
    ASSERT_EQ(back.Height(), 12);
    for (int y = 0; y < 12; ++y) {
        for (int x = 0; x < 16; ++x) {
            ASSERT_EQ(back.At(x, y), c.At(x, y)) << x << "," << y;
        }
    }

    // The file itself is top row first: its first row is our red top row.
    png_image image;
    // libpng expects a zeroed structure with its version set before the read begins.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&image, path.c_str()));
    EXPECT_EQ(image.format & PNG_FORMAT_FLAG_ALPHA, 0u); // 8-bit RGB
    // The format has to be chosen before the buffer is sized, since PNG_IMAGE_SIZE is computed
    // from it: 16 x 12 x 3 bytes here.
    image.format = PNG_FORMAT_RGB;
    std::vector<png_byte> rgb(PNG_IMAGE_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr));
    EXPECT_EQ(rgb[0], 0xFF);
    EXPECT_EQ(rgb[1], 0x00);
    EXPECT_EQ(rgb[2], 0x00);
    std::remove(path.c_str());
}

TEST(Png, RectangleOfTheView) {
    MemoryCanvas c(16, 12);
    Draw(c);
    const std::string path = TempPath("gpi_png_part.png");
    // The rectangle asks for rows 3 to 19, but the canvas ends at row 11, so 12 - 3 = 9 rows
    // remain. Pel (0, 0) read back is pel (2, 3) of the canvas.
    ASSERT_TRUE(pm::gpi::WritePng(path.c_str(), c.View(), pm::Rect{2, 3, 10, 20}));
    pm::PixelBuffer back;
    ASSERT_TRUE(pm::gpi::ReadPng(path.c_str(), back));
    ASSERT_EQ(back.Width(), 8);
    ASSERT_EQ(back.Height(), 9); // clipped to the view
    for (int y = 0; y < 9; ++y) {
        for (int x = 0; x < 8; ++x) {
            ASSERT_EQ(back.At(x, y), c.At(x + 2, y + 3)) << x << "," << y;
        }
    }
    std::remove(path.c_str());
}

// The top byte of each pel becomes its opacity; the top row comes first.
TEST(Png, WithAlpha) {
    pm::PixelBuffer icon(2, 2);
    icon.View().At(0, 1) = 0xFF123456u; // top left, opaque
    icon.View().At(1, 0) = 0x00FFFFFFu; // bottom right, clear
    const std::string path = TempPath("gpi_png_alpha.png");
    ASSERT_TRUE(pm::gpi::WritePngWithAlpha(path.c_str(), icon.View()));
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&image, path.c_str()));
    EXPECT_NE(image.format & PNG_FORMAT_FLAG_ALPHA, 0u);
    image.format = PNG_FORMAT_RGBA;
    std::vector<png_byte> rgba(PNG_IMAGE_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr));
    // Row 1 comes first: 0xFF123456 gives 12 34 56 FF, then the unset pel (1, 1) gives four zeros.
    // The last pel keeps its white although its opacity is 0.
    const std::vector<png_byte> expected = {0x12, 0x34, 0x56, 0xFF, 0,    0,    0,    0, //
                                            0,    0,    0,    0,    0xFF, 0xFF, 0xFF, 0};
    EXPECT_EQ(rgba, expected);
    std::remove(path.c_str());
}

TEST(Png, Failures) {
    MemoryCanvas c(4, 4);
    EXPECT_FALSE(pm::gpi::WritePng("/nonexistent-dir/x.png", c.View()));
    // This rectangle lies wholly outside the 4 x 4 view, so clipping leaves no pels, and that
    // counts as a failure.
    EXPECT_FALSE(
        pm::gpi::WritePng(TempPath("gpi_empty.png").c_str(), c.View(), pm::Rect{5, 5, 9, 9}));
    EXPECT_FALSE(pm::gpi::WritePng(nullptr, c.View()));

    pm::PixelBuffer out(3, 3);
    EXPECT_FALSE(pm::gpi::ReadPng("/nonexistent-dir/x.png", out));
    const std::string text = TempPath("gpi_not_a.png");
    std::ofstream(text) << "not a picture\n";
    EXPECT_FALSE(pm::gpi::ReadPng(text.c_str(), out));
    EXPECT_EQ(out.Width(), 3); // left as it was
    std::remove(text.c_str());
}

} // namespace
