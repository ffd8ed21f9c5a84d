// The strings of a map as the writers put them in TMX and TMJ: quoted in
// TMJ exactly as nlohmann-json quotes them, escaped in TMX, and read back
// by the readers as they were.
#include "tiled_read.h"
#include "tiled_run.h"
#include "tiled_write.h"

#include <fcntl.h>
#include <unistd.h>

namespace {

namespace tiled = zal::tiled;

// A map of one cell whose properties and one object carry the strings.
tiled::TiledMap map_of(const std::vector<std::string> &strings) {
    static const uint8_t cell = 0;
    tiled::TiledMap map;
    map.width = map.height = 1;
    map.layers.push_back({"tiles", 1, 1, tiled::LayerCells::view(&cell, 1, 1, 1, true), ""});
    map.has_objects = true;
    map.objects.push_back({7, strings.front(), 16, 32, 16, 16, {}, ""});
    for (size_t i = 0; i < strings.size(); ++i) {
        map.properties.push_back({"p" + std::to_string(i), "string", strings[i]});
        map.objects.back().properties.push_back({strings[i], "string", "v"});
    }
    return map;
}

std::string written(const tiled::TiledMap &map, const std::string &path) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    EXPECT_GE(fd, 0);
    tiled::TextOut to(fd);
    (path.ends_with(".tmj") ? tiled::write_tmj : tiled::write_tmx)(map, to);
    EXPECT_EQ(to.finish(), 0);
    ::close(fd);
    return testkit::read_file(path);
}

void expect_read_back(const std::string &path, const std::vector<std::string> &strings) {
    const auto read = tiled::read_tiled(path);
    ASSERT_TRUE(std::holds_alternative<tiled::TiledMap>(read)) << std::get<tiled::Refusal>(read).message;
    const tiled::TiledMap &map = std::get<tiled::TiledMap>(read);
    ASSERT_EQ(map.properties.size(), strings.size());
    ASSERT_EQ(map.objects.size(), 1u);
    EXPECT_EQ(map.objects[0].name, strings.front());
    for (size_t i = 0; i < strings.size(); ++i) {
        EXPECT_EQ(map.properties[i].value, strings[i]);
        EXPECT_EQ(map.objects[0].properties[i].name, strings[i]);
    }
}

TEST(TiledText, TmjQuotesAsNlohmannJsonAndReadsBack) {
    const std::vector<std::string> strings{"AAAA+/==",   "a\"b\\c/d",   std::string("\0\x01\x1f\x7f", 4),
                                           "\b\f\n\r\t", "caf\xC3\xA9", "\xF0\x9F\x98\x80 \"\n",
                                           "",           "1001"};
    testkit::TempDir dir;
    const std::string text = written(map_of(strings), dir.file("m.tmj"));
    for (const std::string &s : strings) EXPECT_NE(text.find(nlohmann::json(s).dump()), std::string::npos) << s;
    expect_read_back(dir.file("m.tmj"), strings);
}

TEST(TiledText, TmxEscapesWhatXmlMustAndReadsBack) {
    const std::vector<std::string> strings{"AAAA+/==", "a&b<c>d\"e'f", "&amp;", "\"\"", "", "caf\xC3\xA9"};
    testkit::TempDir dir;
    const std::string text = written(map_of(strings), dir.file("m.tmx"));
    EXPECT_NE(text.find("value=\"a&amp;b&lt;c&gt;d&quot;e'f\""), std::string::npos) << text;
    EXPECT_NE(text.find("value=\"&amp;amp;\""), std::string::npos) << text;
    expect_read_back(dir.file("m.tmx"), strings);
}

}  // namespace
