// The tileset pictures of an exported map, as PNG files: the tiles of the
// game's tileset or in the preview's fixed colours, the rooftops as its tint and the lightmap as its
// brightness, one tile for each value.
#pragma once

#include "tiled_map.h"
#include "tileset.h"

#include <optional>
#include <string>

namespace zal::tiled {

// Writes the picture of the map's tileset (named "tiles", "roofs" or
// "light") to path, each tile of the map's tile size; the tiles that the
// game's tileset holds are its own, the others colours. A message on failure.
std::optional<std::string> write_tileset_image(const Tileset &tileset, int tile_size, const std::string &path,
                                               const mapset::Tileset *game = nullptr);

}  // namespace zal::tiled
