// The tile grid file (.map): signature, header record, then the cells.
#include "map_file.h"

#include "input_file.h"
#include "safe_output.h"
#include "stop.h"

#include <climits>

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
    const Stream in = open_input(name);
    check_signature(in.get(), zal_map_signature, name);
    OldMap old;
    read_WORLD(&old.header, in.get());
    if (old.header.version != ZAL_MAP_VERSION)
        stop("Current map version is 0x%x, but this is 0x%x\n", ZAL_MAP_VERSION, old.header.version);
    old.size = {old.header.width, old.header.height};
    if (!usable(old.size)) refuse_size(old.size, name);
    old.tiles = Block<uint16_t>(old.size.cells());
    // A file shorter than its grid leaves the cells not read at 0.
    iread(old.tiles.cells().data(), static_cast<int>(old.tiles.cells().size_bytes()), in.get());
    return old;
}

void save_map(const std::string &name, const WORLD &header, std::span<const uint16_t> tiles) {
    unsigned char record[ZAL_WORLD_RECORD_SIZE];
    pack_WORLD(&header, record);
    SafeOutput out(name);
    out.write(std::as_bytes(std::span(zal_map_signature)));
    out.write(std::as_bytes(std::span(record)));
    out.write(std::as_bytes(tiles));
    out.commit();
}
