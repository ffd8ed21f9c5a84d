// CEL images: colours through the file's palette above 8 bits, the host's
// palette at 8 bits, transparency for pixel 0, short files and panics.
#include "cel_writer.h"
#include "loader_env.h"

#include <algorithm>

using namespace loadertest;

namespace {

CelPalette test_palette() {
    CelPalette pal{};
    pal[0] = {10, 20, 30};  // pixel 0 is transparent whatever its colour
    pal[1] = {63, 0, 0};
    pal[2] = {0, 63, 0};
    pal[3] = {0, 0, 63};
    pal[255] = {21, 42, 63};
    return pal;
}

const std::vector<uint8_t> test_pixels = {0, 1, 2, 3, 0, 255};

// What the loader must give for one file pixel at the current depth.
int expected(uint8_t v, const CelPalette &pal, int depth) {
    if (v == 0) return zal_transparent;
    const CelColour c = pal[v];
    if (depth > 8) return makecol(_rgb_scale_6[c.r], _rgb_scale_6[c.g], _rgb_scale_6[c.b]);
    const int m = makecol(c.r, c.g, c.b);
    return m == 0 ? 1 : m;
}

class CelTest : public ::testing::Test {
protected:
    std::string write(const std::string &bytes) {
        const std::string path = dir.file("image.cel");
        testkit::write_file(path, bytes);
        return path;
    }
    testkit::TempDir dir;
};

struct DepthCase {
    int depth;
    int transparent;
};

void PrintTo(const DepthCase &c, std::ostream *os) { *os << "depth " << c.depth << ", transparent " << c.transparent; }

class CelDepthTest : public CelTest, public ::testing::WithParamInterface<DepthCase> {};

TEST_P(CelDepthTest, PixelsFollowPaletteAndTransparencyRules) {
    use_depth(GetParam().depth, GetParam().transparent);
    const CelPalette pal = test_palette();
    Bitmap bmp(iload_bitmap(write(cel_bytes(3, 2, test_pixels, pal)).c_str()));
    ASSERT_TRUE(bmp);
    EXPECT_EQ(bitmap_color_depth(bmp.get()), GetParam().depth);
    ASSERT_EQ(bmp->w, 3);
    ASSERT_EQ(bmp->h, 2);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(getpixel(bmp.get(), i % 3, i / 3), expected(test_pixels[i], pal, GetParam().depth)) << "pixel " << i;
}

// At 8 bits a transparent value other than 0 marks the transparent pixels too.
INSTANTIATE_TEST_SUITE_P(Depths, CelDepthTest,
                         ::testing::Values(DepthCase{8, 0}, DepthCase{8, 7}, DepthCase{16, 0xF81F},
                                           DepthCase{24, 0xFF00FF}, DepthCase{32, 0xFF00FF}));

TEST_F(CelTest, HostIndexZeroIsRaisedToOneAtEightBits) {
    use_depth(8, 0);
    RGB_MAP map{};          // every colour to index 0 ...
    map.data[1][0][0] = 9;  // ... but red components 8 to 15 to 9
    rgb_map = &map;
    CelPalette pal{};
    pal[1] = {3, 3, 3};
    pal[2] = {12, 0, 0};
    Bitmap bmp(iload_bitmap(write(cel_bytes(3, 1, {1, 2, 0}, pal)).c_str()));
    rgb_map = nullptr;
    ASSERT_TRUE(bmp);
    EXPECT_EQ(getpixel(bmp.get(), 0, 0), 1);
    EXPECT_EQ(getpixel(bmp.get(), 1, 0), 9);
    EXPECT_EQ(getpixel(bmp.get(), 2, 0), 0);
}

// Through the selected palette, components above 63 count as 63; at 8 bits
// they go to makecol as stored.
TEST_F(CelTest, PaletteComponentsAbove63) {
    CelPalette pal{};
    pal[1] = {255, 200, 64};
    pal[2] = {200, 0, 0};
    use_depth(32, 0);
    Bitmap deep(iload_bitmap(write(cel_bytes(2, 1, {1, 2}, pal)).c_str()));
    ASSERT_TRUE(deep);
    EXPECT_EQ(getpixel(deep.get(), 0, 0), makecol(255, 255, 255));
    EXPECT_EQ(getpixel(deep.get(), 1, 0), makecol(255, 0, 0));

    use_depth(8, 0);
    Bitmap indexed(iload_bitmap(write(cel_bytes(2, 1, {1, 2}, pal)).c_str()));
    ASSERT_TRUE(indexed);
    EXPECT_EQ(getpixel(indexed.get(), 1, 0), std::max(1, makecol(200, 0, 0)));
    EXPECT_NE(makecol(200, 0, 0), makecol(63, 0, 0));  // the case tells the two apart
}

TEST_F(CelTest, MissingPixelsOfAShortFileAreTransparent) {
    use_depth(32, 0x123456);
    CelPalette pal{};
    pal[5] = {63, 63, 63};
    Bitmap bmp(iload_bitmap(write(cel_bytes(4, 3, {5, 5, 5, 5, 5}, pal)).c_str()));
    ASSERT_TRUE(bmp);
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(getpixel(bmp.get(), i % 4, i / 4), i < 5 ? makecol(255, 255, 255) : 0x123456) << "pixel " << i;
}

TEST_F(CelTest, OutsideSolidDrawingOnlyTheTransparentPixelsFollowTheMode) {
    // The image is cleared and its rows blitted, which ignore the drawing
    // mode; the transparent pixels are put, and in XOR mode they are the
    // colour of palette entry 0 XOR the transparent value.
    use_depth(32, 0x00FF00FF);
    const CelPalette pal = test_palette();
    drawing_mode(DRAW_MODE_XOR, nullptr, 0, 0);
    Bitmap bmp(iload_bitmap(write(cel_bytes(3, 2, test_pixels, pal)).c_str()));
    solid_mode();
    ASSERT_TRUE(bmp);
    const int entry0 = makecol(_rgb_scale_6[pal[0].r], _rgb_scale_6[pal[0].g], _rgb_scale_6[pal[0].b]);
    for (int i = 0; i < 6; ++i) {
        const int want = test_pixels[i] == 0 ? entry0 ^ 0x00FF00FF : expected(test_pixels[i], pal, 32);
        EXPECT_EQ(getpixel(bmp.get(), i % 3, i / 3), want) << "pixel " << i;
    }
}

TEST_F(CelTest, ZeroSizedImageLoads) {
    use_depth(16, 0);
    Bitmap bmp(iload_bitmap(write(cel_bytes(0, 5, {}, CelPalette{})).c_str()));
    ASSERT_TRUE(bmp);
    EXPECT_EQ(bmp->w, 0);
    EXPECT_EQ(bmp->h, 5);
}

TEST_F(CelTest, BitmapTooLargeForAllegroPanics) {
    const PixelLimit none(INT64_MAX);
    use_depth(32, 0);
    const std::string path = write(cel_bytes(0xFFFF, 0xFFFF, {}, CelPalette{}));
    expect_panic([&] { iload_bitmap(path.c_str()); }, "Create bitmap failed for image", path);
}

}  // namespace
