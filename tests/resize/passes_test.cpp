// Whole runs of resize: the three grid layers cut, extended and moved, the
// objects re-based, and the console text, all compared byte for byte.
#include "resize_run.h"

namespace {

using namespace resize_run;

struct Geometry {
    const char *what;
    int32_t w0, h0, w, h, x, y;
};

void PrintTo(const Geometry &g, std::ostream *os) { *os << g.what; }

class Passes : public testing::TestWithParam<Geometry> {};

TEST_P(Passes, FilesAndConsoleAreExactlyAsDefined) {
    const Geometry g = GetParam();
    testkit::TempDir dir;
    const MapSet old(g.w0, g.h0);
    write_set(dir.file("old"), files_of(old));
    const auto o = resize(dir, "old", answers(g.w, g.h, g.x, g.y));
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(o.out, straight_run(g.w0, g.h0, g.w, g.h));
    const Files made = read_set(dir.file("new"));
    const Files want = expected(old, g.w, g.h, g.x, g.y);
    EXPECT_EQ(made.map, want.map);
    EXPECT_EQ(made.mz1, want.mz1);
    EXPECT_EQ(made.mz2, want.mz2);
    EXPECT_EQ(made.mz3, want.mz3);
}

INSTANTIATE_TEST_SUITE_P(Resize, Passes,
                         testing::Values(Geometry{"cut", 6, 5, 4, 3, 1, 1}, Geometry{"extend", 3, 2, 5, 4, 0, 0},
                                         Geometry{"equal", 4, 3, 4, 3, 0, 0},
                                         Geometry{"negative_offsets", 4, 3, 5, 4, -2, -1},
                                         Geometry{"window_past_the_old_edge", 4, 3, 4, 3, 2, 1},
                                         Geometry{"offsets_beyond_the_old_map", 3, 2, 2, 2, 5, -9},
                                         Geometry{"mixed", 5, 4, 3, 6, -1, 2}),
                         [](const auto &info) { return std::string(info.param.what); });

TEST(Resize, EqualSizeWithoutOffsetsKeepsEveryCell) {
    testkit::TempDir dir;
    const Files old = files_of(MapSet(4, 3));
    write_set(dir.file("old"), old);
    ASSERT_EQ(resize(dir, "old", answers(4, 3, 0, 0)).status, 0);
    const Files made = read_set(dir.file("new"));
    EXPECT_EQ(made.map.substr(192), old.map.substr(192));
    EXPECT_EQ(made.mz2, old.mz2);
    EXPECT_EQ(made.mz3, old.mz3);
}

// Objects files that test the lump lookup and the record bounds; each run
// keeps the size and moves by (1, 1).
struct ObjectsCase {
    const char *what;
    std::string file;
    int lump;  // index into lumps_at of the lump the model patches, -1 for none
    bool bummer;
};

std::vector<ObjectsCase> objects_cases() {
    const std::vector<std::string> three = {object_record(0, 5, 1), object_record(4, 0, 2), object_record(2, 2, 3)};
    // The lump last, after the directory, with its second record cut short.
    std::string cut = wad({{"OBJECTS ", ""}});
    set32(cut, cut.size() - 16, static_cast<uint32_t>(cut.size() - 40));
    cut += objects_lump(2, three).substr(0, 8 + 252 + 219);
    std::string far_away = wad({{"OBJECTS ", objects_lump(3, three)}});
    set32(far_away, far_away.size() - 16, 1u << 30);
    return {
        {"no lump named with the blank", wad({{"OBJECTS", objects_lump(3, three)}}), -1, true},
        {"only the first of two lumps",
         wad({{"OBJECTS ", objects_lump(3, three)}, {"OBJECTS ", objects_lump(3, three)}}), 0, false},
        {"count beyond the end of the file", wad({{"MAPINFO", "x"}, {"OBJECTS ", objects_lump(1000, three)}}), 1,
         false},
        {"count 0", wad({{"OBJECTS ", objects_lump(0, three)}}), -1, false},
        {"negative count", wad({{"OBJECTS ", objects_lump(-1, three)}}), -1, false},
        {"record cut short by the end", cut, 0, false},
        {"lump data past the end", far_away, -1, false},
    };
}

TEST(Resize, ObjectsFilesPatchOnlyCompleteRecordsOfTheFirstLump) {
    for (const ObjectsCase &c : objects_cases()) {
        SCOPED_TRACE(c.what);
        testkit::TempDir dir;
        MapSet old(4, 3);
        old.objects.file = c.file;
        write_set(dir.file("old"), files_of(old));
        const auto o = resize(dir, "old", answers(4, 3, 1, 1));
        EXPECT_EQ(o.status, 0);
        EXPECT_EQ(o.out, straight_run(4, 3, 4, 3, c.bummer ? "Bummer.\n" : ""));
        std::vector<size_t> at;
        if (c.lump >= 0) {
            // Lumps lie where the directory says, in directory order.
            const uint32_t count = get32(c.file, 44), directory = get32(c.file, 48) + 40;
            for (uint32_t i = 0; i < count; ++i) at.push_back(get32(c.file, directory + 16 * i) + 40);
        }
        const std::string want = c.lump >= 0 ? rebased(c.file, at[c.lump], 1, 1) : c.file;
        EXPECT_EQ(testkit::read_file(dir.file("new.mz1")), want);
    }
}

TEST(Resize, WrongMagicPanicsNamingTheCopyBeforeAnythingIsWritten) {
    testkit::TempDir dir;
    MapSet old(4, 3);
    old.objects.file = wad({{"OBJECTS ", objects_lump(0, {})}}, nullptr, 0x50574144u);
    write_set(dir.file("old"), files_of(old));
    const auto o = resize(dir, "old", answers(4, 3, 1, 1));
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.out, banner + loaded(4, 3) + size_prompts + confirm(4, 3) + x_prompt + y_prompt + name_prompt +
                         "sig = 50574144\n" + panic_frame("Incorrect WAD substructure in file", "new.mz1"));
    EXPECT_EQ(listing(dir), (std::vector<std::string>{"old.map", "old.mz1", "old.mz2", "old.mz3"}));
}

