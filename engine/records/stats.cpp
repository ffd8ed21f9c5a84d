// The STATS record and its older form, with the owner stored as its
// object_id and resolved through the host's find_id.
#include "record_fields.h"

#include <zal_records.h>

#include <span>

namespace {

using Reader = zal_maps::StreamReader;
using Writer = zal_maps::StreamWriter;

constexpr int old_tail_block = 24;  // read and dropped

// The current form, with the owner as an id held by the caller.
template <typename Record, typename Mover> void move_current(Record &s, int32_t &owner_id, Mover &&m) {
    for (auto &word : s.words0_11) m.word(word);
    m.word(owner_id);
    for (auto &word : s.words13_14) m.word(word);
    m.runtime();
    m.runtime();
}

// An id of 0 leaves the owner as it was.
void resolve_owner(STATS &stats, int32_t owner_id) {
    if (owner_id == 0) return;
    stats.owner = find_id(owner_id);
    if (!stats.owner) ilog_quiet("Can't find owner_id %x\n", static_cast<unsigned>(owner_id));
}

}  // namespace

extern "C" {

void read_STATS(STATS *stats, IFILE *stream) {
    int32_t owner_id = 0;
    move_current(*stats, owner_id, Reader(stream));
    resolve_owner(*stats, owner_id);
}

void write_STATS(STATS *stats, IFILE *stream) {
    int32_t owner_id = stats->owner ? stats->owner->object_id : 0;
    const STATS &record = *stats;
    move_current(record, owner_id, Writer(stream));
}

// Words 6 and 7 are unsigned 16-bit in the file and widened without sign.
void read_OLDSTATS(STATS *stats, IFILE *stream) {
    Reader in(stream);
    const std::span<int32_t, 12> words(stats->words0_11);
    for (auto &word : words.first<6>()) in.word(word);
    for (auto &word : words.subspan<6, 2>()) {
        uint16_t half = 0;
        in.half(half);
        word = half;
    }
    for (auto &word : words.last<4>()) in.word(word);
    int32_t owner_id = 0;
    in.word(owner_id);
    for (auto &word : stats->words13_14) in.word(word);
    in.runtime();
    in.runtime();
    uint8_t dropped[old_tail_block];
    in.block(dropped);
    resolve_owner(*stats, owner_id);
}

}  // extern "C"
