// iload_bitmap's choice of decoder from the name: the first of six
// case-sensitive extensions found anywhere in it.
#include "cel_writer.h"
#include "loader_env.h"

#include <filesystem>

using namespace loadertest;

namespace {

TEST(IloadBitmap, ChoosesTheDecoderFromTheName) {
    use_depth(32, 0);
    testkit::TempDir dir;
    std::filesystem::create_directories(dir.path() / "pics");
    std::filesystem::create_directories(dir.path() / "old.pcx");
    const std::string cel = cel_bytes(2, 1, {0, 0}, CelPalette{});
    // Each of these holds a CEL image: any other decoder would panic on it.
    for (const char *name : {"pics/tree.CEL", "old.pcx/tree.cel", "tree.cel.pcx", "a.cel.jpg", "x.CEL.JPG"}) {
        testkit::write_file(dir.file(name), cel);
        Bitmap bmp(iload_bitmap(dir.file(name).c_str()));
        ASSERT_TRUE(bmp) << name;
        EXPECT_EQ(bmp->w, 2) << name;
    }
}

TEST(IloadBitmap, UnknownNamesGiveNoneWithoutOpeningAnything) {
    use_depth(32, 0);
    // None of these exist: opening one would panic.
    for (const char *name : {"tree.Cel", "photo.jpeg", "image.Pcx", "cel", "", "picture.bmp"})
        EXPECT_EQ(iload_bitmap(name), nullptr) << name;
}

TEST(IloadBitmap, KnownNameOfAMissingFilePanics) {
    use_depth(32, 0);
    for (const char *name : {"missing.cel", "missing.PCX", "missing.jpg"})
        expect_panic([&] { iload_bitmap(name); }, "iopen: Could not open file", name);
}

}  // namespace
