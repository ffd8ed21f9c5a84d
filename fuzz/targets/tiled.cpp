// Fuzz target "tiled": the TMX and TMJ readers of `zal map import` and the
// turning of what they read into a map set, on arbitrary files. The promise
// held: a file read in small blocks reads exactly as in one block (a refusal
// too, file, line and what is wrong; of XML that is not well-formed, expat
// names the fault by where its input was cut, "junk after document element"
// or "invalid token", so only that it is not is compared). Input: a flags
// byte (bit 0: TMJ, else TMX; bit 1: renumber shared object ids), the small
// block's size less one (one byte), the length of a tileset file (2 bytes),
// that file (written as t.tsx and t.tsj beside the map), then the map.
#include "harness.h"

#include "set_image.h"
#include "tiled_describe.h"
#include "tiled_read.h"

#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace fuzz {

namespace {

std::string described(const std::variant<zal::tiled::TiledMap, zal::tiled::Refusal> &read) {
    std::string text = tiled_describe::describe(read);
    constexpr std::string_view not_xml = ": not well-formed XML: ";
    if (const size_t at = text.find(not_xml); text.starts_with("refused: ") && at != std::string::npos)
        text.resize(at + not_xml.size());
    return text;
}

}  // namespace

void tiled(Bytes data) {
    Fields in(data);
    const uint8_t flags = in.u8();
    const size_t block = size_t{in.u8()} + 1;
    const Bytes tileset = in.take(in.u16());
    put_file("t.tsx", tileset);
    put_file("t.tsj", tileset);
    const std::string map = put_file(flags & 1 ? "m.tmj" : "m.tmx", in.rest());

    auto whole = zal::tiled::read_tiled(map);
    expect(described(zal::tiled::read_tiled(map, block)) == described(whole),
           "a map read in small blocks read otherwise than in one block");
    if (auto *read = std::get_if<zal::tiled::TiledMap>(&whole)) {
        std::vector<std::string> warnings;
        (void)zal::tiled::from_tiled(*read, (flags & 2) != 0, warnings);
    }
}

}  // namespace fuzz
