// Export then import without an edit gives the four files byte for byte:
// straight from zal's own TMX and TMJ, and through Tiled's conversions
// (TMX to TMJ to TMX, and in each layer encoding Tiled writes).
#include "tiled_run.h"

#include <nlohmann/json.hpp>

namespace {

using tiled_test::files_of;
using tiled_test::zal;

struct SetCase {
    const char *name;
    map_set::Grid grid;
};

// Odd sizes, 1 x 1, objects inside and outside, at the far ends of a
// column's range (where TMX keeps only 6 digits of a position).
std::vector<SetCase> sets() {
    return {{"odd", tiled_test::grid(7, 3, {{0, 0}, {6, 2}, {65535, 65535}, {-5, 2}}, 1)},
            {"one_cell", tiled_test::grid(1, 1, {}, 2)},
            {"one_cell_far", tiled_test::grid(1, 1, {{INT32_MAX, INT32_MIN}, {1000001, -999999}}, 3)},
            {"tall", tiled_test::grid(2, 33, {{1, 32}}, 4)}};
}

// The set's base in dir: the sample map, or the case's grid written there.
std::string make_set(const testkit::TempDir &dir, const SetCase *c) {
    if (!c) return std::string(SAMPLE_DIR) + "/village";
    const std::string base = dir.file(c->name);
    map_set::write(base, c->grid);
    return base;
}

void expect_same_set(const std::string &original, const std::string &imported) {
    const auto want = files_of(original), got = files_of(imported);
    for (size_t i = 0; i < want.size(); ++i)
        EXPECT_TRUE(want[i] == got[i]) << imported << tiled_test::extensions[i] << " differs from " << original;
}

TEST(TiledRoundTrip, ZalsOwnFilesGiveTheSetBack) {
    const auto cases = sets();
    std::vector<const SetCase *> all{nullptr};
    for (const SetCase &c : cases) all.push_back(&c);
    for (const SetCase *c : all)
        for (const char *format : {".tmx", ".tmj"}) {
            testkit::TempDir dir;
            const std::string base = make_set(dir, c);
            SCOPED_TRACE(base + format);
            const auto exported = zal({"map", "export", base, "-o", dir.file(std::string("m") + format)});
            ASSERT_EQ(exported.status, 0) << exported.err;
            const auto imported =
                zal({"map", "import", dir.file(std::string("m") + format), "--output", dir.file("back")});
            ASSERT_EQ(imported.status, 0) << imported.err;
            expect_same_set(base, dir.file("back"));
        }
}

TEST(TiledRoundTrip, ThroughTiledsTmjAndTmxGivesTheSetBack) {
    if (!tiled_test::have_tiled()) GTEST_SKIP() << "tiled is not installed";
    const auto cases = sets();
    std::vector<const SetCase *> all{nullptr};
    for (const SetCase &c : cases) all.push_back(&c);
    for (const SetCase *c : all) {
        testkit::TempDir dir;
        const std::string base = make_set(dir, c);
        SCOPED_TRACE(base);
        ASSERT_EQ(zal({"map", "export", base, "-o", dir.file("m.tmx")}).status, 0);
        ASSERT_TRUE(tiled_test::tiled_convert("json", dir.file("m.tmx"), dir.file("t.tmj")));
        ASSERT_TRUE(tiled_test::tiled_convert("tmx", dir.file("t.tmj"), dir.file("t.tmx")));
        const auto imported = zal({"map", "import", dir.file("t.tmx"), "--output", dir.file("back")});
        ASSERT_EQ(imported.status, 0) << imported.err;
        expect_same_set(base, dir.file("back"));
    }
}

TEST(TiledRoundTrip, EveryLayerEncodingTiledWritesGivesTheSetBack) {
    if (!tiled_test::have_tiled()) GTEST_SKIP() << "tiled is not installed";
    testkit::TempDir dir;
    const auto cases = sets();
    const std::string base = make_set(dir, &cases[0]);
    ASSERT_EQ(zal({"map", "export", base, "-o", dir.file("m.tmx")}).status, 0);
    ASSERT_TRUE(tiled_test::tiled_convert("json", dir.file("m.tmx"), dir.file("t.tmj")));
    for (const std::string compression : {"", "zlib", "gzip", "zstd"}) {
        SCOPED_TRACE("base64 " + compression);
        tiled_test::encode_light(dir.file("t.tmj"), dir.file("e.tmj"), compression);
        ASSERT_TRUE(tiled_test::tiled_convert("tmx", dir.file("e.tmj"), dir.file("e.tmx")));
        const std::string tmx = testkit::read_file(dir.file("e.tmx"));
        ASSERT_NE(tmx.find("encoding=\"base64\""), std::string::npos);
        if (!compression.empty()) {
            ASSERT_NE(tmx.find("compression=\"" + compression + "\""), std::string::npos);
        }
        for (const char *file : {"e.tmj", "e.tmx"}) {
            const auto imported = zal({"map", "import", dir.file(file), "--output", dir.file("back"), "--force"});
            ASSERT_EQ(imported.status, 0) << file << ": " << imported.err;
            expect_same_set(base, dir.file("back"));
        }
    }
}

// The roofs tileset of zal's TMX moved to roofs.tsx, and the light tileset of
// its TMJ to light.tsj, as Tiled writes external tilesets.
TEST(TiledRoundTrip, ExternalTilesetsMapTheTilesBack) {
    testkit::TempDir dir;
    const auto cases = sets();
    const std::string base = make_set(dir, &cases[0]);
    ASSERT_EQ(zal({"map", "export", base, "-o", dir.file("m.tmx")}).status, 0);
    ASSERT_EQ(zal({"map", "export", base, "-o", dir.file("n.tmj")}).status, 0);

    std::string tmx = testkit::read_file(dir.file("m.tmx"));
    const size_t begin = tmx.find("<tileset firstgid=\"", tmx.find("name=\"tiles\""));
    const size_t end = tmx.find("</tileset>", begin) + 10;
    const std::string block = tmx.substr(begin, end - begin);
    const size_t gid_end = block.find("\" name=");
    testkit::write_file(dir.file("roofs.tsx"), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<tileset version=\"1.8\"" +
                                                   block.substr(gid_end + 1, block.size() - gid_end - 1) + "\n");
    tmx.replace(begin, end - begin, block.substr(0, gid_end + 1) + " source=\"roofs.tsx\"/>");
    ASSERT_NE(block.find("name=\"roofs\""), std::string::npos);
    testkit::write_file(dir.file("m.tmx"), tmx);

    auto doc = nlohmann::json::parse(testkit::read_file(dir.file("n.tmj")));
    for (auto &t : doc["tilesets"]) {
        if (t["name"] != "light") continue;
        auto external = t;
        external.erase("firstgid");
        testkit::write_file(dir.file("light.tsj"), external.dump());
        t = {{"firstgid", t["firstgid"]}, {"source", "light.tsj"}};
    }
    testkit::write_file(dir.file("n.tmj"), doc.dump());

    std::vector<std::string> maps{"m.tmx", "n.tmj"};
    if (tiled_test::have_tiled()) {
        ASSERT_TRUE(tiled_test::tiled_convert("json", dir.file("m.tmx"), dir.file("t.tmj")));
        ASSERT_NE(testkit::read_file(dir.file("t.tmj")).find("roofs.tsx"), std::string::npos);
        maps.push_back("t.tmj");
    }
    for (const std::string &map : maps) {
        SCOPED_TRACE(map);
        const auto imported = zal({"map", "import", dir.file(map), "--output", dir.file("back"), "--force"});
        ASSERT_EQ(imported.status, 0) << imported.err;
        expect_same_set(base, dir.file("back"));
    }
}

}  // namespace
