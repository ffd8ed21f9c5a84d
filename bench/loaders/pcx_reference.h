// The PCX reference: a plain decoder. It reads the header and palette,
// decodes each row's planes one code at a time from 256 KB blocks, and
// stores 32-bit pixels through a palette table (index 0 transparent) or by
// shifting the three components into place.
#pragma once

#include "block_reader.h"
#include "pixel_buffer.h"

#include <allegro.h>

#include <array>
#include <vector>

namespace loaderbench {

inline Buffer plain_pcx(const char *path, uint32_t transparent) {
    std::array<uint8_t, 128> header{};
    std::array<uint8_t, 768> palette{};
    const int fd = open(path, O_RDONLY);
    if (fd < 0) return {};
    (void)!pread(fd, header.data(), header.size(), 0);
    const off_t length = lseek(fd, 0, SEEK_END);
    (void)!pread(fd, palette.data(), palette.size(), length - 768);
    close(fd);

    const size_t width = header[8] + 256u * header[9] + 1;
    const size_t height = header[10] + 256u * header[11] + 1;
    const size_t planes = header[65];
    const size_t line = header[66] + 256u * header[67];
    Buffer out = new_pixels(width, height);
    std::vector<uint8_t> row(planes * line);
    BlockReader in(path, 128);
    size_t run = 0;
    uint8_t value = 0;

    uint32_t table[256];
    for (size_t v = 0; v < 256; ++v)
        table[v] = static_cast<uint32_t>(palette[3 * v] << _rgb_r_shift_32 | palette[3 * v + 1] << _rgb_g_shift_32 |
                                         palette[3 * v + 2] << _rgb_b_shift_32);
    table[0] = transparent;

    for (size_t y = 0; y < height; ++y) {
        for (size_t n = 0; n < row.size();) {
            if (run == 0) {
                const uint8_t b = in.next();
                if (b < 0xC0) {
                    row[n++] = b;
                    continue;
                }
                run = b & 0x3F;
                value = in.next();
            }
            for (; run > 0 && n < row.size(); --run) row[n++] = value;
        }
        uint32_t *pixels = out.row(y);
        if (planes == 1) {
            for (size_t x = 0; x < width; ++x) pixels[x] = table[row[x]];
        } else {
            for (size_t x = 0; x < width; ++x)
                pixels[x] = static_cast<uint32_t>(row[x] << _rgb_r_shift_32 | row[line + x] << _rgb_g_shift_32 |
                                                  row[2 * line + x] << _rgb_b_shift_32);
        }
    }
    return out;
}

}  // namespace loaderbench
