// `zal map info` on the bundled sample map and on broken sets: the text, the
// JSON read back, and the exit statuses.
#include "map_set.h"

#include <nlohmann/json.hpp>

#include <filesystem>

namespace {

using nlohmann::json;

// A base name without its extension; the tests add .map, .mz1 and the like.
const std::string sample = std::string(SAMPLE_DIR) + "/village";

// Runs the tool and reads its output back. A failing status must still come with a whole document,
// since callers that expect 1 or 2 go on to read it; json::parse throws on malformed output, which
// fails the test.
json info_json(const std::string &base, int expected_status) {
    const auto o = map_set::zal({"map", "info", base, "--json"});
    EXPECT_EQ(o.status, expected_status) << o.out;
    return json::parse(o.out);
}

TEST(MapInfo, SampleAsText) {
    const auto o = map_set::zal({"map", "info", sample});
    EXPECT_EQ(o.status, 0) << o.out;
    // These are looked for anywhere in the output. The numbers hang together: 24 x 16 is 384
    // cells, and 192 + 2 x 384 is 960 bytes.
    for (const char *line : {
             ": 24 x 16 cells\n",
             "  ok     " SAMPLE_DIR "/village.map: length, 960 bytes\n",
             "  tiles      384 cells, 383 not 0, 384 distinct values from 0 to 1523\n",
             "  rooftops   384 cells, 128 not 0, 9 distinct values: 0 1 2 3 4 5 6 7 8\n",
             "Objects: 5, 0 outside the map\n",
             "  1003        column 20, row 12\n",
         })
        EXPECT_NE(o.out.find(line), std::string::npos) << line << "\n" << o.out;
    EXPECT_EQ(o.out.find("FAILED"), std::string::npos);
}

TEST(MapInfo, SampleAsJson) {
    const json doc = info_json(sample + ".map", 0);  // BASE.map names the same set
    EXPECT_EQ(doc["base"], sample + ".map");
    EXPECT_EQ(doc["files"]["objects"], sample + ".mz1");
    EXPECT_EQ(doc["width"], 24);
    EXPECT_EQ(doc["height"], 16);
    EXPECT_TRUE(doc["passed"]);
    EXPECT_EQ(doc["checks"].size(), 15u);
    const json &roofs = doc["layers"][1];
    EXPECT_EQ(roofs["layer"], "rooftops");
    EXPECT_EQ(roofs["nonzero"], 128);
    EXPECT_EQ(roofs["distinct"], 9);
    // The indexes rely on values listed in rising order. The 256 cells of 0 and the 128 others
    // make up the 384.
    EXPECT_EQ(roofs["values"][0], json({{"value", 0}, {"cells", 256}}));
    EXPECT_EQ(roofs["values"][8], json({{"value", 8}, {"cells", 16}}));
    const json &lights = doc["layers"][2];
    EXPECT_EQ(lights["values"][0], json({{"value", 25}, {"cells", 16}}));  // column 23: 255 - 230
    ASSERT_EQ(doc["objects"].size(), 5u);
    // Column 23 and row 15 are the last of a 24 x 16 map, so still inside.
    EXPECT_EQ(doc["objects"][4], json({{"id", 1005}, {"x", 23}, {"y", 15}, {"inside", true}}));
}

// The base name rule of the resizer: only a final ".map", in any letter case.
TEST(MapInfo, BaseNameDropsAFinalMapInAnyCase) {
    // One final .map is dropped and .map put on again, so village.map.map comes back as itself,
    // names no file of the sample and gives status 2. An .mz2 ending is kept as part of the base
    // name.
    const struct {
        std::string given, tiles;
        int status;
    } cases[] = {
        {sample + ".MAP", sample + ".map", 0},
        {sample + ".Map", sample + ".map", 0},
        {sample + ".map.map", sample + ".map.map", 2},
        {sample + ".mz2", sample + ".mz2.map", 2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.given);
        const json doc = info_json(c.given, c.status);
        EXPECT_EQ(doc["files"]["map"], c.tiles);
    }
}

TEST(MapInfo, ObjectsOutsideTheMap) {
    testkit::TempDir dir;
    const std::string base = dir.file("m");
    // Columns 0 to 2 and rows 0 and 1 are inside, so column 3 is the first one out; 65535 and -1
    // must count as outside too.
    map_set::write(base, {3,
                          2,
                          {1, 2, 3, 4, 5, 6},
                          {0, 0, 0, 0, 0, 1},
                          {9, 9, 9, 9, 9, 9},
                          {{0, 0}, {2, 1}, {3, 1}, {65535, 0}, {-1, 1}}});
    const json doc = info_json(base, 0);  // outside is reported, not a failed check
    std::vector<bool> inside;
    for (const json &o : doc["objects"]) inside.push_back(o["inside"]);
    // The outer parentheses keep the macro from splitting its arguments at the commas inside the
    // braces.
    EXPECT_EQ(inside, (std::vector<bool>{true, true, false, false, false}));
    const auto text = map_set::zal({"map", "info", base}).out;
    EXPECT_NE(text.find("Objects: 5, 3 outside the map\n"), std::string::npos) << text;
    EXPECT_NE(text.find("  2041        column 3, row 1  outside\n"), std::string::npos) << text;
}

// One fault per case; every other check still runs and is shown.
struct Broken {
    // Becomes part of the test's name, so it must be unique and made of letters and digits.
    const char *name;
    const char *extension;  // the file changed
    // Changes the file's bytes in place; null means that the file is removed instead.
    void (*change)(std::string &bytes);
    // 1 when a check on the contents fails, 2 when a file can't be opened.
    int status;
    const char *failed_check;
    const char *detail;
};

// The changes fit the 3 x 2 set written in the test: a .map of 192 + 12 = 204 bytes, layers of 40
// + 6 = 46 and two objects. The width is at byte 44, after signature and version; byte 56 of the
// .mz1 and its last 8 bytes depend on the container map_set::write makes. A width of 0 must fail
// the size check without length failures beside it.
const Broken broken_sets[] = {
    {"MapSignature", ".map", [](std::string &b) { b[39] = 'x'; }, 1, "signature",
     "not the signature of this kind of map file"},
    {"RoofSignature", ".mz2", [](std::string &b) { b[0] = 't'; }, 1, "signature",
     "not the signature of this kind of map file"},
    {"VersionLittleEndian", ".map", [](std::string &b) { b.replace(40, 4, "\x05\x00\x5e\xf1", 4); }, 1, "version",
     "0x5005EF1, 0xF15E0005 expected"},
    {"ShortTiles", ".map", [](std::string &b) { b.resize(b.size() - 1); }, 1, "length",
     "203 bytes, 204 bytes expected (192 + 2 x width x height)"},
    {"ShortLights", ".mz3", [](std::string &b) { b.resize(43); }, 1, "length",
     "43 bytes, 46 bytes expected (40 + width x height)"},
    {"LongRoofs", ".mz2", [](std::string &b) { b += "zz"; }, 1, "length",
     "48 bytes, 46 bytes expected (40 + width x height)"},
    {"NoSize", ".map", [](std::string &b) { map_bytes::set32(b, 44, 0); }, 1, "size",
     "0 x 2, not a size a map can have"},
    {"WadMagic", ".mz1", [](std::string &b) { b.replace(40, 4, "DAWP"); }, 1, "container",
     "word 0x50574144 at byte 40, not \"PWAD\""},
    {"NoObjectsLump", ".mz1", [](std::string &b) { b.replace(b.size() - 8, 8, std::string("OBJECTS\0", 8)); }, 1,
     "objects lump", "no \"OBJECTS \" lump"},
    {"CountPastTheFile", ".mz1", [](std::string &b) { map_bytes::set32(b, 56, 3); }, 1, "records",
     "a count of 3 objects, the file holds 2"},
    {"MissingObjects", ".mz1", nullptr, 2, "opened", "missing or unreadable"},
};

// GoogleTest finds this through the argument's type and shows the case's name instead of its raw
// bytes, so it has to stay in the namespace of Broken.
void PrintTo(const Broken &b, std::ostream *os) { *os << b.name; }

class MapInfoBroken : public testing::TestWithParam<Broken> {};

TEST_P(MapInfoBroken, FailsTheOneCheck) {
    const Broken &c = GetParam();
    testkit::TempDir dir;
    const std::string base = dir.file("m");
    map_set::write(base, {3, 2, {0, 1, 2, 3, 4, 5}, {0, 0, 1, 1, 0, 0}, {1, 2, 3, 4, 5, 6}, {{1, 1}, {2, 0}}});
    const std::string file = base + c.extension;
    if (c.change) {
        std::string bytes = testkit::read_file(file);
        c.change(bytes);
        testkit::write_file(file, bytes);
    } else {
        std::filesystem::remove(file);
    }
    const json doc = info_json(base, c.status);
    EXPECT_FALSE(doc["passed"]);
    std::vector<std::string> failed;
    for (const json &check : doc["checks"])
        if (!check["passed"]) {
            failed.push_back(check["file"].get<std::string>() + " " + check["check"].get<std::string>());
            EXPECT_EQ(check["detail"], c.detail);
        }
    // Comparing the whole list shows that the fault brought no second failure with it.
    EXPECT_EQ(failed, std::vector<std::string>{file + " " + c.failed_check});
    // The .mz1 checks come last: every file was looked at.
    EXPECT_EQ(doc["checks"].back()["file"], base + ".mz1");
    const auto text = map_set::zal({"map", "info", base});
    EXPECT_EQ(text.status, c.status);
    EXPECT_NE(text.out.find("  FAILED " + file + ": " + c.failed_check), std::string::npos) << text.out;
}

INSTANTIATE_TEST_SUITE_P(Cases, MapInfoBroken, testing::ValuesIn(broken_sets),
                         [](const testing::TestParamInfo<Broken> &i) { return std::string(i.param.name); });

TEST(MapInfo, ShortLayerCountsTheCellsItHolds) {
    testkit::TempDir dir;
    const std::string base = dir.file("m");
    // Five rooftop values for six cells: cells follows from width x height, cells_in_file from
    // what the file holds, and nonzero counts the two 7s. The short layer fails its length check,
    // hence status 1.
    map_set::write(base, {3, 2, {0, 1, 2, 3, 4, 5}, {0, 0, 7, 7, 0}, {1, 2, 3, 4, 5, 6}, {}});
    const json doc = info_json(base, 1);
    EXPECT_EQ(doc["layers"][1]["cells"], 6);
    EXPECT_EQ(doc["layers"][1]["cells_in_file"], 5);
    EXPECT_EQ(doc["layers"][1]["nonzero"], 2);
}

TEST(MapInfo, UsageErrors) {
    EXPECT_EQ(map_set::zal({"map", "info"}).status, 2);
    // The sample passes its checks, so the 2 comes from the unknown option.
    EXPECT_EQ(map_set::zal({"map", "info", sample, "--yaml"}).status, 2);
    EXPECT_EQ(map_set::zal({"map"}).status, 2);
}

}  // namespace
