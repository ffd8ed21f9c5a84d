// The SARIF log passes the SARIF project's own validator: the sample script,
// every kind of finding, names that need percent-encoding, characters wider
// than a byte, and inputs that could not be checked.
#include <filesystem>

#include "zal_run.h"

namespace {

const std::string validator = std::string(SOURCE_DIR) + "/tests/clients/node_modules/.bin/sarif-multitool";

TEST(CheckSarif, LogsPassTheValidator) {
    if (!testkit::exists(validator)) GTEST_SKIP() << "the test clients are not installed (scripts/setup-clients.sh)";
    testkit::TempDir dir;
    std::filesystem::create_directories(dir.file("scripts/old town"));
    testkit::write_file(dir.file("scripts/old town/café #1.txt"),
                        "[page=\"café\"]\n« [goto=\"cafe\"] »\n[goto=\"ca\"]\n[goto=\"shpo\n[endpage]\n"
                        "[page=\"café_two\"]\n[GOTO=\"exit\"]\n[endpage]\n[page=\"CAFÉ\"]\n[endpage]\n"
                        "[page=\"shop\"]\n[endpage]\n[page=\"unclosed]\n");
    testkit::write_file(dir.file("scripts/\xff.txt"), "[page=\"\xfe\"]\n[goto=\"\xfd\"]\n[endpage]\n");
    const std::string log = dir.file("zal.sarif");
    const auto o = zal_test::check(dir, {"--format=sarif", std::string(SOURCE_DIR) + "/samples/scripts/innkeeper.txt",
                                         "scripts", "missing.txt", "*.txt"});
    EXPECT_EQ(o.status, 2);
    testkit::write_file(log, o.out);
    const auto validated = testkit::run(validator, {"validate", log});
    EXPECT_EQ(validated.status, 0) << validated.out;
    EXPECT_EQ(validated.out.find(": error "), std::string::npos) << validated.out;
    EXPECT_NE(validated.out.find("Analysis completed successfully"), std::string::npos) << validated.out;
}

}  // namespace
