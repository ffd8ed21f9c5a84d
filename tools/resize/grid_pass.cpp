// The grid passes over the tile grid and the two byte layers.
#include "grid_pass.h"

#include "grid_copy.h"
#include "map_file.h"

#include <cstdio>

void tile_pass(std::span<const uint16_t> old_tiles, MapSize old_size, NewMap &map, Offsets at,
               const std::string &output) {
    std::fputs("Processing Map\n", stdout);
    copy_grid(old_tiles, old_size, map.tiles.cells(), map.size, at);
    std::fputs("Saving...\n", stdout);
    save_map(output, map.header, map.tiles.cells());
}

void layer_pass(const LayerKind &kind, const std::string &input, std::optional<Block<uint8_t>> loaded,
                MapSize old_size, std::span<uint8_t> cells, MapSize new_size, Offsets at, const std::string &output) {
    std::fputs(kind.loading, stdout);
    const Block<uint8_t> old = loaded ? std::move(*loaded) : load_layer(kind, input, old_size);
    std::fputs(kind.processing, stdout);
    copy_grid(old.cells(), old_size, cells, new_size, at);
    std::fputs("Saving...\n", stdout);
    save_layer(kind, output, cells);
}
