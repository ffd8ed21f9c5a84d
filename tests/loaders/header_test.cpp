// <zal.h> needs no Allegro header of its own, and game sources that include
// <allegro.h> first, in C and in C++, get Allegro's types from the loaders.
#include <zal.h>

#include "cel_writer.h"
#include "loader_env.h"

extern "C" int width_from_c(const char *name);
extern "C" int width_from_cpp(const char *name);

namespace {

TEST(LoaderHeader, WorksAfterAllegrosHeaderInCAndCpp) {
    loadertest::use_depth(32, 0);
    testkit::TempDir dir;
    const std::string path = dir.file("five.cel");
    testkit::write_file(path, loadertest::cel_bytes(5, 1, {1, 2, 3, 4, 5}, loadertest::CelPalette{}));
    EXPECT_EQ(width_from_c(path.c_str()), 5);
    EXPECT_EQ(width_from_c("none.bmp"), -1);
    EXPECT_EQ(width_from_cpp(path.c_str()), 5);
}

}  // namespace
