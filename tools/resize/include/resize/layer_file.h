// The byte layer files (.mz2 rooftops, .mz3 lightmaps): a signature, then one
// byte per cell, in the size of the tile grid.
#pragma once

#include <resize/map_size.h>
#include <resize/old_layer.h>

#include <string>

namespace resize {

struct LayerKind {
    const char *extension;
    const unsigned char *signature;
    const char *loading;     // the pass's messages
    const char *processing;
};

extern const LayerKind rooftops;
extern const LayerKind lightmaps;

// The old layer of an open file; fails on a wrong signature.
OldLayer open_layer(const LayerKind &kind, Stream in, const std::string &name, MapSize size);

// The signature, then the old layer's cells cut or extended to the new size.
void save_layer(const LayerKind &kind, const std::string &name, const OldLayer &old, MapSize size, Offsets at);

}  // namespace resize
