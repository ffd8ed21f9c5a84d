// Tiled draws every cell of an exported map: tmxrasterizer's picture of the
// tiles layer is, pixel for pixel, `zal map preview` of the tiles at a scale
// of the tile size (the tileset pictures hold each tile the layer uses).
#include "tiled_run.h"

namespace {

using tiled_test::zal;

TEST(TiledDrawing, TmxrasterizerDrawsTheTilesAsThePreviewDoes) {
    if (std::system("command -v tmxrasterizer > /dev/null 2>&1") != 0) GTEST_SKIP() << "tmxrasterizer is not installed";
    testkit::TempDir dir;
    map_set::write(dir.file("random"), tiled_test::grid(13, 9, {{2, 3}}, 11));
    for (const std::string &base : {std::string(SAMPLE_DIR) + "/village", dir.file("random")}) {
        SCOPED_TRACE(base);
        ASSERT_EQ(zal({"map", "export", base, "-o", dir.file("m.tmx"), "--tile-size", "4", "--force"}).status, 0);
        const auto drawn = testkit::in_child(
            [&] {
                setenv("QT_QPA_PLATFORM", "offscreen", 1);
                execlp("tmxrasterizer", "tmxrasterizer", "--show-layer", "tiles", "--no-smoothing",
                       dir.file("m.tmx").c_str(), dir.file("tiled.png").c_str(), static_cast<char *>(nullptr));
                _exit(127);
            },
            "", true);
        ASSERT_EQ(drawn.status, 0) << drawn.err;
        ASSERT_EQ(zal({"map", "preview", base, "-o", dir.file("zal.png"), "--layers", "tiles", "--scale", "4"}).status, 0);
        const map_set::Image tiled = map_set::decode(dir.file("tiled.png")), ours = map_set::decode(dir.file("zal.png"));
        ASSERT_GT(ours.width, 0);
        EXPECT_EQ(tiled.width, ours.width);
        EXPECT_EQ(tiled.height, ours.height);
        EXPECT_TRUE(tiled.rgb == ours.rgb);
        std::filesystem::remove(dir.file("tiled.png"));
    }
}

}  // namespace
