// The tile grid file (.map): the old one loaded and checked, the new one
// written.
#pragma once

#include "block.h"
#include "map_size.h"

#include <zal_maps.h>

#include <cstdint>
#include <span>
#include <string>

struct OldMap {
    WORLD header{};
    MapSize size{};
    Block<uint16_t> tiles;
};

// Ends the run on a wrong signature, a wrong version or an unusable size.
OldMap load_map(const std::string &name);

void save_map(const std::string &name, const WORLD &header, std::span<const uint16_t> tiles);
