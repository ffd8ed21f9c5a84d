// A CEL file read whole into memory: magic 0x19 0x91, width and height, a
// 256-entry palette at byte 32 and one byte per pixel from byte 800.
#pragma once

#include "byte_cursor.h"
#include "support_guards.h"

#include <cstddef>
#include <cstdint>

namespace zal::loaders {

constexpr size_t cel_palette_offset = 32;
constexpr size_t cel_pixels_offset = 800;

struct CelFile {
    Block<uint8_t> image;
    size_t length = 0;
    int width = 0;
    int height = 0;

    // Bytes past the end of a file cut short read as 0.
    ByteCursor bytes() const { return ByteCursor({image.get(), length}); }
    size_t row_offset(int y) const { return cel_pixels_offset + static_cast<size_t>(y) * static_cast<size_t>(width); }
};

// Reads the file and checks its magic ("CEL header invalid for image") and
// its size against zal_max_pixels.
CelFile read_cel(const char *name);

}  // namespace zal::loaders
