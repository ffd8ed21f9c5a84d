// How the generated tileset pictures lay out their tiles: a square as near
// as can be, so that no side grows past a few thousand pixels.
#pragma once

#include <cstdint>

namespace zal::tiled {

struct TilesetLayout {
    uint32_t columns, rows;
};

inline TilesetLayout tileset_layout(uint32_t count) {
    uint32_t columns = 1;
    while (columns * columns < count) ++columns;
    return {columns, (count + columns - 1) / columns};
}

}  // namespace zal::tiled
