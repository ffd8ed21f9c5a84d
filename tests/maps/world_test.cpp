// The map header record and the three signatures.
#include "map_bytes.h"

#include <testkit.h>
#include <zal_maps.h>

#include <cstring>

namespace {

using namespace map_bytes;

TEST(World, SignaturesAreTheirTextsThen1AAnd00) {
    // The length 40 is given since the last byte is 0, which would end a C string one byte early.
    EXPECT_EQ(std::string(reinterpret_cast<const char *>(zal_map_signature), 40), map_signature);
    EXPECT_EQ(std::string(reinterpret_cast<const char *>(zal_rooftop_signature), 40), rooftop_signature);
    EXPECT_EQ(std::string(reinterpret_cast<const char *>(zal_lightmap_signature), 40), lightmap_signature);
}

TEST(World, RoundTripKeepsEverythingButTheReservedWords) {
    testkit::TempDir dir;
    // A height of -2 shows that the field is signed and that reading it refuses no size.
    const std::string record = header_record(0xF15E0005u, 3, -2);
    testkit::write_file(dir.file("in.map"), map_signature + record + "cells");

    WORLD header{};
    header.runtime2 = 77;  // run-time words stay as they were
    IFILE *in = iopen(dir.file("in.map").c_str());
    iseek(in, 40, 0);
    read_WORLD(&header, in);
    EXPECT_EQ(itell(in), 192);
    iclose(in);
    EXPECT_EQ(header.version, 0xF15E0005u);
    EXPECT_EQ(header.width, 3);
    EXPECT_EQ(header.height, -2);
    EXPECT_EQ(header.runtime2, 77);
    EXPECT_EQ(header.kept[3], 0x5A * 16 + 3);
    EXPECT_EQ(header.trailing[99], static_cast<uint8_t>(0x5A + 99));

    std::string expected = record;
    // Version, width and height take the first 12 bytes. The six reserved words after them,
    // non-zero in the input, must come out as 24 zero bytes, and the 77 in runtime2 must not be
    // written.
    expected.replace(12, 24, std::string(24, '\0'));
    IFILE *out = iopen_write(dir.file("out").c_str());
    write_WORLD(&header, out);
    iclose(out);
    EXPECT_EQ(testkit::read_file(dir.file("out")), expected);

    unsigned char packed[ZAL_WORLD_RECORD_SIZE];
    pack_WORLD(&header, packed);
    EXPECT_EQ(std::string(reinterpret_cast<char *>(packed), sizeof packed), expected);
}

TEST(World, VersionStoredLittleEndianIsNotTheCurrentOne) {
    testkit::TempDir dir;
    // header_record writes the version's high byte first, so 0x05005EF1 gives the bytes 05 00 5E
    // F1, which are 0xF15E0005 in little-endian order. Read as big-endian, they must not pass for
    // the current version.
    testkit::write_file(dir.file("v"), header_record(0x05005EF1u, 1, 1));
    std::string bytes = testkit::read_file(dir.file("v"));
    ASSERT_EQ(bytes.substr(0, 4), std::string("\x05\x00\x5e\xf1", 4));
    WORLD header{};
    IFILE *in = iopen(dir.file("v").c_str());
    read_WORLD(&header, in);
    iclose(in);
    EXPECT_EQ(header.version, 0x05005EF1u);
    EXPECT_NE(header.version, ZAL_MAP_VERSION);
}

}  // namespace
