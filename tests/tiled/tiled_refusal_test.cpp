// What `zal map import` refuses, each from a small file: exit 1 and one
// message naming the file (with the line for TMX) and what is wrong; and
// the replacing of existing files only with --force.
#include "tiled_run.h"

#include <functional>
#include <regex>

namespace {

using tiled_test::zal;

// 3 x 2, tiles 0 to 5 (gids 1 to 6: roofs from gid 7, light from 263), one object.
map_set::Grid small_grid() { return {3, 2, {0, 1, 2, 3, 4, 5}, {0, 1, 0, 2, 0, 3}, {9, 8, 7, 6, 5, 4}, {{1, 1}}}; }

// The first cell's number in the layer's CSV data set to value.
std::string set_first_cell(std::string tmx, const std::string &layer, const std::string &value) {
    const size_t data = tmx.find("<data encoding=\"csv\">", tmx.find("name=\"" + layer + "\" width"));
    const size_t first = tmx.find('\n', data) + 1;
    return tmx.replace(first, tmx.find(',', first) - first, value);
}

// The TMJ with the first tile number of its first layer's data replaced.
std::string set_first_tmj_cell(std::string tmj, const std::string &value) {
    const size_t first = tmj.find("\"data\":[") + 8;
    return tmj.replace(first, tmj.find(',', first) - first, value);
}

std::string replaced(std::string text, const std::string &from, const std::string &to) {
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

struct Refusal {
    const char *name;
    const char *format;  // the file the case edits: ".tmx" or ".tmj"
    std::function<std::string(const std::string &)> edit;
    const char *said;
};

TEST(TiledRefusals, EachFileIsRefusedNamingItAndWhatIsWrong) {
    const Refusal cases[] = {
        {"infinite", ".tmx", [](auto t) { return replaced(t, "infinite=\"0\"", "infinite=\"1\""); }, "infinite"},
        {"infinite_tmj", ".tmj", [](auto t) { return replaced(t, "\"infinite\":false", "\"infinite\":true"); },
         "infinite"},
        {"hexagonal", ".tmx", [](auto t) { return replaced(t, "\"orthogonal\"", "\"hexagonal\""); },
         "is hexagonal, not orthogonal"},
        {"missing_layer", ".tmx", [](auto t) { return replaced(t, "name=\"roofs\" width", "name=\"rooves\" width"); },
         "no tile layer 'roofs'"},
        {"missing_objects", ".tmj", [](auto t) { return replaced(t, "\"name\":\"objects\"", "\"name\":\"things\""); },
         "no object layer 'objects'"},
        {"wrong_size", ".tmx",
         [](auto t) { return replaced(t, "name=\"light\" width=\"3\"", "name=\"light\" width=\"2\""); },
         "layer 'light' is 2 x 2, the map 3 x 2"},
        {"short_data", ".tmx", [](auto t) { return replaced(t, "1,2,3,\n4,5,6\n", "1,2,3,\n4,5\n"); },
         "holds 5 tiles, the map's size asks for 6"},
        {"flipped", ".tmx", [](auto t) { return set_first_cell(t, "tiles", "2147483649"); },
         "cell 0,0 (column,row) of layer 'tiles' is flipped or rotated (flag bits 0x80000000)"},
        {"other_tileset", ".tmx", [](auto t) { return set_first_cell(t, "tiles", "8"); },
         "holds a tile of tileset 'roofs', not of tileset 'tiles'"},
        {"too_large", ".tmx", [](auto t) { return set_first_cell(t, "light", "563"); },
         "holds value 300, more than the layer's largest, 255"},
        {"no_record", ".tmx",
         [](auto t) {
             const size_t at = t.find("<property name=\"zal.record\"");
             return t.erase(at, t.find('\n', at) + 1 - at);
         },
         "object '41' (id 1) has no zal.record property"},
        {"not_exported", ".tmx", [](auto t) { return replaced(t, "name=\"zal.map.header\"", "name=\"header\""); },
         "zal.map.header is missing"},
        {"over_preview", ".tmx",
         [](auto t) {
             return replaced(t, "width=\"3\" height=\"2\" tilewidth", "width=\"9000\" height=\"9000\" tilewidth");
         },
         "more than zal map preview draws"},
        {"not_xml", ".tmx", [](auto t) { return replaced(t, "</map>", "</mop>"); }, "not well-formed XML"},
        {"tmj_float", ".tmj", [](auto t) { return set_first_tmj_cell(t, "1.5"); }, "other than a tile number"},
        {"tmj_negative", ".tmj", [](auto t) { return set_first_tmj_cell(t, "-1"); }, "other than a tile number"},
        {"tmj_over_32_bits", ".tmj", [](auto t) { return set_first_tmj_cell(t, "4294967297"); },
         "other than a tile number"},
        {"tmj_flipped", ".tmj", [](auto t) { return set_first_tmj_cell(t, "2147483649"); },
         "cell 0,0 (column,row) of layer 'tiles' is flipped or rotated (flag bits 0x80000000)"},
        {"tmj_no_comma", ".tmj", [](auto t) { return set_first_tmj_cell(t, "1 2"); },
         "not numbers separated by commas"},
        {"tmj_leading_zero", ".tmj", [](auto t) { return set_first_tmj_cell(t, "01"); },
         "not numbers separated by commas"},
        {"tmj_width_past_int64", ".tmj", [](auto t) { return t.replace(t.rfind("\"width\":3"), 9, "\"width\":1e300"); },
         "this one is 9223372036854775807 x 2"},
        {"tmj_trailing_comma", ".tmj", [](auto t) { return t.insert(t.find(']', t.find("\"data\":[")), ","); },
         "not numbers separated by commas"},
    };
    testkit::TempDir dir;
    map_set::write(dir.file("set"), small_grid());
    for (const char *format : {".tmx", ".tmj"})
        ASSERT_EQ(zal({"map", "export", dir.file("set"), "-o", dir.file(std::string("m") + format), "--force"}).status,
                  0);
    const std::regex tmx_line(R"(\.tmx:[0-9]+: )");
    for (const Refusal &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = dir.file(std::string(c.name) + c.format);
        testkit::write_file(file, c.edit(testkit::read_file(dir.file(std::string("m") + c.format))));
        const auto o = zal({"map", "import", file, "--output", dir.file(c.name)});
        EXPECT_EQ(o.status, 1);
        EXPECT_NE(o.err.find("zal: error: " + file), std::string::npos) << o.err;
        EXPECT_NE(o.err.find(c.said), std::string::npos) << o.err;
        if (std::string_view(c.format) == ".tmx") {
            EXPECT_TRUE(std::regex_search(o.err, tmx_line)) << o.err;
        }
        EXPECT_FALSE(std::filesystem::exists(dir.file(std::string(c.name) + ".map")));
    }
}

TEST(TiledRefusals, ExistingFilesAreReplacedOnlyWithForce) {
    testkit::TempDir dir;
    map_set::write(dir.file("set"), small_grid());
    ASSERT_EQ(zal({"map", "export", dir.file("set"), "-o", dir.file("m.tmx")}).status, 0);
    const auto again = zal({"map", "export", dir.file("set"), "-o", dir.file("m.tmx")});
    EXPECT_EQ(again.status, 2);
    EXPECT_NE(again.err.find("give --force"), std::string::npos) << again.err;
    EXPECT_EQ(zal({"map", "export", dir.file("set"), "-o", dir.file("m.tmx"), "--force"}).status, 0);

    map_set::Grid other = small_grid();
    other.tiles[0] = 4;
    map_set::write(dir.file("other"), other);
    const auto before = tiled_test::files_of(dir.file("other"));
    const auto refused = zal({"map", "import", dir.file("m.tmx"), "--output", dir.file("other")});
    EXPECT_EQ(refused.status, 2);
    EXPECT_NE(refused.err.find("give --force"), std::string::npos) << refused.err;
    EXPECT_TRUE(tiled_test::files_of(dir.file("other")) == before);
    ASSERT_EQ(zal({"map", "import", dir.file("m.tmx"), "--output", dir.file("other"), "--force"}).status, 0);
    EXPECT_TRUE(tiled_test::files_of(dir.file("other")) == tiled_test::files_of(dir.file("set")));
    EXPECT_EQ(zal({"map", "export", dir.file("set"), "-o", dir.file("m.png")}).status, 2);
    const auto no_tileset =
        zal({"map", "export", dir.file("set"), "-o", dir.file("t.tmx"), "--tileset", dir.file("none.pcx")});
    EXPECT_EQ(no_tileset.status, 2);
    EXPECT_NE(no_tileset.err.find("cannot open the tileset"), std::string::npos) << no_tileset.err;
    EXPECT_FALSE(std::filesystem::exists(dir.file("t.tmx")));
}

}  // namespace
