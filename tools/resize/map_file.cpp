// The tile grid file (.map): signature, header record, then the cells.
#include "map_file.h"

#include "input_file.h"
#include "safe_output.h"
#include "stop.h"

#include <climits>

namespace resize {

namespace {

// A size the resizer can't work with. A cell count of 0 or below goes to the
// allocator, whose report of a silly quantity ends the run; other sizes
// (too many cells, or both sides negative) get a message of their own.
[[noreturn]] void refuse_size(MapSize size, const std::string &name) {
    const int64_t cells = int64_t{size.width} * size.height;
    if (cells <= 0 && cells >= INT_MIN) M_get(static_cast<int>(cells), sizeof(uint16_t));
    stop("Map file '%s' gives the unusable size %dx%d\n", name.c_str(), size.width, size.height);
}

}  // namespace

OldMap load_map(const std::string &name) {
    Stream in = open_input(name);
    check_signature(in.get(), zal_map_signature, name);
    WORLD header{};
    read_WORLD(&header, in.get());
    if (header.version != ZAL_MAP_VERSION)
        stop("Current map version is 0x%x, but this is 0x%x\n", ZAL_MAP_VERSION, header.version);
    const MapSize size{header.width, header.height};
    if (!usable(size)) refuse_size(size, name);
    // A file shorter than its grid gives 0 for the cells it lacks.
    return {header, {InputFile(std::move(in)), ZAL_SIGNATURE_SIZE + ZAL_WORLD_RECORD_SIZE, size, 2}};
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
