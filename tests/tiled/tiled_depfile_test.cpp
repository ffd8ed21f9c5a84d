// `zal map import --depfile`: the rule a build tool reads to make the set
// again when the map or a tileset file it names changes.
#include "tiled_run.h"

#include <nlohmann/json.hpp>

#include <filesystem>

namespace {

using tiled_test::zal;

// In a folder whose name needs escaping, the light tileset in a .tsj file.
TEST(TiledDepfile, NamesTheSetAndTheFilesItWasReadFrom) {
    testkit::TempDir dir;
    const std::string folder = dir.file("my $levels#1");
    std::filesystem::create_directory(folder);
    map_set::write(dir.file("old"), tiled_test::grid(3, 2, {{1, 1}}, 9));
    ASSERT_EQ(zal({"map", "export", dir.file("old"), "-o", folder + "/m.tmj"}).status, 0);
    auto doc = nlohmann::json::parse(testkit::read_file(folder + "/m.tmj"));
    for (auto &t : doc["tilesets"]) {
        if (t["name"] != "light") continue;
        auto external = t;
        external.erase("firstgid");
        testkit::write_file(folder + "/light.tsj", external.dump());
        t = {{"firstgid", t["firstgid"]}, {"source", "light.tsj"}};
    }
    testkit::write_file(folder + "/m.tmj", doc.dump());

    const auto imported =
        zal({"map", "import", folder + "/m.tmj", "--output", folder + "/set", "--depfile", dir.file("set.d")});
    ASSERT_EQ(imported.status, 0) << imported.err;
    const std::string escaped = dir.file("my\\ $$levels\\#1");
    EXPECT_EQ(testkit::read_file(dir.file("set.d")), escaped + "/set.map " + escaped + "/set.mz1 " + escaped +
                                                         "/set.mz2 " + escaped + "/set.mz3: " + escaped + "/m.tmj " +
                                                         escaped + "/light.tsj\n");

    // A refused map writes no depfile.
    testkit::write_file(folder + "/bad.tmj", "{");
    EXPECT_EQ(
        zal({"map", "import", folder + "/bad.tmj", "--output", folder + "/bad", "--depfile", dir.file("bad.d")}).status,
        1);
    EXPECT_FALSE(testkit::exists(dir.file("bad.d")));
}

}  // namespace
