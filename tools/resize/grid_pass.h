// The grid passes: the tile grid (pass 1) and the two byte layers (passes 2
// and 4), each copied into the new map and saved.
#pragma once

#include "block.h"
#include "layer_file.h"
#include "map_size.h"

#include <zal_maps.h>

#include <cstdint>
#include <optional>
#include <string>

// The new map, as the dialogue set it up.
struct NewMap {
    WORLD header{};
    MapSize size{};
    Block<uint16_t> tiles;
    Block<uint8_t> rooftops;
    Block<uint8_t> lightmaps;
};

void tile_pass(std::span<const uint16_t> old_tiles, MapSize old_size, NewMap &map, Offsets at,
               const std::string &output);

// Loads the old layer unless it is given already loaded.
void layer_pass(const LayerKind &kind, const std::string &input, std::optional<Block<uint8_t>> loaded,
                MapSize old_size, std::span<uint8_t> cells, MapSize new_size, Offsets at, const std::string &output);
