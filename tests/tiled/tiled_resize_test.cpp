// A map resized in Tiled (Map > Resize Map, with an offset) imports to the
// set `zal resize` makes with that size and offset: the same cells in each
// layer and every object at the same column and row, those that end
// outside the map too.
#include "tiled_run.h"

#include <nlohmann/json.hpp>

namespace {

using nlohmann::json;
using tiled_test::zal;

struct ResizeCase {
    const char *name;  // "village": the sample map, else a test set of 6 x 5
    int32_t width, height;
    int32_t x, y;  // as zal resize takes them: the old column and row at the new top-left
};

// Tiled's resize as it stores it: the map and every tile layer of the new
// size, the old cells moved by the offset (Tiled's offset is where the old
// top-left lands, the opposite of zal resize's) and the new ones empty, and
// every object moved by the offset in pixels.
void resize_as_tiled(json &doc, const ResizeCase &c) {
    const int32_t old_width = doc["width"], old_height = doc["height"];
    const int32_t tile_width = doc["tilewidth"], tile_height = doc["tileheight"];
    doc["width"] = c.width;
    doc["height"] = c.height;
    for (json &layer : doc["layers"]) {
        if (layer["type"] == "objectgroup") {
            for (json &o : layer["objects"]) {
                o["x"] = o["x"].get<double>() - static_cast<double>(tile_width * c.x);
                o["y"] = o["y"].get<double>() - static_cast<double>(tile_height * c.y);
            }
            continue;
        }
        json cells = json::array();
        for (int32_t row = 0; row < c.height; ++row)
            for (int32_t column = 0; column < c.width; ++column) {
                const int32_t from_column = column + c.x, from_row = row + c.y;
                const bool old = from_column >= 0 && from_column < old_width && from_row >= 0 && from_row < old_height;
                cells.push_back(old ? layer["data"][static_cast<size_t>(from_row * old_width + from_column)] : json(0));
            }
        layer["data"] = cells;
        layer["width"] = c.width;
        layer["height"] = c.height;
    }
}

// The column and row of each record of the test sets' objects file (the
// lump after MAPINFO's 4 bytes, its count at byte 56).
std::vector<std::pair<int32_t, int32_t>> placed(const std::string &mz1) {
    std::vector<std::pair<int32_t, int32_t>> out;
    for (uint32_t i = 0; i < map_bytes::get32(mz1, 56); ++i) {
        const size_t record = 64 + size_t{i} * 252;
        out.emplace_back(map_bytes::get32(mz1, record + 24), map_bytes::get32(mz1, record + 28));
    }
    return out;
}

TEST(TiledResize, ResizedInTiledImportsAsZalResizeMakesIt) {
    if (!tiled_test::have_tiled()) GTEST_SKIP() << "tiled is not installed";
    // The test sets have objects that end before the first column or row
    // (zal resize gives 65535), past the last, and far outside, where TMX
    // keeps only 6 digits of a position.
    const ResizeCase cases[] = {{"cut", 4, 3, 1, 1}, {"extended", 9, 7, -2, -1}, {"village", 16, 12, 4, 2}};
    for (const ResizeCase &c : cases) {
        SCOPED_TRACE(c.name);
        testkit::TempDir dir;
        const bool sample = c.name == std::string("village");
        const std::string old = sample ? std::string(SAMPLE_DIR) + "/village" : dir.file("old");
        if (!sample) map_set::write(old, tiled_test::grid(6, 5, {{0, 4}, {3, 0}, {5, 4}, {65535, 2}, {2, 65535}}, 11));
        ASSERT_EQ(zal({"map", "export", old, "-o", dir.file("m.tmx")}).status, 0);
        ASSERT_TRUE(tiled_test::tiled_convert("json", dir.file("m.tmx"), dir.file("t.tmj")));
        json doc = json::parse(testkit::read_file(dir.file("t.tmj")));
        resize_as_tiled(doc, c);
        testkit::write_file(dir.file("r.tmj"), doc.dump(1));
        ASSERT_TRUE(tiled_test::tiled_convert("tmx", dir.file("r.tmj"), dir.file("r.tmx")));

        const std::string size = std::to_string(c.width) + "x" + std::to_string(c.height);
        const std::string offset = "--offset=" + std::to_string(c.x) + "," + std::to_string(c.y);
        const auto resized = zal({"resize", old, "--size", size, offset, "--output", dir.file("want")});
        ASSERT_EQ(resized.status, 0) << resized.err;
        const auto want = tiled_test::files_of(dir.file("want"));
        for (const char *file : {"r.tmj", "r.tmx"}) {
            SCOPED_TRACE(file);
            const auto imported = zal({"map", "import", dir.file(file), "--output", dir.file("got"), "--force"});
            ASSERT_EQ(imported.status, 0) << imported.err;
            const auto got = tiled_test::files_of(dir.file("got"));
            // The sample's runtime words are 0, as zal resize writes them:
            // the sets are the same byte for byte.
            if (sample) {
                EXPECT_TRUE(got == want);
                continue;
            }
            // The size in the header and the cells after it; the header's
            // runtime words are the exported set's, where zal resize
            // writes them as 0.
            EXPECT_EQ(got[0].substr(44, 8), want[0].substr(44, 8));
            EXPECT_TRUE(got[0].substr(192) == want[0].substr(192)) << "tiles";
            EXPECT_TRUE(got[2] == want[2]) << "roofs";
            EXPECT_TRUE(got[3] == want[3]) << "light";
            EXPECT_EQ(placed(got[1]), placed(want[1]));
        }
    }
}

}  // namespace
