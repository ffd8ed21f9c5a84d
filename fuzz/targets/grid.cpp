// Fuzz target "grid": the map header and the three grid passes of resize on
// arbitrary map files, sizes and offsets. Input: the new width and height
// and the X and Y offsets (4 bytes each), the lengths of the .map and .mz2
// files (4 bytes each), then the .map, .mz2 and .mz3 files in turn.
#include "harness.h"

#include "grid_pass.h"
#include "layer_file.h"
#include "map_file.h"

#include <filesystem>
#include <optional>

namespace fuzz {

namespace {

bool too_large(MapSize size) { return int64_t{size.width} * size.height > max_pixels; }

// The size in the header record, as read_WORLD takes it when all of it is there.
MapSize stored_size(Bytes map) {
    Fields header(map.subspan(std::min<size_t>(map.size(), ZAL_SIGNATURE_SIZE + 4)));
    return {header.i32(), header.i32()};
}

void expect_length(const std::string &name, int64_t cells, int cell_size, int head) {
    expect(std::filesystem::file_size(name) == static_cast<uintmax_t>(head + cells * cell_size),
           "a grid pass wrote a file of the wrong length");
}

}  // namespace

void grid(Bytes data) {
    Fields in(data);
    const MapSize size{in.i32(), in.i32()};
    const Offsets at{in.i32(), in.i32()};
    const uint32_t map_length = in.u32();
    const uint32_t mz2_length = in.u32();
    const Bytes map = in.take(map_length);
    const Bytes mz2 = in.take(mz2_length);
    const Bytes mz3 = in.rest();
    // The dialogue asks again for a size it can't use.
    if (!usable(size) || too_large(size)) return;
    const MapSize stored = stored_size(map);
    if (usable(stored) && too_large(stored)) return;

    const std::string old_base = work_folder() + "/old";
    const std::string new_base = work_folder() + "/new";
    put_file("old.map", map);
    put_file("old.mz2", mz2);
    put_file("old.mz3", mz3);
    guarded([&] {
        const OldMap old = load_map(old_base + ".map");
        NewMap next;
        next.size = size;
        next.header = old.header;
        next.header.width = size.width;
        next.header.height = size.height;
        tile_pass(old.tiles, next, at, new_base + ".map");
        expect_length(new_base + ".map", size.cells(), 2, ZAL_SIGNATURE_SIZE + ZAL_WORLD_RECORD_SIZE);
        layer_pass(rooftops, old_base + ".mz2", std::nullopt, old.tiles.size, size, at, new_base + ".mz2");
        expect_length(new_base + ".mz2", size.cells(), 1, ZAL_SIGNATURE_SIZE);
        layer_pass(lightmaps, old_base + ".mz3", std::nullopt, old.tiles.size, size, at, new_base + ".mz3");
        expect_length(new_base + ".mz3", size.cells(), 1, ZAL_SIGNATURE_SIZE);
    });
}

}  // namespace fuzz
