// Inputs that cannot be read twice (a pipe as /dev/stdin, a process
// substitution, a FIFO) get the same report as the file itself; inputs that
// cannot be read are reported as such, never as a script without pages or
// without errors.
#include <string>

#include "lint.h"

namespace {

const std::string script = "[page=\"start\"]\n[goto=\"shpo\"]\n[endpage]\n[page=\"shop\"]\ntext\n[endpage]\n";
const std::string report = "Page 'shpo' not found in link at line 2 in page 'start'\n"
                           "Page 'shop' has no links at line 6\n"
                           "2 errors found\n";

testkit::Outcome shell(const testkit::TempDir &dir, const std::string &command, const std::string &input = "") {
    return testkit::run("/bin/sh", {"-c", command}, input, dir.path().string());
}

TEST(Inputs, ReadOnceGiveTheFilesReport) {
    testkit::TempDir dir;
    testkit::write_file(dir.file("s.txt"), script);
    const std::string bin = PAGELINT_BIN;
    ASSERT_EQ(lint::report_of(script), report);

    const testkit::Outcome piped = testkit::run(bin, {"/dev/stdin"}, script, dir.path().string());
    EXPECT_EQ(piped.status, 0);
    EXPECT_EQ(piped.out, "Checking /dev/stdin\n" + report);

    const testkit::Outcome substituted =
        testkit::run("/bin/bash", {"-c", "\"$0\" <(cat s.txt) | sed 1d", bin}, "", dir.path().string());
    EXPECT_EQ(substituted.out, report);

    const testkit::Outcome fifo = shell(dir, "mkfifo f && { cat s.txt > f & } && \"" + bin + "\" f; wait");
    EXPECT_EQ(fifo.out, "Checking f\n" + report);
}

// A folder, a file that fails to read (the kernel refuses to read the start
// of a process's memory file) and a missing file: each "Cannot open file".
TEST(Inputs, UnreadableInputsAreNotChecked) {
    testkit::TempDir dir;
    std::filesystem::create_directory(dir.file("folder"));
    const testkit::Outcome o = lint::run_in(dir, {"folder", "/proc/self/mem", "missing.txt"});
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(o.out, "Checking folder\nCannot open file folder\n"
                     "Checking /proc/self/mem\nCannot open file /proc/self/mem\n"
                     "Checking missing.txt\nCannot open file missing.txt\n");
}

}  // namespace
