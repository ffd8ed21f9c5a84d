// The 220-byte object record of the "OBJECTS " lump, on a stream and as bytes.
#include "record_fields.h"

#include <zal_maps.h>

namespace {

using namespace zal_maps;

// The stored record in file order; Object is OBJECT or const OBJECT. The
// reserved words are the run-time words of OBJECT.
template <typename Object, typename Mover> void move_object(Object &o, Mover &&m) {
    m.runtime();
    for (auto &word : o.words1_5) m.word(word);
    m.word(o.x);
    m.word(o.y);
    m.word(o.word8);
    for (int i = 0; i < 3; ++i) m.runtime();
    for (auto &word : o.words12_15) m.word(word);
    for (int i = 0; i < 3; ++i) m.runtime();
    m.word(o.word19);
    for (auto &half : o.shorts) m.half(half);
    for (int i = 0; i < 3; ++i) m.runtime();
    for (auto &word : o.words25_34) m.word(word);
    m.runtime();
    for (auto &byte : o.bytes) m.byte(byte);
    m.word(o.object_id);
    for (auto &word : o.words41_48) m.word(word);
    m.runtime();
    m.word(o.word50);
    for (int i = 0; i < 4; ++i) m.runtime();
}

using Record = std::span<uint8_t, ZAL_OBJECT_RECORD_SIZE>;
using ConstRecord = std::span<const uint8_t, ZAL_OBJECT_RECORD_SIZE>;

}  // namespace

extern "C" {

void read_OBJECT(OBJECT *object, IFILE *stream) { move_object(*object, StreamReader(stream)); }

void write_OBJECT(OBJECT *object, IFILE *stream) {
    const OBJECT &record = *object;
    move_object(record, StreamWriter(stream));
}

void pack_OBJECT(const OBJECT *object, unsigned char record[ZAL_OBJECT_RECORD_SIZE]) {
    move_object(*object, BytesWriter(Record(record, ZAL_OBJECT_RECORD_SIZE)));
}

void unpack_OBJECT(OBJECT *object, const unsigned char record[ZAL_OBJECT_RECORD_SIZE]) {
    move_object(*object, BytesReader(ConstRecord(record, ZAL_OBJECT_RECORD_SIZE)));
}

}  // extern "C"
