// The byte layer files (.mz2 rooftops, .mz3 lightmaps).
#include <resize/layer_file.h>

#include "file_steps.h"
#include "grid_copy.h"
#include "safe_output.h"

#include <zal_maps.h>

namespace resize {

// Describes the two byte layers and opens and writes them by the same steps, with the LayerKind
// supplying the signature.
const LayerKind rooftops = {".mz2", zal_rooftop_signature, "Loading Rooftops..\n", "Processing Rooftops\n"};
const LayerKind lightmaps = {".mz3", zal_lightmap_signature, "Loading Lightmaps..\n", "Processing Lightmaps\n"};

OldLayer open_layer(const LayerKind &kind, Stream in, const std::string &name, MapSize size) {
    check_signature(in.get(), kind.signature, name);
    // The cells begin right after the signature, and size is the old map's.
    return {InputFile(std::move(in)), ZAL_SIGNATURE_SIZE, size, 1};
}

void save_layer(const LayerKind &kind, const std::string &name, const OldLayer &old, MapSize size, Offsets at) {
    SafeOutput out(name);
    out.write(std::as_bytes(std::span(kind.signature, ZAL_SIGNATURE_SIZE)));
    copy_grid(old, size, at, out);
    // Committed last, once the signature and the whole grid are written.
    out.commit();
}

}  // namespace resize
