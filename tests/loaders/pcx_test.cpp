// PCX images made by ImageMagick, checked against ImageMagick's decode and
// Allegro's own load_pcx, with transparency, short files, odd runs and panics.
#include "loader_env.h"
#include "pcx_writer.h"

#include <cstdint>
#include <cstring>

using namespace loadertest;

namespace {

// Palette indices as Allegro's own reader gives them at 8 bits.
std::vector<int> indices(const std::string &path) {
    start_allegro();
    // At depth 8 load_pcx has nothing to convert, so getpixel returns the indices stored in the
    // file. The depth stays at 8 afterwards: a test has to call use_depth after this function, not
    // before it.
    set_color_depth(8);
    PALETTE pal;
    Bitmap bmp(load_pcx(path.c_str(), pal));
    std::vector<int> out;
    for (int y = 0; y < bmp->h; ++y)
        for (int x = 0; x < bmp->w; ++x) out.push_back(getpixel(bmp.get(), x, y));
    return out;
}

class PcxTest : public ::testing::Test {
protected:
    // Files written under the same name replace each other, so a test that needs two at once must
    // name them.
    std::string write(const std::string &bytes, const std::string &name = "image.pcx") {
        const std::string path = dir.file(name);
        testkit::write_file(path, bytes);
        return path;
    }
    // Raw pixel values are compared, which means something only when both bitmaps have the same
    // depth and component order.
    void expect_same(BITMAP *a, BITMAP *b) {
        ASSERT_EQ(a->w, b->w);
        ASSERT_EQ(a->h, b->h);
        for (int y = 0; y < a->h; ++y)
            for (int x = 0; x < a->w; ++x) ASSERT_EQ(getpixel(a, x, y), getpixel(b, x, y)) << x << "," << y;
    }
    testkit::TempDir dir;
};

struct DepthCase {
    int depth;
    int transparent;
};

void PrintTo(const DepthCase &c, std::ostream *os) { *os << "depth " << c.depth << ", transparent " << c.transparent; }

// PcxTest already derives from ::testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in a second Test base.
class IndexedPcx : public PcxTest, public ::testing::WithParamInterface<DepthCase> {};

TEST_P(IndexedPcx, ColoursThroughTheFilePaletteAndIndexZeroTransparent) {
    const std::string path = fixture("indexed.pcx");
    // This comes before use_depth because indices() leaves the colour depth at 8.
    const std::vector<int> index = indices(path);
    const std::string rgb = testkit::read_file(fixture("indexed.rgb"));
    ASSERT_EQ(rgb.size(), 3 * index.size());
    ASSERT_NE(std::count(index.begin(), index.end(), 0), 0) << "the fixture must use index 0";

    use_depth(GetParam().depth, GetParam().transparent);
    Bitmap bmp(iload_bitmap(path.c_str()));
    ASSERT_TRUE(bmp);
    ASSERT_EQ(bmp->w, 40);
    ASSERT_EQ(bmp->h, 30);
    for (size_t k = 0; k < index.size(); ++k) {
        const auto c = [&](size_t i) { return static_cast<uint8_t>(rgb[3 * k + i]); };
        // The index decides, not the colour: another palette entry with the same colour as entry 0
        // still goes through makecol. At 8 bits makecol gives the nearest host palette index.
        const int want = index[k] == 0 ? GetParam().transparent : makecol(c(0), c(1), c(2));
        ASSERT_EQ(getpixel(bmp.get(), static_cast<int>(k % 40), static_cast<int>(k / 40)), want) << "pixel " << k;
    }
}

INSTANTIATE_TEST_SUITE_P(Depths, IndexedPcx,
                         ::testing::Values(DepthCase{8, 7}, DepthCase{16, 0xF81F}, DepthCase{24, 0xFF00FF},
                                           DepthCase{32, 0xFF00FF}));

class TruecolorPcx : public PcxTest, public ::testing::WithParamInterface<int> {};

TEST_P(TruecolorPcx, AgreesWithAllegrosReaderAndKeepsBlack) {
    use_depth(GetParam(), 0x00FF00FF);
    PALETTE pal;
    Bitmap theirs(load_pcx(fixture("truecolor.pcx").c_str(), pal));
    Bitmap ours(iload_bitmap(fixture("truecolor.pcx").c_str()));
    ASSERT_TRUE(theirs && ours);
    EXPECT_EQ(bitmap_color_depth(ours.get()), GetParam());
    expect_same(ours.get(), theirs.get());
    // The transparent value is magenta, so a loader that treated a pixel of three zero components
    // as transparent, as index 0 is in indexed files, would fail here.
    EXPECT_EQ(getpixel(ours.get(), 3, 3), makecol(0, 0, 0));  // the black corner
}

INSTANTIATE_TEST_SUITE_P(Depths, TruecolorPcx, ::testing::Values(15, 16, 24, 32));

TEST_F(PcxTest, TruecolorAtEightBitsIsTheNearestHostColour) {
    const std::string rgb = testkit::read_file(fixture("truecolor.rgb"));
    ASSERT_EQ(rgb.size(), 40u * 30u * 3u);
    // start_allegro clears rgb_map, so at this depth makecol searches the selected host palette
    // itself, and both the loader and the expected values are measured against that palette.
    use_depth(8, 7);
    Bitmap bmp(iload_bitmap(fixture("truecolor.pcx").c_str()));
    ASSERT_TRUE(bmp);
    for (size_t k = 0; k < 40 * 30; ++k) {
        const auto c = [&](size_t i) { return static_cast<uint8_t>(rgb[3 * k + i]); };
        ASSERT_EQ(getpixel(bmp.get(), static_cast<int>(k % 40), static_cast<int>(k / 40)), makecol(c(0), c(1), c(2)))
            << "pixel " << k;
    }
}

TEST_F(PcxTest, AtEightBitsAColourMatchingHostIndexZeroStaysZero) {
    std::string bytes = testkit::read_file(fixture("indexed.pcx"));
    const std::vector<int> index = indices(fixture("indexed.pcx"));
    // The index at pixel (20, 20) is taken as the entry to recolour. It must not be 0, since
    // pixels of index 0 are drawn transparent whatever their palette colour.
    const int k = index[20 * 40 + 20];
    ASSERT_NE(k, 0);
    // The palette is the last 768 bytes of the file, three per entry, so entry k starts 3 * k
    // bytes into it. File components run to 255 and Allegro's to 63: 255 / 4 gives 63, so FF 00 FF
    // is exactly the host's (63, 0, 63).
    std::memcpy(&bytes[bytes.size() - 768 + 3 * static_cast<size_t>(k)], "\xFF\x00\xFF", 3);  // the host's index 0
    use_depth(8, 7);
    Bitmap bmp(iload_bitmap(write(bytes).c_str()));
    ASSERT_TRUE(bmp);
    for (size_t p = 0; p < index.size(); ++p) {
        const int got = getpixel(bmp.get(), static_cast<int>(p % 40), static_cast<int>(p / 40));
        // Pixels of entry k must give 0, the matching host index, and not the transparent 7.
        // Pixels of the file's own index 0 must give 7. Together they show that transparency is
        // decided on the file's index and not on the converted result.
        if (index[p] == k) {
            ASSERT_EQ(got, 0) << "pixel " << p;
        } else if (index[p] == 0) {
            ASSERT_EQ(got, 7) << "pixel " << p;
        }
    }
}

TEST_F(PcxTest, SizeComesFromXmaxAndYmaxAlone) {
    std::string bytes = testkit::read_file(fixture("truecolor.pcx"));
    // Bytes 4 to 7 hold xmin and ymin, low byte first; xmax and ymax after them stay 39 and 29. A
    // loader that subtracted the minimum would make a 35 x 27 bitmap instead of 40 x 30.
    std::memcpy(&bytes[4], "\x05\x00\x03\x00", 4);  // xmin 5, ymin 3
    use_depth(32, 0);
    Bitmap moved(iload_bitmap(write(bytes).c_str()));
    Bitmap plain(iload_bitmap(fixture("truecolor.pcx").c_str()));
    ASSERT_TRUE(moved && plain);
    expect_same(moved.get(), plain.get());
}

TEST_F(PcxTest, RunsCarryOverPlanesAndStopAtTheEnd) {
    use_depth(32, 0);
    // Red 10 10, green 10 20, blue 20 20: each run spans two planes; the
    // last run asks for more than is left.
    Bitmap bmp(iload_bitmap(write(pcx_header(2, 1, 3) + "\xC3\x0A\xC5\x14").c_str()));
    ASSERT_TRUE(bmp);
    // C3 0A is a run of three 10s and C5 14 a run of five 20s, of which only three fit in the 2 x
    // 1 x 3 = 6 bytes. That decodes to 10 10 10 20 20 20, and pixel 0 takes the first byte of each
    // plane.
    EXPECT_EQ(getpixel(bmp.get(), 0, 0), makecol(10, 10, 20));
    EXPECT_EQ(getpixel(bmp.get(), 1, 0), makecol(10, 20, 20));
}

TEST_F(PcxTest, CodedDataThatRunsOutLeavesZeros) {
    const std::string full = testkit::read_file(fixture("truecolor.pcx"));
    // The transparent value is not 0, so a missing pixel that came out transparent would differ
    // from the black expected below.
    use_depth(32, 0x123456);
    Bitmap whole(iload_bitmap(fixture("truecolor.pcx").c_str()));
    // The header takes 128 bytes, which leaves 200 of coded data. Row 0 needs 40 * 3 = 120 decoded
    // bytes from them, while the last row lies beyond the cut.
    Bitmap cut(iload_bitmap(write(full.substr(0, 128 + 200)).c_str()));
    ASSERT_TRUE(whole && cut);
    for (int x = 0; x < 40; ++x) {
        EXPECT_EQ(getpixel(cut.get(), x, 0), getpixel(whole.get(), x, 0)) << x;
        EXPECT_EQ(getpixel(cut.get(), x, 29), makecol(0, 0, 0)) << x;
    }
}

TEST_F(PcxTest, ShortIndexedFileReadsNoPaletteBytesBeforeItsStart) {
    // Attached inside a host whose earlier bytes are all 0xFF: the palette
    // entries that would lie before the file's start are black, not white.
    use_depth(32, 0x123456);
    // The two coded bytes are literal indices 0 and 1; the explicit length keeps the leading zero
    // byte. The file is 128 + 2 = 130 bytes long, so a 768-byte palette counted back from its end
    // would begin 638 bytes before its start, among the host's 0xFF bytes.
    const std::string pcx = pcx_header(2, 1, 1) + std::string("\x00\x01", 2);
    static std::string host;  // the attachment table keeps the pointer
    host = write(std::string(1000, '\xFF') + pcx, "host.dat");
    ASSERT_EQ(ifile_attach("inside/tiny.pcx", host.c_str(), static_cast<int>(pcx.size()), 1000), 1);
    Bitmap tiny(iload_bitmap("inside/tiny.pcx"));
    ASSERT_TRUE(tiny);
    // Index 0 takes the transparent value without regard to the palette, so the check on palette
    // bytes rests on the second pixel.
    EXPECT_EQ(getpixel(tiny.get(), 0, 0), 0x123456);
    EXPECT_EQ(getpixel(tiny.get(), 1, 0), makecol(0, 0, 0));
}

struct PaddedCase {
    const char *name;
    int width, height, depth;
};

void PrintTo(const PaddedCase &c, std::ostream *os) { *os << c.name << " at depth " << c.depth; }

class PaddedPcx : public PcxTest, public ::testing::WithParamInterface<PaddedCase> {};

// Each row is one byte longer than the width: a loader that takes rows as
// width bytes shifts every row after the first.
TEST_P(PaddedPcx, RowsOfMoreBytesThanTheWidthAgreeWithImageMagick) {
    const PaddedCase c = GetParam();
    const std::string path = fixture(std::string(c.name) + ".pcx");
    const std::string file = testkit::read_file(path);
    // Bytes 66 and 67 hold the stored bytes per line, low byte first: 160 for the width of 159 and
    // 514 for 513. If a regenerated fixture lost its padding, the test would stop here and not
    // pass without testing anything.
    ASSERT_EQ(static_cast<uint8_t>(file[66]) | static_cast<uint8_t>(file[67]) << 8, c.width + 1);
    const std::string rgb = testkit::read_file(fixture(std::string(c.name) + ".rgb"));
    ASSERT_EQ(rgb.size(), 3u * static_cast<size_t>(c.width * c.height));
    // The 0 is only a placeholder. makecol answers for the current depth, so the depth has to be
    // set before the real transparent value can be worked out and stored below.
    use_depth(c.depth, 0);
    // Index 0 is drawn transparent: with the transparent value set to its
    // colour, every pixel is the colour ImageMagick gives.
    const std::string pal0 = file.substr(file.size() - 768, 3);
    zal_transparent =
        makecol(static_cast<uint8_t>(pal0[0]), static_cast<uint8_t>(pal0[1]), static_cast<uint8_t>(pal0[2]));
    Bitmap bmp(iload_bitmap(path.c_str()));
    ASSERT_TRUE(bmp);
    ASSERT_EQ(bmp->w, c.width);
    ASSERT_EQ(bmp->h, c.height);
    // The reference has no padding, so k divides by the width and not by the stored row length: at
    // width 159, k = 160 is pixel (1, 1).
    for (size_t k = 0; k < rgb.size() / 3; ++k) {
        const auto v = [&](size_t i) { return static_cast<uint8_t>(rgb[3 * k + i]); };
        ASSERT_EQ(getpixel(bmp.get(), static_cast<int>(k % static_cast<size_t>(c.width)),
                           static_cast<int>(k / static_cast<size_t>(c.width))),
                  makecol(v(0), v(1), v(2)))
            << "pixel " << k;
    }
}

INSTANTIATE_TEST_SUITE_P(Files, PaddedPcx,
                         ::testing::Values(PaddedCase{"padded", 159, 7, 32}, PaddedCase{"padded", 159, 7, 16},
                                           PaddedCase{"padded24", 513, 5, 32}, PaddedCase{"padded24", 513, 5, 24}),
                         [](const auto &info) {
                             // The "_at" keeps digits in the fixture's name apart from the depth:
                             // "padded24_at32" and not "padded2432".
                             return std::string(info.param.name) + "_at" + std::to_string(info.param.depth);
                         });

TEST_F(PcxTest, BadFilesPanic) {
    use_depth(32, 0);
    const struct {
        const char *file;
        std::string bytes;
        const char *message;
        std::string detail;  // with the file's path after "in file "
    } cases[] = {
        {"two.pcx", pcx_header(4, 4, 2) + std::string(2, '\0'),
         "Funny number of bitplanes in PCX file:", "2 planes in file %"},
        {"mono.pcx", pcx_header(4, 4, 1, 1) + std::string(2, '\0'),
         "Funny number of bits per pixel in PCX file:", "1 bits per pixel in file %"},
        {"four.pcx", pcx_header(4, 4, 3, 4) + std::string(2, '\0'),
         "Funny number of bits per pixel in PCX file:", "4 bits per pixel in file %"},
        {"short.pcx", pcx_header(159, 4, 1, 8, 158) + std::string(2, '\0'),
         "Funny number of bytes per line in PCX file:", "158 bytes per line for 159 pixels in file %"},
        {"huge.pcx", pcx_header(20000, 20000, 1) + std::string(20, '\0'),
         "Image too large in PCX file:", "20000 x 20000 pixels in file %, more than zal_max_pixels (67108864)"},
        // One pixel wide, but stored (and decoded) as rows of 65535 bytes.
        {"long.pcx", pcx_header(1, 2000, 3, 8, 65535) + std::string(20, '\0'),
         "Image too large in PCX file:", "65535 x 2000 pixels in file %, more than zal_max_pixels (67108864)"},
    };
    for (const auto &c : cases) {
        const std::string path = write(c.bytes, c.file);
        std::string detail = c.detail;
        // The path is known only once the file is written, so it is filled in here. Each detail
        // must contain a '%': without one, find returns npos and replace throws.
        detail.replace(detail.find('%'), 1, path);
        expect_panic([&] { iload_bitmap(path.c_str()); }, c.message, detail);
    }
    // A header alone leaves 128 - 128 = 0 bytes of coded data, and the 100-byte stub below gives
    // 100 - 128 = -28. Both sizes are expected in M_get's panic as they are, with the sign kept.
    const std::string bare = write(pcx_header(4, 4, 1), "bare.pcx");
    expect_panic([&] { iload_bitmap(bare.c_str()); }, "M_get() - Silly amount requested: ", "0 bytes");
    const std::string stub = write(std::string(100, '\0'), "stub.pcx");
    expect_panic([&] { iload_bitmap(stub.c_str()); }, "M_get() - Silly amount requested: ", "-28 bytes");
}

TEST_F(PcxTest, SizesBeyondAnIntPanicInsteadOfWrapping) {
    // A game that raised the pixel limit: 65535 x 65536 at 32 bits, no
    // bitmap of that size can be made.
    const PixelLimit none(INT64_MAX);
    use_depth(32, 0);
    // The single byte after the header matters: with no coded data the load would already panic
    // over 0 bytes, as bare.pcx does, and never reach the bitmap. The size is 4294901760 pixels,
    // far beyond the 2147483647 an int holds.
    const std::string huge = write(pcx_header(65535, 65536, 1) + std::string(1, '\0'), "huge.pcx");
    expect_panic([&] { iload_bitmap(huge.c_str()); }, "Create bitmap failed for image", huge);
    // 65535 x 16384 at 8 bits fits a bitmap, but three planes of it do not
    // fit M_get: the panic gives the true figure.
    use_depth(8, 0);
    const std::string wide = write(pcx_header(65535, 16384, 3) + std::string(1, '\0'), "wide.pcx");
    // The figure is larger than 32 bits can hold (4294967295), so a count that had wrapped
    // anywhere on its way to the message would print as a different number. The raised pixel limit
    // is still in force here; without it the image would be refused for its size first.
    expect_panic([&] { iload_bitmap(wide.c_str()); }, "M_get() - Out of memory requesting: ", "6442352640 bytes");
}

}  // namespace
