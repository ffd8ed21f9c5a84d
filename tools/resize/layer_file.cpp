// The byte layer files (.mz2 rooftops, .mz3 lightmaps).
#include "layer_file.h"

#include "input_file.h"
#include "safe_output.h"

#include <zal_maps.h>

const LayerKind rooftops = {".mz2", zal_rooftop_signature, "Loading Rooftops..\n", "Processing Rooftops\n"};
const LayerKind lightmaps = {".mz3", zal_lightmap_signature, "Loading Lightmaps..\n", "Processing Lightmaps\n"};

Block<uint8_t> load_layer(const LayerKind &kind, const std::string &name, MapSize size) {
    const Stream in = open_input(name);
    check_signature(in.get(), kind.signature, name);
    Block<uint8_t> cells(size.cells());
    // A file shorter than its layer leaves the cells not read at 0.
    iread(cells.cells().data(), static_cast<int>(cells.cells().size()), in.get());
    return cells;
}

void save_layer(const LayerKind &kind, const std::string &name, std::span<const uint8_t> cells) {
    SafeOutput out(name);
    out.write(std::as_bytes(std::span(kind.signature, ZAL_SIGNATURE_SIZE)));
    out.write(std::as_bytes(cells));
    out.commit();
}
