// The grid passes over the tile grid and the two byte layers.
#include "grid_pass.h"

#include "map_file.h"

namespace resize {

void tile_pass(const OldLayer &old_tiles, const NewMap &map, Offsets at, const std::string &output,
               const Progress &progress) {
    progress("Processing Map\n");
    progress("Saving...\n");
    save_map(output, map.header, old_tiles, at);
}

void layer_pass(const LayerKind &kind, const std::string &input, std::optional<OldLayer> opened, MapSize old_size,
                MapSize new_size, Offsets at, const std::string &output, const Progress &progress) {
    progress(kind.loading);
    const OldLayer old = opened ? std::move(*opened) : open_layer(kind, open_input(input), input, old_size);
    progress(kind.processing);
    progress("Saving...\n");
    save_layer(kind, output, old, new_size, at);
}

}  // namespace resize
