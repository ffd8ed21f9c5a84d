// Fuzz target "tiled": the TMX and TMJ readers of `zal map import` and the
// turning of what they read into a map set, on arbitrary files. The promise
// held: a file read in small blocks reads exactly as in one block (a refusal
// too, message and all). Input: a flags byte (bit 0: TMJ, else TMX; bit 1:
// renumber shared object ids), the small block's size less one (one byte),
// the length of a tileset file (2 bytes), that file (written as t.tsx and
// t.tsj beside the map), then the map.
#include "harness.h"

#include "set_image.h"
#include "tiled_describe.h"
#include "tiled_read.h"

#include <string>
#include <variant>
#include <vector>

namespace fuzz {

void tiled(Bytes data) {
    Fields in(data);
    const uint8_t flags = in.u8();
    const size_t block = size_t{in.u8()} + 1;
    const Bytes tileset = in.take(in.u16());
    put_file("t.tsx", tileset);
    put_file("t.tsj", tileset);
    const std::string map = put_file(flags & 1 ? "m.tmj" : "m.tmx", in.rest());

    auto whole = zal::tiled::read_tiled(map);
    expect(tiled_describe::describe(zal::tiled::read_tiled(map, block)) == tiled_describe::describe(whole),
           "a map read in small blocks read otherwise than in one block");
    if (auto *read = std::get_if<zal::tiled::TiledMap>(&whole)) {
        std::vector<std::string> warnings;
        (void)zal::tiled::from_tiled(*read, (flags & 2) != 0, warnings);
    }
}

}  // namespace fuzz
