// Fuzz target "grid": the map header and the three grid passes of resize on
// arbitrary map files, sizes and offsets; each new layer is held against one
// worked out cell by cell from the old file's bytes. Input: the new width and height
// and the X and Y offsets (4 bytes each), the lengths of the .map and .mz2
// files (4 bytes each), then the .map, .mz2 and .mz3 files in turn.
#include "harness.h"

#include <resize/grid_pass.h>
#include <resize/layer_file.h>
#include <resize/map_file.h>

#include <optional>
#include <variant>

namespace fuzz {

namespace {

bool too_large(resize::MapSize size) { return int64_t{size.width} * size.height > max_pixels; }

// The size in the header record, as read_WORLD takes it when all of it is there.
resize::MapSize stored_size(Bytes map) {
    Fields header(map.subspan(std::min<size_t>(map.size(), ZAL_SIGNATURE_SIZE + 4)));
    return {header.i32(), header.i32()};
}

// A new layer file: its length, and each cell that of the old layer at the
// offsets, or 0 outside the old layer or past the end of the old file.
void expect_layer(const std::string &name, size_t head, size_t cell_bytes, Bytes old_file, resize::MapSize old,
                  resize::MapSize size, resize::Offsets at) {
    const std::string written = read_back(name);
    expect(written.size() == head + static_cast<size_t>(size.cells()) * cell_bytes,
           "a grid pass wrote a file of the wrong length");
    for (int64_t y = 0; y < size.height; ++y)
        for (int64_t x = 0; x < size.width; ++x) {
            const int64_t from_x = x + at.x, from_y = y + at.y;
            const bool inside = from_x >= 0 && from_y >= 0 && from_x < old.width && from_y < old.height;
            const size_t from = head + static_cast<size_t>(from_y * old.width + from_x) * cell_bytes;
            const size_t to = head + static_cast<size_t>(y * size.width + x) * cell_bytes;
            for (size_t b = 0; b < cell_bytes; ++b) {
                const uint8_t want = inside && from + b < old_file.size() ? old_file[from + b] : 0;
                expect(static_cast<uint8_t>(written[to + b]) == want, "a grid pass moved a cell wrongly");
            }
        }
}

}  // namespace

void grid(Bytes data) {
    Fields in(data);
    const resize::MapSize size{in.i32(), in.i32()};
    const resize::Offsets at{in.i32(), in.i32()};
    const uint32_t map_length = in.u32();
    const uint32_t mz2_length = in.u32();
    const Bytes map = in.take(map_length);
    const Bytes mz2 = in.take(mz2_length);
    const Bytes mz3 = in.rest();
    // The dialogue asks again for a size it can't use.
    if (!resize::usable(size) || too_large(size)) return;
    const resize::MapSize stored = stored_size(map);
    if (resize::usable(stored) && too_large(stored)) return;

    const std::string old_base = work_folder() + "/old";
    const std::string new_base = work_folder() + "/new";
    put_file("old.map", map);
    put_file("old.mz2", mz2);
    put_file("old.mz3", mz3);
    // The core refuses a file with a value and never ends the process.
    const auto loaded = resize::load_map(old_base + ".map");
    if (std::holds_alternative<resize::ResizeError>(loaded)) return;
    const resize::OldMap &old = std::get<resize::OldMap>(loaded);
    const resize::MapSize old_size = old.tiles.size;
    resize::NewMap next;
    next.size = size;
    next.header = old.header;
    next.header.width = size.width;
    next.header.height = size.height;
    expect(!resize::tile_pass(old.tiles, next, at, new_base + ".map"), "the tile pass failed on a map it loaded");
    expect_layer(new_base + ".map", ZAL_SIGNATURE_SIZE + ZAL_WORLD_RECORD_SIZE, 2, map, old_size, size, at);
    // A layer file with a wrong signature is refused.
    if (resize::layer_pass(resize::rooftops, old_base + ".mz2", std::nullopt, old_size, size, at, new_base + ".mz2"))
        return;
    expect_layer(new_base + ".mz2", ZAL_SIGNATURE_SIZE, 1, mz2, old_size, size, at);
    if (resize::layer_pass(resize::lightmaps, old_base + ".mz3", std::nullopt, old_size, size, at, new_base + ".mz3"))
        return;
    expect_layer(new_base + ".mz3", ZAL_SIGNATURE_SIZE, 1, mz3, old_size, size, at);
}

}  // namespace fuzz
