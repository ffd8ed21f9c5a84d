// The byte layer files (.mz2 rooftops, .mz3 lightmaps): a signature, then one
// byte per cell, in the size of the tile grid.
#pragma once

namespace resize {

struct LayerKind {
    const char *extension;
    const unsigned char *signature;
    const char *loading;  // the pass's messages
    const char *processing;
};

extern const LayerKind rooftops;
extern const LayerKind lightmaps;

}  // namespace resize
