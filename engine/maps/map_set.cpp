// The checks of a map set's files as values: the .map's head, the lengths of
// the grid files and the objects container's "OBJECTS " lump.
#include <zal_map_set.hpp>

#include <duvazav_bytes.hpp>

#include <algorithm>
#include <array>
#include <cstring>

namespace zal::maps {

bool usable(MapSize size) { return size.width >= 1 && size.height >= 1 && size.cells() <= max_cells; }

int64_t tile_grid_length(MapSize size) { return tile_grid_start + 2 * size.cells(); }

int64_t byte_layer_length(MapSize size) { return ZAL_SIGNATURE_SIZE + size.cells(); }

bool read_signature(IFILE *stream, const unsigned char *signature) {
    unsigned char found[ZAL_SIGNATURE_SIZE];
    return iread(found, sizeof found, stream) == sizeof found && std::memcmp(found, signature, sizeof found) == 0;
}

MapHead read_map_head(IFILE *stream) {
    MapHead head;
    // Whether the record is whole is what a read of it gives; the fields
    // are then read as the stream gives them, past a short file's end too.
    unsigned char record[ZAL_WORLD_RECORD_SIZE];
    head.whole = iread(record, sizeof record, stream) == sizeof record;
    iseek(stream, ZAL_SIGNATURE_SIZE, 0);
    read_WORLD(&head.header, stream);
    return head;
}

ObjectsLump read_objects_lump(const FileBytes &file) {
    ObjectsLump lump;
    lump.lookup = find_lump(file, ZAL_OBJECTS_LUMP);
    const int64_t length = file.length();
    std::array<uint8_t, 12> head{};  // magic, lump count, directory offset
    if (file.read_at(ZAL_WAD_START, head) == head.size()) {
        const auto entries = duvazav::load_little<uint32_t>(&head[4]);
        const int64_t at = ZAL_WAD_START + int64_t{duvazav::load_little<int32_t>(&head[8])};
        lump.directory_in_file = entries == 0 || (at >= 0 && at + int64_t{entries} * ZAL_WAD_ENTRY_SIZE <= length);
    }
    std::array<uint8_t, 4> count{};
    if (!lump.found() || lump.lookup.position < 0 || file.read_at(lump.lookup.position, count) < count.size())
        return lump;
    lump.count = duvazav::load_little<int32_t>(count.data());
    const int64_t first = lump.first();
    lump.held = length < first ? 0 : (length - first) / ZAL_OBJECT_ENTRY_SIZE;
    // Complete records only: the last entry may lack its 32 trailing bytes.
    const int64_t whole = length < first + ZAL_OBJECT_RECORD_SIZE
                              ? 0
                              : (length - first - ZAL_OBJECT_RECORD_SIZE) / ZAL_OBJECT_ENTRY_SIZE + 1;
    lump.complete = std::clamp<int64_t>(*lump.count, 0, whole);
    return lump;
}

}  // namespace zal::maps
