// The tile grid file (.map): signature, header record, then the cells.
#include <resize/map_file.h>

#include "failed.h"
#include "file_steps.h"
#include "grid_copy.h"
#include "safe_output.h"

#include <resize/input_file.h>

namespace resize {

namespace {

OldMap read_map(const std::string &name) {
    Stream in = open_input(name);
    check_signature(in.get(), zal_map_signature, name);
    const zal::maps::MapHead head = zal::maps::read_map_head(in.get());
    if (!head.current()) fail(wrong_version(name, head.header.version));
    const MapSize size = head.size();
    if (!usable(size)) fail(unusable_size(name, size));
    // A file shorter than its grid gives 0 for the cells it lacks.
    return {head.header, {InputFile(std::move(in)), zal::maps::tile_grid_start, size, 2}};
}

}  // namespace

std::variant<OldMap, ResizeError> load_map(const std::string &name) {
    return result_of<OldMap>([&] { return read_map(name); });
}

void save_map(const std::string &name, const WORLD &header, const OldLayer &old, Offsets at) {
    unsigned char record[ZAL_WORLD_RECORD_SIZE];
    pack_WORLD(&header, record);
    SafeOutput out(name);
    out.write(std::as_bytes(std::span(zal_map_signature)));
    out.write(std::as_bytes(std::span(record)));
    copy_grid(old, {header.width, header.height}, at, out);
    out.commit();
}

}  // namespace resize
