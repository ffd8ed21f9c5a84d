// Map sizes and offsets, the sizes a map may have, and the memory figure the
// dialogue shows.
#pragma once

#include <zal_maps.h>

#include <cstdint>

namespace resize {

struct MapSize {
    int32_t width;
    int32_t height;
    // Only for usable sizes, whose cell count fits an int.
    int cells() const { return static_cast<int>(int64_t{width} * height); }
};

struct Offsets {
    int32_t x;  // old column that becomes column 0
    int32_t y;  // old row that becomes row 0
};

// The largest cell count whose .map file still fits a 32-bit stream length.
inline constexpr int64_t max_cells = (INT32_MAX - (ZAL_SIGNATURE_SIZE + ZAL_WORLD_RECORD_SIZE)) / 2;

inline bool usable(MapSize size) {
    return size.width >= 1 && size.height >= 1 && int64_t{size.width} * size.height <= max_cells;
}

// (width x height x 9) wrapped to 32 bits, in KB rounded down.
inline uint32_t memory_kb(MapSize size) {
    return static_cast<uint32_t>(size.width) * static_cast<uint32_t>(size.height) * 9u >> 10;
}

}  // namespace resize
