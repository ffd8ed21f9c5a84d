// The bundled sample map: its generator makes exactly the committed files,
// and resize runs through on it with its bundled answers.
#include "resize_run.h"

namespace {

using namespace resize_run;

const std::string sample = std::string(SAMPLE_DIR) + "/village";

TEST(Sample, GeneratorMakesTheCommittedFiles) {
    testkit::TempDir dir;
    ASSERT_EQ(testkit::run(SAMPLE_TOOL, {"make", dir.path().string()}).status, 0);
    EXPECT_TRUE(read_set(dir.file("village")) == read_set(sample));
}

// Four of the five objects leave the cut map: one line on standard error
// says so; standard output is as it always was.
TEST(Sample, ResizesWithTheBundledAnswers) {
    testkit::TempDir dir;
    const auto o =
        run_in(dir, {RESIZE_PATH, sample + ".map"}, testkit::read_file(std::string(SAMPLE_DIR) + "/answers.txt"));
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(o.out, banner + base_line(sample) + straight_run(24, 16, 16, 12).substr(banner.size()));
    EXPECT_EQ(o.err, "4 of 5 objects lie outside the new map; 'zal map info village-small' lists them.\n");
    const auto shown = testkit::run(SAMPLE_TOOL, {"dump", dir.file("village-small")});
    EXPECT_NE(shown.out.find("tiles     row 0:   204   205"), std::string::npos) << shown.out;
    EXPECT_NE(shown.out.find("object 1001 at column 65535, row 1\n"), std::string::npos) << shown.out;
}

}  // namespace
