// The old tile grid file (.map) opened and checked.
#pragma once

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

}  // namespace resize
