// The map header record of the .map file and the three layer signatures.
#include "record_fields.h"

#include <zal_map_set.hpp>
#include <zal_maps.h>

#include <algorithm>
#include <array>

namespace {

using namespace zal_maps;

constexpr int reserved_words = 6;  // the places of the layer references

// The stored record in file order; Header is WORLD or const WORLD.
template <typename Header, typename Mover> void move_world(Header &h, Mover &&m) {
    m.big_word(h.version);
    m.word(h.width);
    m.word(h.height);
    for (int i = 0; i < reserved_words; ++i) m.runtime();
    for (auto &word : h.kept) m.word(word);
    m.block(h.trailing);
}

}  // namespace

extern "C" {

const unsigned char zal_map_signature[ZAL_SIGNATURE_SIZE] = "On 25 November '97 an F15 was murdered\x1a";
const unsigned char zal_rooftop_signature[ZAL_SIGNATURE_SIZE] = "Two F16s were murdered on 7,8 Jan 1998\x1a";
const unsigned char zal_lightmap_signature[ZAL_SIGNATURE_SIZE] = "Weep for the MiG29s murdered in Kosovo\x1a";

void read_WORLD(WORLD *header, IFILE *stream) { move_world(*header, StreamReader(stream)); }

void write_WORLD(WORLD *header, IFILE *stream) {
    const WORLD &record = *header;
    move_world(record, StreamWriter(stream));
}

void pack_WORLD(const WORLD *header, unsigned char record[ZAL_WORLD_RECORD_SIZE]) {
    move_world(*header, BytesWriter(std::span<uint8_t, ZAL_WORLD_RECORD_SIZE>(record, ZAL_WORLD_RECORD_SIZE)));
}

}  // extern "C"

namespace zal::maps {

MapHead map_head_of(std::span<const uint8_t> record) {
    MapHead head;
    head.whole = record.size() >= ZAL_WORLD_RECORD_SIZE;
    std::array<uint8_t, ZAL_WORLD_RECORD_SIZE> whole{};
    std::copy_n(record.begin(), std::min(record.size(), whole.size()), whole.begin());
    move_world(head.header, BytesReader(whole));
    return head;
}

}  // namespace zal::maps
