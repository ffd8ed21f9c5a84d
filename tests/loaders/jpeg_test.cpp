// JPEG images made by cjpeg and ImageMagick, checked against djpeg's decode of
// the same files, with grey transparency, attached files and panics.
#include "jpeg_writer.h"
#include "loader_env.h"

#include <cstdio>
#include <sstream>

#include <jpeglib.h>

using namespace loadertest;

namespace {

// A binary PGM or PPM as djpeg writes it.
struct Pnm {
    int width = 0, height = 0, channels = 0;
    std::string pixels;
    // Samples lie row by row with the channels of a pixel side by side: in a 40 pixel wide PPM,
    // (2, 2) channel 1 is byte (2 * 40 + 2) * 3 + 1 = 247. The cast keeps values of 128 and up
    // from turning negative where char is signed. There is no range check, so callers stay inside
    // width, height and channels.
    uint8_t at(int x, int y, int c) const {
        return static_cast<uint8_t>(pixels[(static_cast<size_t>(y) * width + x) * channels + c]);
    }
};

Pnm read_pnm(const std::string &path) {
    std::istringstream in(testkit::read_file(path));
    std::string magic;
    int maxval = 0;
    Pnm p;
    in >> magic >> p.width >> p.height >> maxval;
    // Exactly one whitespace byte separates the maximum value from the samples. Skipping
    // whitespace in general would also swallow leading samples that happen to equal 10 or 32, and
    // shift the whole image.
    in.get();
    p.channels = magic == "P5" ? 1 : 3;
    p.pixels.assign(std::istreambuf_iterator<char>(in), {});
    return p;
}

// The sizes are compared first, so the loop never reads outside either image. A failed ASSERT
// returns from this helper only; the calling test carries on after it.
void expect_pixels(BITMAP *bmp, const Pnm &ref, int transparent) {
    ASSERT_EQ(bmp->w, ref.width);
    ASSERT_EQ(bmp->h, ref.height);
    for (int y = 0; y < ref.height; ++y)
        for (int x = 0; x < ref.width; ++x) {
            int want;
            if (ref.channels == 1) {
                const uint8_t v = ref.at(x, y, 0);
                // Only a one-channel reference turns 0 into the transparent value. Black in a
                // colour image goes through makecol like any other colour.
                want = v == 0 ? transparent : makecol(v, v, v);
            } else {
                want = makecol(ref.at(x, y, 0), ref.at(x, y, 1), ref.at(x, y, 2));
            }
            ASSERT_EQ(getpixel(bmp, x, y), want) << x << "," << y;
        }
}

struct JpegCase {
    const char *name;
    int depth;
};

void PrintTo(const JpegCase &c, std::ostream *os) { *os << c.name << " at depth " << c.depth; }

class JpegFiles : public ::testing::TestWithParam<JpegCase> {};

TEST_P(JpegFiles, AgreeWithDjpeg) {
    const std::string base = GetParam().name;
    const Pnm ref = read_pnm(fixture(base + ".pnm"));
    // At 8 bits the transparent value is a palette index. Index 3 of the host palette is a dark
    // blue (0, 0, 37), while black sits at 216, so a grey 0 drawn as plain black would be noticed.
    const int transparent = GetParam().depth == 8 ? 3 : 0xFF00FF;
    use_depth(GetParam().depth, transparent);
    Bitmap bmp(iload_bitmap(fixture(base + ".jpg").c_str()));
    ASSERT_TRUE(bmp);
    EXPECT_EQ(bitmap_color_depth(bmp.get()), GetParam().depth);
    expect_pixels(bmp.get(), ref, transparent);
}

INSTANTIATE_TEST_SUITE_P(Files, JpegFiles,
                         ::testing::Values(JpegCase{"colour", 32}, JpegCase{"colour", 16}, JpegCase{"colour", 8},
                                           JpegCase{"progressive", 24}, JpegCase{"cmyk", 32}, JpegCase{"cmyk", 15},
                                           JpegCase{"cmyk", 8}, JpegCase{"grey", 32}, JpegCase{"grey", 8}),
                         [](const auto &info) {
                             // GoogleTest accepts only letters, digits and underscores here, and
                             // each name must be unique, so a name and depth pair can be listed
                             // once: colour at 32 becomes "colour32".
                             return std::string(info.param.name) + std::to_string(info.param.depth);
                         });

struct LayoutCase {
    int depth, r, g, b;  // bit positions of the components
};

void PrintTo(const LayoutCase &c, std::ostream *os) {
    *os << c.depth << " bits, red at " << c.r << ", green at " << c.g << ", blue at " << c.b;
}

class JpegLayouts : public ::testing::TestWithParam<LayoutCase> {};

// Component orders a display driver may choose besides Allegro's default
// (red lowest), whether or not libjpeg can write them straight into the
// bitmap.
TEST_P(JpegLayouts, PixelsAreMakecolsInEveryComponentOrder) {
    const LayoutCase c = GetParam();
    use_depth(c.depth, 0);
    // The shifts must stay moved until expect_pixels is done, because its makecol calls read the
    // same variables as the load.
    const ComponentShifts shifts(c.depth, c.r, c.g, c.b);
    Bitmap bmp(iload_bitmap(fixture("colour.jpg").c_str()));
    ASSERT_TRUE(bmp);
    expect_pixels(bmp.get(), read_pnm(fixture("colour.pnm")), 0);
}

// Red at 20 and green at 10 fill bits 20 to 27 and 10 to 17, which are not whole bytes of the
// pixel. The other orders place each component on a byte boundary.
INSTANTIATE_TEST_SUITE_P(Orders, JpegLayouts,
                         ::testing::Values(LayoutCase{24, 16, 8, 0}, LayoutCase{24, 8, 16, 0}, LayoutCase{32, 16, 8, 0},
                                           LayoutCase{32, 24, 16, 8}, LayoutCase{32, 8, 16, 24},
                                           LayoutCase{32, 20, 10, 0}));

TEST(Jpeg, FixturesHoldBlackAndGreyZero) {
    // The cases above only mean something if the files have these pixels.
    EXPECT_EQ(read_pnm(fixture("grey.pnm")).at(2, 2, 0), 0);
    const Pnm colour = read_pnm(fixture("colour.pnm"));
    // The components are unsigned, so their sum is 0 only if all three are.
    EXPECT_EQ(colour.at(2, 2, 0) + colour.at(2, 2, 1) + colour.at(2, 2, 2), 0);
}

TEST(Jpeg, AttachedFileDecodesFromItsFirstByte) {
    use_depth(32, 0);
    testkit::TempDir dir;
    const std::string jpeg = testkit::read_file(fixture("colour.jpg"));
    const std::string host = dir.file("host.dat");
    // The 100 bytes in front make a decoder that starts at the host's first byte fail, and the 50
    // behind lie outside the attached size.
    testkit::write_file(host, std::string(100, 'x') + jpeg + std::string(50, '\xFF'));
    static std::string host_name;  // the attachment table keeps the pointer
    host_name = host;
    ASSERT_EQ(ifile_attach("inside/picture.jpg", host_name.c_str(), static_cast<int>(jpeg.size()), 100), 1);
    Bitmap bmp(iload_bitmap("inside/picture.jpg"));
    ASSERT_TRUE(bmp);
    expect_pixels(bmp.get(), read_pnm(fixture("colour.pnm")), 0);
}

TEST(Jpeg, BadFilesPanic) {
    use_depth(32, 0);
    testkit::TempDir dir;
    const std::string text = dir.file("text.jpg");
    testkit::write_file(text, "hello, world");
    // The two bytes quoted in the message are the "he" of "hello".
    expect_panic([&] { iload_bitmap(text.c_str()); },
                 "Jpeg decompression error:", "Not a JPEG file: starts with 0x68 0x65");
    const std::string cut = dir.file("cut.jpg");
    // Two bytes keep just the start-of-image marker, so the signature check passes and the failure
    // comes from the absence of any frame.
    testkit::write_file(cut, testkit::read_file(fixture("colour.jpg")).substr(0, 2));
    expect_panic([&] { iload_bitmap(cut.c_str()); }, "Jpeg decompression error:", "JPEG datastream contains no image");
    const std::string two = dir.file("two.JPG");
    // A two-component image, which libjpeg writes and reads but the loader has no
    // pixel form for.
    testkit::write_file(two, jpeg_bytes(4, 2, 2, JCS_UNKNOWN));
    // Two components of 8 bits each make the 16 in the message.
    expect_panic([&] { iload_bitmap(two.c_str()); }, "Jpeg: Unsupported bit depth 16 in JPEG file", two);
}

}  // namespace
