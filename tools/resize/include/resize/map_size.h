// Map sizes and offsets, the sizes a map may have, and the memory figure the
// dialogue shows.
#pragma once

#include <zal_map_set.hpp>

#include <cstdint>

namespace resize {

using zal::maps::MapSize;
using zal::maps::max_cells;
using zal::maps::usable;

struct Offsets {
    int32_t x;  // old column that becomes column 0
    int32_t y;  // old row that becomes row 0
};

// (width x height x 9) wrapped to 32 bits, in KB rounded down.
inline uint32_t memory_kb(MapSize size) {
    return static_cast<uint32_t>(size.width) * static_cast<uint32_t>(size.height) * 9u >> 10;
}

}  // namespace resize
