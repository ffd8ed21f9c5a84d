// The tile grid file (.map): the old one opened and checked, the new one
// written.
#pragma once

#include "grid_copy.h"
#include "map_size.h"

#include <zal_maps.h>

#include <string>

namespace resize {

struct OldMap {
    WORLD header;
    OldLayer tiles;  // in the map's size
};

// Ends the run on a wrong signature, a wrong version or an unusable size.
OldMap load_map(const std::string &name);

// The signature, the header, then the old tiles cut or extended to the
// header's size.
void save_map(const std::string &name, const WORLD &header, const OldLayer &old, Offsets at);

}  // namespace resize
