// The pixel limit on hostile and large images: headers of a few hundred bytes
// asking for gigabytes are refused before anything of their size is made, a
// JPEG cut short is decoded without a second copy of the image, and the host
// moves the limit.
#include "cel_writer.h"
#include "jpeg_writer.h"
#include "loader_env.h"
#include "pcx_writer.h"

#include <cstdio>
#include <functional>

using namespace loadertest;

namespace {

constexpr int64_t mib = int64_t{1} << 20;

class LimitsTest : public ::testing::Test {
protected:
    std::string write(const std::string &name, const std::string &bytes) {
        const std::string path = dir.file(name);
        testkit::write_file(path, bytes);
        return path;
    }
    // The peak of a child that does nothing: the memory it shares with this
    // process at the fork.
    static int64_t baseline() {
        return measure_in_child([] {}).peak_bytes;
    }
    testkit::TempDir dir;
};

TEST_F(LimitsTest, HostileHeadersAreRefusedBeforeAnythingOfTheirSize) {
    use_depth(32, 0);
    const std::string jpeg = declaring(jpeg_bytes(8, 8, 3, JCS_RGB), 8000, 65500);
    const std::string pcx = pcx_header(20000, 20000, 1) + std::string(20, '\0');
    const std::string cel = cel_bytes(23000, 23000, {}, CelPalette{});
    const struct {
        const char *name;
        std::string bytes;
        const char *message;
        const char *size;
        bool lightmap;
    } cases[] = {
        {"huge.jpg", jpeg, "Image too large in JPEG file:", "8000 x 65500", false},
        {"huge.pcx", pcx, "Image too large in PCX file:", "20000 x 20000", false},
        {"huge.cel", cel, "Image too large in CEL file:", "23000 x 23000", false},
        {"light.cel", cel, "Image too large in CEL file:", "23000 x 23000", true},
    };
    const int64_t base = baseline();
    for (const auto &c : cases) {
        const std::string path = write(c.name, c.bytes);
        const Measured m =
            measure_in_child([&] { c.lightmap ? load_lightmap(path.c_str()) : iload_bitmap(path.c_str()); });
        EXPECT_EQ(m.status, 1) << c.name;
        EXPECT_EQ(m.out, panic_frame(c.message, std::string(c.size) + " pixels in file " + path +
                                                    ", more than zal_max_pixels (67108864)"));
        EXPECT_LT(m.peak_bytes - base, 16 * mib) << c.name;
        std::printf("%s (%zu bytes): refused in %.1f ms, peak %.1f MiB above an idle child\n", c.name, c.bytes.size(),
                    1000 * m.seconds, static_cast<double>(m.peak_bytes - base) / static_cast<double>(mib));
    }
}

TEST_F(LimitsTest, JpegCutShortHoldsTheImageOnce) {
    // 4096 x 4096 declared, a few hundred bytes present: libjpeg completes
    // the image itself. Colour loads into a 64 MiB bitmap; two components
    // (16 bits) are decoded to the end and refused, through one row.
    use_depth(32, 0);
    const std::string colour = write("colour.jpg", declaring(jpeg_bytes(16, 16, 3, JCS_RGB), 4096, 4096));
    const std::string two = write("two.jpg", declaring(jpeg_bytes(16, 16, 2, JCS_UNKNOWN), 4096, 4096));
    const int64_t base = baseline();

    const Measured loaded = measure_in_child([&] {
        Bitmap bmp(iload_bitmap(colour.c_str()));
        if (!bmp || bmp->w != 4096 || bmp->h != 4096) _exit(2);
    });
    EXPECT_EQ(loaded.status, 0);
    EXPECT_LT(loaded.peak_bytes - base, 64 * mib + 16 * mib);

    const Measured refused = measure_in_child([&] { iload_bitmap(two.c_str()); });
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.out, panic_frame("Jpeg: Unsupported bit depth 16 in JPEG file", two));
    // A whole decoded image would be 32 MiB.
    EXPECT_LT(refused.peak_bytes - base, 16 * mib);
    std::printf("4096 x 4096 cut short: colour loaded in %.0f ms, peak %.1f MiB; two components refused in %.0f ms, "
                "peak %.1f MiB (above an idle child)\n",
                1000 * loaded.seconds, static_cast<double>(loaded.peak_bytes - base) / static_cast<double>(mib),
                1000 * refused.seconds, static_cast<double>(refused.peak_bytes - base) / static_cast<double>(mib));
}

TEST_F(LimitsTest, TheHostSetsTheLimit) {
    // Each fixture is 40 x 30 = 1200 pixels.
    use_depth(32, 0);
    const std::string cel = write("image.cel", cel_bytes(40, 30, std::vector<uint8_t>(1200, 1), CelPalette{}));
    const struct {
        std::string path;
        const char *format;
        std::function<BITMAP *(const char *)> load;
    } cases[] = {
        {fixture("indexed.pcx"), "PCX", iload_bitmap},
        {fixture("truecolor.pcx"), "PCX", iload_bitmap},
        {fixture("colour.jpg"), "JPEG", iload_bitmap},
        {cel, "CEL", iload_bitmap},
        {cel, "CEL", load_lightmap},
    };
    for (const auto &c : cases) {
        {
            const PixelLimit exact(1200);
            Bitmap bmp(c.load(c.path.c_str()));
            EXPECT_TRUE(bmp) << c.path;
        }
        const PixelLimit below(1199);
        expect_panic([&] { c.load(c.path.c_str()); }, std::string("Image too large in ") + c.format + " file:",
                     "40 x 30 pixels in file " + c.path + ", more than zal_max_pixels (1199)");
    }
}

}  // namespace
