// The grid passes over the tile grid and the two byte layers.
#include <resize/grid_pass.h>

#include "failed.h"
#include "file_steps.h"

#include <resize/map_file.h>

namespace resize {

std::optional<ResizeError> tile_pass(const OldLayer &old_tiles, const NewMap &map, Offsets at,
                                     const std::string &output, const Progress &progress) {
    progress("Processing Map\n");
    progress("Saving...\n");
    // A Failed thrown inside save_map ends in failure_of and becomes the result; an empty result
    // means save_map returned normally.
    return failure_of([&] { save_map(output, map.header, old_tiles, at); });
}

std::optional<ResizeError> layer_pass(const LayerKind &kind, const std::string &input, std::optional<OldLayer> opened,
                                      MapSize old_size, MapSize new_size, Offsets at, const std::string &output,
                                      const Progress &progress) {
    progress(kind.loading);
    // Opening belongs inside the work, so that a wrong signature also comes back as a value
    // instead of escaping as Failed.
    return failure_of([&] {
        // A layer given open keeps its own size; input and old_size count only when the file is
        // opened here.
        const OldLayer old = opened ? std::move(*opened) : open_layer(kind, open_input(input), input, old_size);
        progress(kind.processing);
        progress("Saving...\n");
        save_layer(kind, output, old, new_size, at);
    });
}

}  // namespace resize
