// Row writes: a memory bitmap drawn in solid mode takes each value exactly as
// putpixel would store it; anything else goes through putpixel itself.
#include "pixel_rows.h"

#include <allegro.h>
#include <allegro/internal/aintern.h>

#include <cstdint>
#include <cstring>

namespace zal::loaders {

namespace {

template <class T> void store(uint8_t *line, std::span<const int> values) {
    for (size_t x = 0; x < values.size(); ++x) {
        const T v = static_cast<T>(values[x]);
        std::memcpy(line + x * sizeof(T), &v, sizeof(T));
    }
}

// Three bytes, least significant first, as Allegro writes 24-bit pixels.
void store24(uint8_t *line, std::span<const int> values) {
    for (size_t x = 0; x < values.size(); ++x) {
        const auto v = static_cast<uint32_t>(values[x]);
        line[3 * x] = static_cast<uint8_t>(v);
        line[3 * x + 1] = static_cast<uint8_t>(v >> 8);
        line[3 * x + 2] = static_cast<uint8_t>(v >> 16);
    }
}

}  // namespace

bool writes_directly(BITMAP *bmp) {
    return is_memory_bitmap(bmp) && !is_sub_bitmap(bmp) && _drawing_mode == DRAW_MODE_SOLID;
}

std::span<uint32_t> row32(BITMAP *bmp, int y) {
    if (!writes_directly(bmp) || bitmap_color_depth(bmp) != 32) return {};
    return {reinterpret_cast<uint32_t *>(bmp->line[y]), static_cast<size_t>(bmp->w)};
}

void put_row(BITMAP *bmp, int y, std::span<const int> values) {
    if (writes_directly(bmp)) {
        uint8_t *line = bmp->line[y];
        switch (bitmap_color_depth(bmp)) {
            case 8: return store<uint8_t>(line, values);
            case 15:
            case 16: return store<uint16_t>(line, values);
            case 24: return store24(line, values);
            case 32: return store<uint32_t>(line, values);
            default: break;
        }
    }
    for (size_t x = 0; x < values.size(); ++x) putpixel(bmp, static_cast<int>(x), y, values[x]);
}

}  // namespace zal::loaders
