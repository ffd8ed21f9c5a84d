// The grid passes: the tile grid (pass 1) and the two byte layers (passes 2
// and 4), each cut or extended into the new map's file.
#pragma once

#include <resize/layer_file.h>
#include <resize/map_size.h>
#include <resize/old_layer.h>
#include <resize/progress.h>
#include <resize/resize_error.h>

#include <zal_maps.h>

#include <optional>
#include <string>

namespace resize {

// The new map, as the dialogue set it up.
struct NewMap {
    WORLD header{};
    MapSize size{};
};

// Each pass gives the failure it met, if any.
std::optional<ResizeError> tile_pass(const OldLayer &old_tiles, const NewMap &map, Offsets at,
                                     const std::string &output, const Progress &progress = no_progress);

// Opens the old layer unless it is given already open.
std::optional<ResizeError> layer_pass(const LayerKind &kind, const std::string &input, std::optional<OldLayer> opened,
                                      MapSize old_size, MapSize new_size, Offsets at, const std::string &output,
                                      const Progress &progress = no_progress);

}  // namespace resize
