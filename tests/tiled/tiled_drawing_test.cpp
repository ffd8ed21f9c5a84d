// Tiled draws every cell of an exported map: tmxrasterizer's picture of the
// tiles layer is, pixel for pixel, `zal map preview` of the tiles at a scale
// of the tile size (the tileset pictures hold each tile the layer uses), in
// the fixed colours and with the game's own tileset.
#include "tiled_run.h"

namespace {

using tiled_test::zal;

TEST(TiledDrawing, TmxrasterizerDrawsTheTilesAsThePreviewDoes) {
    if (std::system("command -v tmxrasterizer > /dev/null 2>&1") != 0) GTEST_SKIP() << "tmxrasterizer is not installed";
    testkit::TempDir dir;
    map_set::write(dir.file("random"), tiled_test::grid(13, 9, {{2, 3}}, 11));
    // 3 x 2 tiles of 4 pixels in a PCX file; tile 9 lies past them and keeps its colour.
    map_set::write(dir.file("game"), {3, 2, {0, 1, 5, 9, 4, 1}, {0, 0, 0, 0, 0, 0}, {255, 255, 255, 255, 255, 0}, {}});
    const std::string tiles = dir.file("tiles.pcx");
    ASSERT_EQ(
        testkit::run(
            "/usr/bin/env",
            {"convert",           "-size", "12x8",      "xc:black", "+antialias",         "-fill", "#FF0000", "-draw",
             "rectangle 4,0 5,3", "-fill", "#00C000",   "-draw",    "rectangle 8,0 11,3", "-fill", "#E0E000", "-draw",
             "rectangle 0,4 3,7", "-type", "truecolor", tiles})
            .status,
        0);
    const struct {
        std::string base;
        std::vector<std::string> tileset;
    } cases[] = {
        {std::string(SAMPLE_DIR) + "/village", {}}, {dir.file("random"), {}}, {dir.file("game"), {"--tileset", tiles}}};
    for (const auto &c : cases) {
        const std::string &base = c.base;
        SCOPED_TRACE(base);
        std::vector<std::string> exporting{"map",         "export", base,     "-o", dir.file("m.tmx"),
                                           "--tile-size", "4",      "--force"};
        exporting.insert(exporting.end(), c.tileset.begin(), c.tileset.end());
        ASSERT_EQ(zal(exporting).status, 0);
        const auto drawn = testkit::in_child(
            [&] {
                setenv("QT_QPA_PLATFORM", "offscreen", 1);
                execlp("tmxrasterizer", "tmxrasterizer", "--show-layer", "tiles", "--no-smoothing",
                       dir.file("m.tmx").c_str(), dir.file("tiled.png").c_str(), static_cast<char *>(nullptr));
                _exit(127);
            },
            "", true);
        ASSERT_EQ(drawn.status, 0) << drawn.err;
        std::vector<std::string> preview{"map",      "preview", base,      "-o", dir.file("zal.png"),
                                         "--layers", "tiles",   "--scale", "4"};
        preview.insert(preview.end(), c.tileset.begin(), c.tileset.end());
        if (!c.tileset.empty()) preview.insert(preview.end(), {"--tile-size", "4"});
        const auto drew = zal(preview);
        ASSERT_EQ(drew.status, 0) << drew.err;
        const map_set::Image tiled = map_set::decode(dir.file("tiled.png")),
                             ours = map_set::decode(dir.file("zal.png"));
        ASSERT_GT(ours.width, 0);
        EXPECT_EQ(tiled.width, ours.width);
        EXPECT_EQ(tiled.height, ours.height);
        EXPECT_TRUE(tiled.rgb == ours.rgb);
        std::filesystem::remove(dir.file("tiled.png"));
        std::filesystem::remove(dir.file("zal.png"));
    }
}

}  // namespace
