// A CEL file opened for reading: magic 0x19 0x91, width and height, a
// 256-entry palette at byte 32, then one byte per pixel from byte 800, read
// a row at a time through a block of 256 KB (or the file's length, if less).
#pragma once

#include "block_input.h"
#include "support_guards.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace zal::loaders {

constexpr size_t cel_palette_offset = 32;
constexpr size_t cel_pixels_offset = 800;

class CelFile {
public:
    // Opens the file and checks its magic ("CEL header invalid for image")
    // and its size against zal_max_pixels. The block comes from M_get, so an
    // empty file ends in its panic, as when the whole file was read at once.
    explicit CelFile(const char *name);
    CelFile(const CelFile &) = delete;
    CelFile &operator=(const CelFile &) = delete;

    int width = 0;
    int height = 0;
    // The 800 bytes before the pixels; those past the end of a short file are 0.
    std::array<uint8_t, cel_pixels_offset> header{};

    // The next row's width bytes; past the end of the file they are 0.
    void next_row(std::span<uint8_t> row) { in_.read(row); }

private:
    Stream stream_;
    Block<uint8_t> block_;
    BlockInput in_;
};

}  // namespace zal::loaders
