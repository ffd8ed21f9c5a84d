// The tile grid file (.map): the old one opened and checked, the new one
// written.
#pragma once

#include <resize/map_size.h>
#include <resize/old_layer.h>
#include <resize/resize_error.h>

#include <zal_maps.h>

#include <string>
#include <variant>

namespace resize {

struct OldMap {
    WORLD header;
    OldLayer tiles;  // in the map's size
};

// Fails on a file that can't be opened, a wrong signature, a wrong version
// or an unusable size.
std::variant<OldMap, ResizeError> load_map(const std::string &name);

// The signature, the header, then the old tiles cut or extended to the
// header's size.
void save_map(const std::string &name, const WORLD &header, const OldLayer &old, Offsets at);

}  // namespace resize
