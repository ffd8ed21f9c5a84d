// The command line: usage, several files with their own reports, files that
// cannot be opened or read, and the bundled sample script.
#include <filesystem>
#include <random>
#include <string>

#include "lint.h"

#include <sys/resource.h>

namespace {

TEST(CommandLine, WithoutFileNamesPrintsUsage) {
    testkit::TempDir dir;
    const testkit::Outcome o = lint::run_in(dir, {});
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.out, "NPC link checker 1.1\nSyntax: pagelint <filenames>\n");
}

// Tables, counts and summaries are per file; a file that cannot be opened or
// read (a folder among them) is reported and the next one is still checked,
// with status 0.
TEST(CommandLine, EachFileGetsItsOwnReport) {
    testkit::TempDir dir;
    testkit::write_file(dir.file("one.txt"), "[page=\"a\"]\n[goto=\"b\"]\n[endpage]\n");
    testkit::write_file(dir.file("two.txt"), "[page=\"b\"]\n[goto=\"a\"]\n[endpage]\n");
    std::filesystem::create_directory(dir.file("folder"));
    const testkit::Outcome o = lint::run_in(dir, {"one.txt", "missing.txt", "folder", "two.txt"});
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(o.out, "Checking one.txt\n"
                     "Page 'b' not found in link at line 2 in page 'a'\n"
                     "1 errors found\n"
                     "Checking missing.txt\n"
                     "Cannot open file missing.txt\n"
                     "Checking folder\n"
                     "Cannot open file folder\n"
                     "Checking two.txt\n"
                     "Page 'a' not found in link at line 2 in page 'b'\n"
                     "1 errors found\n");
}

// Random bytes laced with every tag: the check must end normally.
TEST(CommandLine, ArbitraryBytesNeverCrash) {
    const char *pieces[] = {"[page=\"",   "[endpage]",      "[goto=\"", "[linkto=\"", "[nextpage=\"",
                            "[append=\"", "random_page=\"", "\"",       "\n"};
    std::mt19937 random(7);
    std::string script;
    while (script.size() < 200000) {
        if (random() % 3 == 0)
            script += pieces[random() % std::size(pieces)];
        else
            script += static_cast<char>(random() % 256);
    }
    testkit::TempDir dir;
    testkit::write_file(dir.file("noise.txt"), script);
    const testkit::Outcome o = lint::run_in(dir, {"noise.txt"});
    EXPECT_EQ(o.status, 0);
    EXPECT_NE(o.out.find(" errors found\n"), std::string::npos);
}

// A line longer than the memory the checker may have ends the run as out of
// memory, not as a failure of the page table.
TEST(CommandLine, ALineLongerThanMemoryIsOutOfMemory) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "an address-space limit does not suit the address sanitizer";
#endif
    testkit::TempDir dir;
    testkit::write_file(dir.file("long.txt"), std::string(size_t{96} << 20, 'a') + "\n[page=\"p\"]\n[endpage]\n");
    const auto o = testkit::in_child([&] {
        const rlimit limit{size_t{64} << 20, size_t{64} << 20};
        if (chdir(dir.path().c_str()) != 0 || setrlimit(RLIMIT_AS, &limit) != 0) _exit(126);
        execl(PAGELINT_BIN, PAGELINT_BIN, "long.txt", static_cast<char *>(nullptr));
        _exit(127);
    });
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.out, "Checking long.txt\nOut of memory, quitting\n");
}

TEST(CommandLine, SampleScriptGivesItsBundledReport) {
    const std::string script = "samples/scripts/innkeeper.txt";
    const testkit::Outcome o = testkit::run(PAGELINT_BIN, {script}, "", SOURCE_DIR);
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(o.out, testkit::read_file(std::string(SOURCE_DIR) + "/samples/scripts/innkeeper.report"));
}

}  // namespace
