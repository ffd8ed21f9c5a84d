// The 220-byte object record on streams and in memory.
#include "map_bytes.h"

#include <testkit.h>
#include <zal_maps.h>

namespace {

using namespace map_bytes;

// The record as a writer must leave it: word w starts at byte 4 * w, and the reserved ones become
// 0.
std::string zero_reserved(std::string record) {
    for (int w = 0; w < record_words; ++w)
        if (reserved_word(w)) set32(record, 4 * w, 0);
    return record;
}

std::string packed(const OBJECT &object) {
    unsigned char bytes[ZAL_OBJECT_RECORD_SIZE];
    pack_OBJECT(&object, bytes);
    // The size is given because the record holds zero bytes, at which a plain C string would end.
    return {reinterpret_cast<char *>(bytes), sizeof bytes};
}

TEST(Object, StreamRoundTripZeroesOnlyTheReservedWords) {
    testkit::TempDir dir;
    const std::string record = object_record(-3, 65535, 7);
    // Three bytes before the record and five after it make a wrong start or a read too far show in
    // the position, 223.
    testkit::write_file(dir.file("in"), "xyz" + record + "after");

    OBJECT object{};
    object.runtime9_11[1] = 1234;  // run-time words stay as they were
    IFILE *in = iopen(dir.file("in").c_str());
    iseek(in, 3, 0);
    read_OBJECT(&object, in);
    EXPECT_EQ(itell(in), 3 + 220);
    iclose(in);
    EXPECT_EQ(object.x, -3);
    EXPECT_EQ(object.y, 65535);
    EXPECT_EQ(object.object_id, 7041);  // word 40
    EXPECT_EQ(object.word50, 7051);
    EXPECT_EQ(object.runtime9_11[1], 1234);

    IFILE *out = iopen_write(dir.file("out").c_str());
    write_OBJECT(&object, out);
    iclose(out);
    // The 1234 held in runtime9_11[1] must not reach the file: the expected record has 0 there.
    EXPECT_EQ(testkit::read_file(dir.file("out")), zero_reserved(record));
}

TEST(Object, BytesFormsAgreeWithTheStreamForms) {
    const std::string record = object_record(12, 34, 5);
    OBJECT object{};
    unpack_OBJECT(&object, reinterpret_cast<const unsigned char *>(record.data()));
    EXPECT_EQ(object.x, 12);
    EXPECT_EQ(object.y, 34);
    // object_record gives word w the value seed * 1000 + w + 1, so word 20 is 5021 for seed 5.
    EXPECT_EQ(object.shorts[0], 5021 & 0xFFFF);  // word 20, low half
    EXPECT_EQ(object.bytes[4], 5038 & 0xFF);     // word 37, low byte
    EXPECT_EQ(packed(object), zero_reserved(record));
}

}  // namespace
