// Lightmaps and the panics shared by both CEL readers.
#include "cel_writer.h"
#include "loader_env.h"

#include <functional>

using namespace loadertest;

namespace {

TEST(Lightmap, StoredBytesWithZeroRaisedAtEightBitsWhateverTheDepth) {
    use_depth(32, 0);
    testkit::TempDir dir;
    CelPalette other{};
    // Every palette entry is magenta here and black in the first file, so equal pixels from both
    // files show that the palette has no effect on a lightmap.
    other.fill({63, 0, 63});
    const std::vector<uint8_t> light = {0, 1, 255, 128, 7, 0};
    testkit::write_file(dir.file("a.cel"), cel_bytes(3, 2, light, CelPalette{}));
    testkit::write_file(dir.file("b.cel"), cel_bytes(3, 2, light, other));
    for (const char *name : {"a.cel", "b.cel"}) {
        Bitmap bmp(load_lightmap(dir.file(name).c_str()));
        ASSERT_TRUE(bmp);
        EXPECT_EQ(bitmap_color_depth(bmp.get()), 8);
        // The zeros at positions 0 and 5 come back as 1, the same as the stored 1 next to them;
        // the other values are unchanged. Position 5 is pixel (2, 1).
        const std::vector<int> want = {1, 1, 255, 128, 7, 1};
        for (int i = 0; i < 6; ++i) EXPECT_EQ(getpixel(bmp.get(), i % 3, i / 3), want[i]) << name << " " << i;
    }
}

TEST(Lightmap, MissingBytesOfAShortFileAreOne) {
    use_depth(8, 0);
    testkit::TempDir dir;
    // One byte is stored for four pixels. The absent ones read as 1, just as a stored 0 does.
    testkit::write_file(dir.file("short.cel"), cel_bytes(2, 2, {200}, CelPalette{}));
    Bitmap bmp(load_lightmap(dir.file("short.cel").c_str()));
    ASSERT_TRUE(bmp);
    EXPECT_EQ(getpixel(bmp.get(), 0, 0), 200);
    EXPECT_EQ(getpixel(bmp.get(), 1, 0), 1);
    EXPECT_EQ(getpixel(bmp.get(), 1, 1), 1);
}

struct PanicCase {
    const char *what;
    std::string bytes;
    std::string message;
    std::string detail;  // "" stands for the file's name
};

TEST(CelReaders, BadFilesPanic) {
    // The explicit length of 6 in the first case keeps the zero bytes, at which a plain literal
    // would end.
    const PanicCase cases[] = {
        {"magic in the other byte order", std::string("\x91\x19\x02\x00\x02\x00", 6), "CEL header invalid for image",
         ""},
        {"one byte", "\x19", "CEL header invalid for image", ""},
        {"empty file", "", "M_get() - Silly amount requested: ", "0 bytes"},
    };
    // Both loaders get the same path, whose .cel extension makes iload_bitmap pick its CEL reader,
    // so one expected message serves for both.
    const std::function<void(const char *)> loaders[] = {[](const char *n) { iload_bitmap(n); },
                                                         [](const char *n) { load_lightmap(n); }};
    use_depth(32, 0);
    testkit::TempDir dir;
    const std::string path = dir.file("bad.cel");
    for (const PanicCase &c : cases) {
        SCOPED_TRACE(c.what);
        testkit::write_file(path, c.bytes);
        for (const auto &load : loaders)
            expect_panic([&] { load(path.c_str()); }, c.message, c.detail.empty() ? path : c.detail);
    }
    // none.cel is never written, so the load has to fail at opening, before any header is looked
    // at.
    for (const auto &load : loaders)
        expect_panic([&] { load(dir.file("none.cel").c_str()); }, "iopen: Could not open file", dir.file("none.cel"));
}

}  // namespace