// Layers and an objects lump larger than the resizer's buffers, from files
// cut short part-way through a cell: whole runs of rows copied as one range,
// rows copied one by one, zero borders (those of a megabyte and more left as
// holes in the new files) and missing cells, and records patched block after
// block, all as the cell-by-cell model gives them.
TEST(Resize, LargeMapsFromShortFilesComeOutAsDefined) {
    MapSet old(600, 600);
    std::vector<std::string> records;
    for (uint32_t i = 0; i < 2500; ++i)
        records.push_back(object_record(static_cast<int32_t>(i % 700), static_cast<int32_t>(i / 4), i + 1));
    old.objects.lumps_at.clear();
    old.objects.file = wad({{"MAPINFO", "a map"}, {"OBJECTS ", objects_lump(2500, records)}}, &old.objects.lumps_at);
    Files files = files_of(old);
    // The .map ends inside a cell's second byte, the .mz2 inside a row.
    const size_t tiles_held = 600 * 450 + 17, rooftops_held = 600 * 123 + 5;
    files.map.resize(192 + 2 * tiles_held + 1);
    files.mz2.resize(40 + rooftops_held);
    old.tiles[tiles_held] &= 0x00FF;
    std::fill(old.tiles.begin() + tiles_held + 1, old.tiles.end(), 0);
    std::fill(old.rooftops.begin() + rooftops_held, old.rooftops.end(), 0);

    const Geometry cases[] = {{"equal", 600, 600, 600, 600, 0, 0},
                              {"rows moved up", 600, 600, 600, 500, 0, 37},
                              {"rows moved down", 600, 600, 600, 620, 0, -5},
                              {"cut", 600, 600, 450, 460, 50, 60},
                              {"extension", 600, 600, 650, 620, -20, -10},
                              {"extension with borders left as holes", 600, 600, 1200, 2400, -300, -900}};
    for (const Geometry &g : cases) {
        SCOPED_TRACE(g.what);
        testkit::TempDir dir;
        write_set(dir.file("old"), files);
        const auto o = resize(dir, "old", answers(g.w, g.h, g.x, g.y));
        EXPECT_EQ(o.out, straight_run(600, 600, g.w, g.h));
        EXPECT_TRUE(read_set(dir.file("new")) == expected(old, g.w, g.h, g.x, g.y));
    }
}

}  // namespace
