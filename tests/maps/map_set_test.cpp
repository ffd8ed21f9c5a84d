// The checks of a map set's files as values: the .map's header record, the
// sizes a map may have and its files' lengths, and the "OBJECTS " lump of
// the objects container.
#include "map_bytes.h"

#include <testkit.h>
#include <zal_map_set.hpp>

#include <climits>
#include <cstring>
#include <optional>

namespace {

using namespace map_bytes;
namespace maps = zal::maps;

// The span views the string's own bytes and copies nothing, so the string must outlive whatever
// reads through it.
std::span<const uint8_t> bytes_of(const std::string &s) {
    return {reinterpret_cast<const uint8_t *>(s.data()), s.size()};
}

// The header is read as the stream gives it also when the file ends inside
// it: the resizer names the version read, whatever the record's length.
TEST(MapSet, HeaderRecordIsReadAndSaysWhetherItIsWhole) {
    testkit::TempDir dir;
    const std::string record = header_record(ZAL_MAP_VERSION, 7, 5);
    // The cut file holds six bytes of the record: the four of the version and two of the width.
    // The version can still be compared, so current is true while whole is false, and both sizes
    // are expected as -1. Where signature is false the sizes stay 0 and aren't looked at.
    struct Case {
        const char *what;
        std::string file;
        bool signature, whole, current;
        int32_t width, height;
    } cases[] = {
        {"whole", map_signature + record, true, true, true, 7, 5},
        {"cut inside the width", map_signature + record.substr(0, 6), true, false, true, -1, -1},
        {"old version", map_signature + header_record(0xF15E0004u, 7, 5), true, true, false, 7, 5},
        {"rooftop signature", rooftop_signature + record, false, false, false, 0, 0},
        {"shorter than a signature", map_signature.substr(0, 39), false, false, false, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        testkit::write_file(dir.file("m.map"), c.file);
        IFILE *in = iopen(dir.file("m.map").c_str());
        EXPECT_EQ(maps::read_signature(in, zal_map_signature), c.signature);
        if (c.signature) {
            const maps::MapHead head = maps::read_map_head(in);
            EXPECT_EQ(head.whole, c.whole);
            EXPECT_EQ(head.current(), c.current);
            EXPECT_EQ(head.size().width, c.width);
            EXPECT_EQ(head.size().height, c.height);
            if (c.whole) {
                // Held in memory, the same record reads alike.
                const std::string bytes = c.file.substr(ZAL_SIGNATURE_SIZE);
                const maps::MapHead held =
                    maps::map_head_of({reinterpret_cast<const uint8_t *>(bytes.data()), bytes.size()});
                EXPECT_TRUE(held.whole);
                EXPECT_EQ(held.header.version, head.header.version);
                EXPECT_EQ(held.size().width, c.width);
                EXPECT_EQ(held.size().height, c.height);
                EXPECT_EQ(std::memcmp(held.header.kept, head.header.kept, sizeof head.header.kept), 0);
            }
        }
        iclose(in);
    }
}

TEST(MapSet, UsableSizesAndTheLengthsOfTheirFiles) {
    const int32_t most = static_cast<int32_t>(maps::max_cells);
    // INT32_MAX - 192 is 2147483455, an odd number, so halving rounds down to 1073741727 cells.
    // Their tile grid is 192 + 2 x 1073741727 = 2147483646 bytes, one below INT32_MAX, as the end
    // of this test expects.
    EXPECT_EQ(maps::max_cells, (INT32_MAX - 192) / 2);
    // -2 x -3 is a positive 6, and 65536 x 65536 is 2^32, which wraps to 0 in 32 bits: the sides
    // have to be checked one by one and the product taken in a wider type.
    struct Case {
        maps::MapSize size;
        bool usable;
    } cases[] = {{{1, 1}, true},    {{0, 4}, false},        {{4, 0}, false},         {{-2, -3}, false},
                 {{most, 1}, true}, {{most + 1, 1}, false}, {{65536, 65536}, false}, {{1, -1}, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.size.width << "x" << c.size.height);
        EXPECT_EQ(maps::usable(c.size), c.usable);
    }
    EXPECT_EQ(maps::tile_grid_length({3, 2}), 192 + 12);
    EXPECT_EQ(maps::byte_layer_length({3, 2}), 40 + 6);
    EXPECT_EQ(maps::tile_grid_length({most, 1}), int64_t{INT32_MAX} - 1);
}

TEST(MapSet, ObjectsLumpAsTheContainerHoldsIt) {
    const std::vector<std::string> three = {object_record(1, 2, 1), object_record(3, 4, 2), object_record(5, 6, 3)};
    std::string far = wad({{"OBJECTS ", objects_lump(3, three)}});
    // Byte 48 holds the directory's offset, counted from byte 40; the entry found there starts
    // with its data offset. The name still matches, but the count can't be read.
    set32(far, 40 + get32(far, 48), 0x10000);  // the lump's data past the end
    std::string outside = wad({{"OBJECTS ", objects_lump(3, three)}});
    // Offsets count from byte 40, so the file's own size as an offset lies 40 bytes past the end.
    set32(outside, 48, static_cast<uint32_t>(outside.size()));  // the directory past the end
    // held counts the records followed by their 32 bytes, whatever the count says. complete also
    // takes a last record without them, but a count of -1 brings it to 0. So three records and 220
    // further bytes give 3 held and 4 complete.
    struct Case {
        const char *what;
        std::string file;
        int found;
        bool directory_in_file;
        std::optional<int32_t> count;
        int64_t held, complete;
    } cases[] = {
        {"three records", wad({{"OBJECTS ", objects_lump(3, three)}}), 1, true, 3, 3, 3},
        {"a last record without its 32 bytes", wad({{"OBJECTS ", objects_lump(5, three) + std::string(220, 'r')}}), 1,
         true, 5, 3, 4},
        {"a count beyond the file", wad({{"OBJECTS ", objects_lump(9, three)}}), 1, true, 9, 3, 3},
        {"a negative count", wad({{"OBJECTS ", objects_lump(-1, three)}}), 1, true, -1, 3, 0},
        {"no such lump", wad({{"MAPINFO", "info"}}), 0, true, std::nullopt, 0, 0},
        {"the lump's data past the end", far, 1, true, std::nullopt, 0, 0},
        {"the directory past the end", outside, 0, false, std::nullopt, 0, 0},
        {"reversed magic", wad({}, nullptr, 0x50574144u), -1, true, std::nullopt, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const maps::ObjectsLump lump = maps::read_objects_lump(maps::ImageBytes(bytes_of(c.file)));
        EXPECT_EQ(lump.lookup.found, c.found);
        EXPECT_EQ(lump.directory_in_file, c.directory_in_file);
        EXPECT_EQ(lump.count, c.count);
        EXPECT_EQ(lump.held, c.held);
        EXPECT_EQ(lump.complete, c.complete);
        if (c.found < 0) {
            EXPECT_EQ(lump.lookup.magic, 0x50574144u);
        }
        if (c.count) {
            // The first lump's data starts at 52, after 40 leading bytes and 12 of container
            // header; the count and the further word take 8 more. Each case with a count puts this
            // lump first.
            EXPECT_EQ(lump.first(), 52 + 8);
        }
    }
}

}  // namespace
