// The lump lookup of the objects file, on a stream and in memory: both must
// give the same answer for every container.
#include "map_bytes.h"

#include <testkit.h>
#include <zal_maps.h>

namespace {

using namespace map_bytes;
using testkit::panic_frame;

struct Case {
    const char *what;
    std::string file;
    const char *name;
    int found;
    int64_t position;  // when found
};

std::vector<Case> cases() {
    std::vector<size_t> at;
    const std::string twice = wad({{"MAPINFO", "info"}, {"OBJECTS ", "first"}, {"OBJECTS ", "second"}}, &at);
    std::string cut = wad({{"OBJECTS ", "data"}});
    set32(cut, 44, 0xFFFFFFFFu);  // far more entries than the file holds
    std::string before = wad({{"OBJECTS ", "data"}});
    set32(before, 48, static_cast<uint32_t>(-100));  // directory before the file's start
    return {
        {"first of two entries wins", twice, "OBJECTS ", 1, static_cast<int64_t>(at[1])},
        {"offsets count from byte 40", wad({{"OBJECTS ", "x"}}), "OBJECTS ", 1, 52},
        {"case matters", wad({{"OBJECTS ", "x"}}), "objects ", 0, 0},
        {"a zero byte ends a stored name", wad({{"OBJECTS", "x"}}), "OBJECTS ", 0, 0},
        {"the seven-letter name", wad({{"OBJECTS", "x"}}), "OBJECTS", 1, 52},
        {"eight letters have no terminator", wad({{"a", "1"}, {"ABCDEFGH", "x"}}), "ABCDEFGH", 1, 53},
        {"a longer name never matches", wad({{"ABCDEFGH", "x"}}), "ABCDEFGHI", 0, 0},
        {"no lumps", wad({}), "OBJECTS ", 0, 0},
        {"directory cut short by the end", cut, "MISSING", 0, 0},
        {"directory outside the file", before, "OBJECTS ", 0, 0},
    };
}

TEST(Wad, StreamAndMemoryLookupsAgree) {
    testkit::TempDir dir;
    for (const Case &c : cases()) {
        SCOPED_TRACE(c.what);
        const std::string path = dir.file("f.mz1");
        testkit::write_file(path, c.file);
        IFILE *in = iopen(path.c_str());
        iseek(in, 0, 2);  // the lookup doesn't depend on where the stream is
        EXPECT_EQ(GetWadEntry(in, c.name), c.found);
        if (c.found) {
            EXPECT_EQ(itell(in), c.position);
        }
        iclose(in);

        int64_t position = -1;
        uint32_t magic = 0;
        const auto *image = reinterpret_cast<const unsigned char *>(c.file.data());
        EXPECT_EQ(FindWadEntry(image, c.file.size(), c.name, &position, &magic), c.found);
        if (c.found) {
            EXPECT_EQ(position, c.position);
        }
    }
}

// The stream can't stand before the file's start: it is left at the end,
// where the lump's reader finds nothing, not inside the directory. This
// holds for a write stream too (the objects pass looks up its copy), whose
// logical length is 0.
TEST(Wad, LumpBeforeTheFileLeavesTheStreamAtItsEnd) {
    testkit::TempDir dir;
    std::string file = wad({{"OBJECTS ", "data"}, {"MAPINFO", "info"}});
    set32(file, 40 + get32(file, 48), static_cast<uint32_t>(-100));  // the first entry's data offset
    const std::string path = dir.file("f.mz1");
    testkit::write_file(path, file);
    IFILE *in = iopen(path.c_str());
    EXPECT_EQ(GetWadEntry(in, "OBJECTS "), 1);
    EXPECT_EQ(itell(in), static_cast<int>(file.size()));
    iclose(in);

    IFILE *copy = iopen_write(dir.file("copy.mz1").c_str());
    iwrite(file.data(), static_cast<int>(file.size()), copy);
    EXPECT_EQ(GetWadEntry(copy, "OBJECTS "), 1);
    EXPECT_EQ(itell(copy), static_cast<int>(file.size()));
    iclose(copy);
}

// A lookup in an empty directory still goes to the directory first.
TEST(Wad, EmptyDirectoryLeavesTheStreamAtTheDirectory) {
    testkit::TempDir dir;
    std::string file = wad({});
    set32(file, 48, 100);
    file.resize(200);
    const std::string path = dir.file("f.mz1");
    testkit::write_file(path, file);
    IFILE *in = iopen(path.c_str());
    EXPECT_EQ(GetWadEntry(in, "OBJECTS "), 0);
    EXPECT_EQ(itell(in), 140);
    iclose(in);
}

TEST(Wad, WrongMagicPrintsTheWordAndPanicsNamingTheFile) {
    testkit::TempDir dir;
    const std::string path = dir.file("bad.mz1");
    const std::string reversed = wad({{"OBJECTS ", "x"}}, nullptr, 0x50574144u);  // bytes 44 41 57 50
    const std::string short_file(42, 'L');
    for (const auto &[file, word] : {std::pair{reversed, std::string("50574144")}, {short_file, "ffffffff"}}) {
        testkit::write_file(path, file);
        const auto o = testkit::in_child([&] {
            IFILE *in = iopen(path.c_str());
            GetWadEntry(in, "OBJECTS ");
        });
        EXPECT_EQ(o.status, 1);
        EXPECT_EQ(o.out, "sig = " + word + "\n" + panic_frame("Incorrect WAD substructure in file", path));

        int64_t position = 0;
        uint32_t magic = 0;
        EXPECT_EQ(FindWadEntry(reinterpret_cast<const unsigned char *>(file.data()), file.size(), "OBJECTS ", &position,
                               &magic),
                  -1);
        EXPECT_EQ(magic, std::stoul(word, nullptr, 16));
    }
}

}  // namespace
