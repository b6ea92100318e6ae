// Pictures as PNG files: 8-bit RGB, top row first as the format wants it
// (the flip happens in CopyRowsTopDown).
#pragma once

#include "platform/base/pixels.h"

namespace pm::gpi {

// Writes the whole view, or its rectangle r (clipped to the view). False,
// with a message on nothing but the result, when the file cannot be written
// or the rectangle is empty.
bool WritePng(const char* path, const PixelView& view);
bool WritePng(const char* path, const PixelView& view, const Rect& r);
// Writes the whole view as 8-bit RGBA, the pels' top byte taken as their
// opacity (0 clear, 0xFF opaque): for pictures that leave the system with
// holes in them, such as the program's icon for a desktop's task bar.
bool WritePngWithAlpha(const char* path, const PixelView& view);

// Reads any PNG (alpha is dropped) into `out`, rows bottom-up. False when the
// file cannot be read, is no PNG, or is larger than 16384 x 16384 pels.
bool ReadPng(const char* path, PixelBuffer& out);

} // namespace pm::gpi
