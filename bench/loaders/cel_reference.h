// The CEL reference: read() of the header and palette, a table of the 256
// pixel values (as Allegro converts a 0 to 63 palette, index 0
// transparent), then read() of the pixels in 256 KB blocks through it.
#pragma once

#include "block_reader.h"
#include "pixel_buffer.h"

#include <allegro.h>

#include <algorithm>
#include <array>
#include <vector>

namespace loaderbench {

inline Buffer plain_cel(const char *path, uint32_t transparent) {
    BlockReader in(path);
    std::array<uint8_t, 800> header{};
    in.read(header);
    const size_t width = header[2] + 256u * header[3];
    const size_t height = header[4] + 256u * header[5];
    uint32_t table[256];
    for (size_t v = 0; v < 256; ++v) {
        const auto scaled = [&](size_t c) { return _rgb_scale_6[std::min<uint8_t>(header[32 + 3 * v + c], 63)]; };
        table[v] = static_cast<uint32_t>(makecol32(scaled(0), scaled(1), scaled(2)));
    }
    table[0] = transparent;
    Buffer out = new_pixels(width, height);
    std::vector<uint8_t> row(width);
    for (size_t y = 0; y < height; ++y) {
        in.read(row);
        uint32_t *pixels = out.row(y);
        for (size_t x = 0; x < width; ++x) pixels[x] = table[row[x]];
    }
    return out;
}

}  // namespace loaderbench
