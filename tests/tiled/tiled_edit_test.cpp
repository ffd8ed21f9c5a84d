// Edits made in the TMJ that Tiled wrote, and saved by Tiled as TMX, import
// to the expected set: painted and erased cells in each layer, an object
// moved, one deleted and one duplicated (the copy keeps its original's
// record at its new place, and the container's offsets past the records
// move with their count), the layers reordered and one hidden.
#include "tiled_run.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace {

using nlohmann::json;
using tiled_test::zal;

uint32_t firstgid(const json &doc, const std::string &name) {
    for (const auto &t : doc["tilesets"])
        if (t["name"] == name) return t["firstgid"].get<uint32_t>();
    ADD_FAILURE() << "no tileset " << name;
    return 0;
}

json &layer(json &doc, const std::string &name) {
    for (auto &l : doc["layers"])
        if (l["name"] == name) return l;
    throw std::runtime_error("no layer " + name);
}

// An entry of the test sets' objects lump: the record of object i at a
// cell and the 32 bytes that follow it there.
std::string entry(size_t i, map_set::Placed at) {
    return map_bytes::object_record(at.x, at.y, static_cast<uint32_t>(i)) + std::string(32, static_cast<char>('a' + i));
}

TEST(TiledEdits, EditsSavedByTiledImportToTheExpectedSet) {
    if (!tiled_test::have_tiled()) GTEST_SKIP() << "tiled is not installed";
    testkit::TempDir dir;
    map_set::Grid g = tiled_test::grid(5, 4, {{1, 1}, {3, 2}, {4, 3}}, 7);
    g.roofs[0] = 12;
    map_set::write(dir.file("old"), g);
    ASSERT_EQ(zal({"map", "export", dir.file("old"), "-o", dir.file("m.tmx")}).status, 0);
    ASSERT_TRUE(tiled_test::tiled_convert("json", dir.file("m.tmx"), dir.file("t.tmj")));

    json doc = json::parse(testkit::read_file(dir.file("t.tmj")));
    layer(doc, "tiles")["data"][7] = firstgid(doc, "tiles") + 77;    // painted
    layer(doc, "roofs")["data"][0] = 0;                              // erased
    layer(doc, "roofs")["data"][19] = firstgid(doc, "roofs") + 255;  // painted, the largest
    layer(doc, "light")["data"][5] = firstgid(doc, "light") + 9;     // painted
    json &objects = layer(doc, "objects")["objects"];
    objects[0]["x"] = 3 * 16 + 5;  // moved within a cell's square: column 3, row 0
    objects[0]["y"] = 0;
    json copy = objects[2];  // duplicated to column 0, row 3
    copy["id"] = 99;
    copy["x"] = 0;
    copy["y"] = 48;
    objects.erase(1);  // deleted
    objects.push_back(copy);
    // Layers are found by name: reordered and hidden they read the same.
    std::reverse(doc["layers"].begin(), doc["layers"].end());
    layer(doc, "roofs")["visible"] = false;
    testkit::write_file(dir.file("e.tmj"), doc.dump(1));
    ASSERT_TRUE(tiled_test::tiled_convert("tmx", dir.file("e.tmj"), dir.file("e.tmx")));

    g.tiles[7] = 77;
    g.roofs[0] = 0;
    g.roofs[19] = 255;
    g.lights[5] = 9;
    g.objects.clear();
    map_set::write(dir.file("want"), g);
    const std::string records = entry(0, {3, 0}) + entry(2, {4, 3}) + entry(2, {0, 3});
    std::string lump;
    map_bytes::put32(lump, 3);
    map_bytes::put32(lump, 0xC0FFEE);
    testkit::write_file(dir.file("want.mz1"), map_bytes::wad({{"MAPINFO", "info"}, {"OBJECTS ", lump + records}}));

    for (const char *file : {"e.tmj", "e.tmx"}) {
        SCOPED_TRACE(file);
        const auto imported = zal({"map", "import", dir.file(file), "--output", dir.file("got"), "--force"});
        ASSERT_EQ(imported.status, 0) << imported.err;
        const auto want = tiled_test::files_of(dir.file("want")), got = tiled_test::files_of(dir.file("got"));
        for (size_t i = 0; i < want.size(); ++i) EXPECT_TRUE(want[i] == got[i]) << tiled_test::extensions[i];
    }
}

// A copy of an object keeps its object_id: warned of, or given the next free
// id with --renumber.
TEST(TiledEdits, SharedObjectIdsAreWarnedOfAndRenumbered) {
    testkit::TempDir dir;
    map_set::write(dir.file("old"), tiled_test::grid(3, 3, {{0, 0}, {2, 2}}, 5));
    ASSERT_EQ(zal({"map", "export", dir.file("old"), "-o", dir.file("m.tmj")}).status, 0);
    json doc = json::parse(testkit::read_file(dir.file("m.tmj")));
    json &objects = layer(doc, "objects")["objects"];
    json copy = objects[0];
    copy["id"] = 7;
    copy["x"] = 16;
    objects.push_back(copy);
    testkit::write_file(dir.file("e.tmj"), doc.dump());
    const int32_t copied = map_set::object_id(0), largest = map_set::object_id(1);
    // Word 40 of the third record: after the leading area, the container's
    // head, MAPINFO's 4 bytes and the lump's count and word.
    const size_t third_id = 40 + 12 + 4 + 8 + 2 * 252 + 160;

    const auto warned = zal({"map", "import", dir.file("e.tmj"), "--output", dir.file("a")});
    ASSERT_EQ(warned.status, 0) << warned.err;
    EXPECT_NE(warned.err.find("zal: warning: " + dir.file("e.tmj")), std::string::npos) << warned.err;
    EXPECT_NE(warned.err.find("object '" + std::to_string(copied) + "' (id 7) has object_id " + std::to_string(copied)),
              std::string::npos)
        << warned.err;
    EXPECT_NE(warned.err.find("--renumber"), std::string::npos);
    EXPECT_EQ(map_bytes::get32(testkit::read_file(dir.file("a.mz1")), third_id), static_cast<uint32_t>(copied));

    const auto renumbered = zal({"map", "import", dir.file("e.tmj"), "--output", dir.file("b"), "--renumber"});
    ASSERT_EQ(renumbered.status, 0) << renumbered.err;
    EXPECT_NE(renumbered.err.find("given object_id " + std::to_string(largest + 1)), std::string::npos)
        << renumbered.err;
    const std::string mz1 = testkit::read_file(dir.file("b.mz1"));
    EXPECT_EQ(map_bytes::get32(mz1, third_id), static_cast<uint32_t>(largest + 1));
    EXPECT_EQ(map_bytes::get32(mz1, third_id - 160 + 24), 1u);  // column 1
}

}  // namespace
