// The byte layer files (.mz2 rooftops, .mz3 lightmaps): a signature, then one
// byte per cell, in the size of the tile grid.
#pragma once

#include "block.h"
#include "map_size.h"

#include <cstdint>
#include <span>
#include <string>

struct LayerKind {
    const char *extension;
    const unsigned char *signature;
    const char *loading;     // the pass's messages
    const char *processing;
};

extern const LayerKind rooftops;
extern const LayerKind lightmaps;

// Ends the run on a wrong signature.
Block<uint8_t> load_layer(const LayerKind &kind, const std::string &name, MapSize size);

void save_layer(const LayerKind &kind, const std::string &name, std::span<const uint8_t> cells);
