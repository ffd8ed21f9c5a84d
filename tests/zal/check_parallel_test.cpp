// Many files checked at once give, byte for byte, what one worker gives, in
// the order of the arguments.
#include <filesystem>
#include <random>

#include "zal_run.h"

namespace {

// A script of a few pages with a random mix of good and broken links,
// duplicate and unreachable pages, and lines of other bytes.
std::string random_script(std::mt19937 &random) {
    const char *names[] = {"start", "room", "Room", "rumour", "rumours", "pay", "exit", "é", "ro"};
    const auto name = [&] { return std::string(names[random() % std::size(names)]); };
    std::string script;
    const int pages = 1 + static_cast<int>(random() % 6);
    for (int p = 0; p < pages; ++p) {
        script += "[page=\"" + name() + (random() % 9 == 0 ? "" : "\"") + "]\n";
        for (int l = static_cast<int>(random() % 4); l > 0; --l) {
            switch (random() % 5) {
                case 0: script += "[goto=\"" + name() + "\"] text\n"; break;
                case 1: script += "[linkto=\"" + name() + "\n"; break;
                case 2: script += "random_page=\"x\"\n"; break;
                case 3: script += "[GOTO=\"" + name() + "\"]\n"; break;
                default: script += std::string(random() % 200, 'x') + "\n"; break;
            }
        }
        script += "[endpage]\n";
    }
    return script;
}

TEST(CheckParallel, ManyFilesGiveTheSerialBytes) {
    testkit::TempDir dir;
    std::filesystem::create_directories(dir.file("many/deeper"));
    std::mt19937 random(11);
    std::vector<std::string> args;
    for (int i = 0; i < 300; ++i) {
        const std::string name = (i % 3 == 0 ? "many/deeper/" : "many/") + std::to_string(i) + ".txt";
        testkit::write_file(dir.file(name), random_script(random));
        if (i % 50 == 0) args.push_back(name);  // some files twice: once named, once in the folder
    }
    args.push_back("many");
    args.push_back("missing.txt");
    for (const char *format : {"text", "json", "sarif"}) {
        std::vector<std::string> serial{std::string("--format=") + format, "-j", "1"};
        serial.insert(serial.end(), args.begin(), args.end());
        std::vector<std::string> parallel = serial;
        parallel[2] = "8";
        const auto one = zal_test::check(dir, serial);
        EXPECT_EQ(one.status, 2);
        EXPECT_GT(one.out.size() + one.err.size(), 300u * 40);
        for (int round = 0; round < 3; ++round) {
            const auto many = zal_test::check(dir, parallel);
            EXPECT_EQ(many.status, one.status) << format;
            EXPECT_TRUE(many.out == one.out) << format;
            EXPECT_TRUE(many.err == one.err) << format;
        }
    }
}

}  // namespace
