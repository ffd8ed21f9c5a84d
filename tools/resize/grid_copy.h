// The grid copy of the three layers: new cell (x, y) receives old cell
// (x + X, y + Y) where that cell lies inside the old layer; every other cell
// keeps the 0 it was allocated with. Whole row runs are copied at a time.
#pragma once

#include "map_size.h"

#include <algorithm>
#include <cstdint>
#include <span>

template <typename Cell>
void copy_grid(std::span<const Cell> from, MapSize from_size, std::span<Cell> to, MapSize to_size, Offsets at) {
    const int64_t x_begin = std::max<int64_t>(0, -int64_t{at.x});
    const int64_t x_end = std::min<int64_t>(to_size.width, int64_t{from_size.width} - at.x);
    const int64_t y_begin = std::max<int64_t>(0, -int64_t{at.y});
    const int64_t y_end = std::min<int64_t>(to_size.height, int64_t{from_size.height} - at.y);
    if (x_begin >= x_end) return;
    const auto run = static_cast<size_t>(x_end - x_begin);
    for (int64_t y = y_begin; y < y_end; ++y) {
        const auto source = from.subspan(static_cast<size_t>((y + at.y) * from_size.width + x_begin + at.x), run);
        std::ranges::copy(source, to.subspan(static_cast<size_t>(y * to_size.width + x_begin), run).begin());
    }
}
