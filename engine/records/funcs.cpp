// The FUNCS record and its older form, which is the first 716 bytes of the
// current one.
#include "record_fields.h"

#include <zal_records.h>

namespace {

using Reader = zal_maps::StreamReader;
using Writer = zal_maps::StreamWriter;

// Record is FUNCS or const FUNCS, so one walk serves reading and writing.
template <typename Record, typename Mover> void move_old_part(Record &f, Mover &&m) {
    m.block(f.block0);
    m.word(f.int32);
    m.runtime();
    m.block(f.block40);
    for (auto &entry : f.entries) {
        m.word(entry.value);
        m.runtime();
        m.block(entry.block);
    }
    for (auto &block : f.blocks408) m.block(block);
    m.word(f.int632);
    m.block(f.block636);
    m.runtime();
    m.word(f.int672);
    m.block(f.block676);
    m.word(f.int708);
    m.runtime();
}

// The fields that only the current form has.
template <typename Record, typename Mover> void move_new_part(Record &f, Mover &&m) {
    m.block(f.block716);
    m.word(f.int748);
    m.runtime();
    m.block(f.block756);
    m.runtime();
    m.block(f.block792);
    m.runtime();
}

}  // namespace

extern "C" {

void read_FUNCS(FUNCS *funcs, IFILE *stream) {
    move_old_part(*funcs, Reader(stream));
    move_new_part(*funcs, Reader(stream));
}

void write_FUNCS(FUNCS *funcs, IFILE *stream) {
    const FUNCS &record = *funcs;
    move_old_part(record, Writer(stream));
    move_new_part(record, Writer(stream));
}

void read_OLDFUNCS(FUNCS *funcs, IFILE *stream) { move_old_part(*funcs, Reader(stream)); }

}  // extern "C"
