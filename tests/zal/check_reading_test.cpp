// How zal check reads its inputs: a script rewritten while it is checked is
// never passed, and streams of any length cost bounded memory, an endless
// one ending at the limit.
#include <sys/inotify.h>

#include <nlohmann/json.hpp>
#include <thread>

#include "zal_run.h"

namespace {

// Two states of one script of 2 MB, the same length, each with a link to a
// page it does not declare; a check whose collecting pass reads one and
// whose checking pass reads the other finds every link declared.
std::string state(const std::string &declared, const std::string &linked) {
    std::string script = "[page=\"" + declared + "\"]\n[goto=\"" + linked + "\"]\n";
    while (script.size() < (std::size_t{2} << 20)) script += "Prose that fills the page, line after line of it.\n";
    return script + "[endpage]\n";
}

// The script is turned to its other state as soon as the check has read
// its first block, whatever pass is then under way; the run must then
// never pass, and says why it could not check the file.
TEST(CheckReading, AScriptRewrittenDuringTheCheckIsNeverPassed) {
    testkit::TempDir dir;
    const std::string path = dir.file("inn.txt");
    const std::string first = state("aaaa", "bbbb"), second = state("bbbb", "aaaa");
    int changed = 0;
    for (int run = 0; run < 20; ++run) {
        testkit::write_file(path, run % 2 ? second : first);
        const int watch = inotify_init1(IN_CLOEXEC);
        ASSERT_GE(watch, 0);
        ASSERT_GE(inotify_add_watch(watch, path.c_str(), IN_ACCESS), 0);
        std::thread writer([&] {
            char event[sizeof(inotify_event) + 256];
            if (read(watch, event, sizeof event) <= 0) return;
            const int fd = open(path.c_str(), O_WRONLY);
            const std::string &other = run % 2 ? first : second;
            (void)!pwrite(fd, other.data(), 32, 0);  // the two declarations and links
            close(fd);
        });
        const auto o = zal_test::check(dir, {"--format=json", "inn.txt"});
        writer.join();
        close(watch);
        ASSERT_NE(o.status, 0) << run;
        if (o.status == 2) {
            ++changed;
            EXPECT_EQ(nlohmann::json::parse(o.out)["files"][0]["problem"], "changed while it was checked");
        }
    }
    EXPECT_GT(changed, 0);
}

// A stream of 133 MB is checked as a file is, its error at its end found,
// in a few megabytes; so is standard input from a file of that size, read in
// passes.
TEST(CheckReading, ALongStreamCostsLittleMemory) {
#if defined(__SANITIZE_ADDRESS__)
    const std::string lines = "700000";  // at the sanitizer's pace; its memory is not measured
#else
    const std::string lines = "7000000";
#endif
    testkit::TempDir dir;
    const std::string script = "{ printf '[page=\"a\"]\\n'; yes 'Prose of the page.' | head -n " + lines +
                               "; printf '[goto=\"b\"]\\n[endpage]\\n'; }";
    ASSERT_GT(zal_test::peak_kb(dir, script + " > long.txt"), 0);
    for (const std::string &input : {script + " | \"$ZAL\" check", std::string("\"$ZAL\" check < long.txt")}) {
        for (const char *format : {"text", "sarif"}) {
            const std::string run = input + " --format=" + format + " - > out 2> err; [ $? = 1 ]";
            const long peak = zal_test::peak_kb(dir, run);
            EXPECT_GT(peak, 0) << run << testkit::read_file(dir.file("err"));
#if !defined(__SANITIZE_ADDRESS__)
            EXPECT_LT(peak, 32 << 10) << run;
#endif
            const std::string line = std::to_string(std::stoll(lines) + 2);  // the line of the link
            if (std::string(format) == "text") {
                EXPECT_NE(testkit::read_file(dir.file("err")).find("<stdin>:" + line + ":8: error: "),
                          std::string::npos)
                    << run;
            } else {
                const auto sarif = nlohmann::json::parse(testkit::read_file(dir.file("out")));
                const auto &region = sarif["runs"][0]["results"][0]["locations"][0]["physicalLocation"]["region"];
                EXPECT_EQ(region["startLine"], std::stoll(line)) << run;
                EXPECT_EQ(region["startColumn"], 8) << run;
            }
        }
    }
}

// Endless inputs stop at the limit, with a message, and are not checked.
TEST(CheckReading, AnEndlessStreamStopsAtTheLimit) {
    testkit::TempDir dir;
    const auto text =
        zal_test::run({{"check", "/dev/zero"}, dir.path().string(), "", {{"TMPDIR", dir.path().string()}}});
    EXPECT_EQ(text.status, 2);
    EXPECT_NE(text.err.find("/dev/zero: error: longer than 1 GiB, the most a stream may hold\n"), std::string::npos)
        << text.err;
    const long peak = zal_test::peak_kb(dir, "yes | \"$ZAL\" check - 2> err; [ $? = 2 ]");
    EXPECT_GT(peak, 0);
#if !defined(__SANITIZE_ADDRESS__)
    EXPECT_LT(peak, 32 << 10);
#endif
    EXPECT_EQ(testkit::read_file(dir.file("err")), "<stdin>: error: longer than 1 GiB, the most a stream may hold\n"
                                                   "zal check: 0 errors, 0 warnings in 0 files; 1 input not checked\n");
}

}  // namespace
