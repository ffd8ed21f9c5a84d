// The panic frame byte for byte, its log lines, and the quiet variants.
#include <duvazav.h>
#include <testkit.h>

#include <cstdlib>
#include <string>

// Compares what the panic functions print with a frame rebuilt here, each in a child because a
// panic ends the process. osko_panic first calls the host hook, which prints its own line, then
// prints the frame; osko_safepanic skips the hook. Setting this flag makes the hook panic in turn.
// The flag and the environment are changed only within a child, so each test starts from the
// defaults.
extern bool hook_panics;

namespace {

// The line is first drawn 79 columns wide with a star at either end. The carriage return then lets
// the text overwrite it from the left, so the right star stays in place on a terminal.
std::string framed(const std::string &text) { return "*" + std::string(77, ' ') + "*\r* " + text + "\n"; }

// The title line is filled up with stars to 79 characters, so a title must not be longer than
// that.
std::string frame(const std::string &title, const std::string &message, const char *detail) {
    std::string s = title + std::string(79 - title.size(), '*') + "\n" + framed(message);
    if (detail) s += framed(detail);
    return s + std::string(79, '*') + "\n\n\n";
}

TEST(Panic, PrintsHookLineThenFrameAndExitsWithOne) {
    auto o = testkit::in_child([] { osko_panic("iopen: Could not open file", "foo.map"); });
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.out, "[hook]\n(!)\n" + frame("* PANIC: ", "iopen: Could not open file", "foo.map"));
}

TEST(Panic, WithoutDetailHasNoDetailLine) {
    auto o = testkit::in_child([] { osko_panic("Attempting to free a NULL pointer", nullptr); });
    EXPECT_EQ(o.out, "[hook]\n(!)\n" + frame("* PANIC: ", "Attempting to free a NULL pointer", nullptr));
}

TEST(Panic, FromInsideTheHookPrintsPanicPanic) {
    auto o = testkit::in_child([] {
        hook_panics = true;
        // The hook's own panic interrupts this one, so neither the frame nor the texts "first" and
        // "x" are printed.
        osko_panic("first", "x");
    });
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.out, "[hook]\nPanic Panic\n");
}

TEST(Panic, NopanicEndsSilently) {
    // The plus signs turn the two lambdas into plain function pointers; otherwise they would have
    // different types and could not share a list.
    for (auto fn : {+[] { osko_panic("m", "d"); }, +[] { osko_safepanic("m", "d"); }}) {
        auto o = testkit::in_child([fn] {
            // This silences the frame and the hook line as well, but the process still ends with
            // status 1.
            ilog_nopanic = 1;
            fn();
        });
        EXPECT_EQ(o.status, 1);
        EXPECT_EQ(o.out, "");
    }
}

TEST(Panic, SafepanicHasItsOwnTitleAndNoHook) {
    auto o = testkit::in_child([] { osko_safepanic("disk gone", "C:"); });
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.out, frame("* SAFEPANIC: ", "disk gone", "C:"));
}

TEST(Panic, LogsToAStartedBootlogWithTextsTakenLiterally) {
    testkit::TempDir dir;
    const std::string log = dir.file("boot.log");
    auto o = testkit::in_child([&] {
        ilog_start(log.c_str(), dir.file("boot.bak").c_str());
        // The percent signs would be read as conversions if the texts were used as a format; they
        // must come out unchanged in the log and on the screen.
        osko_panic("100%s done", "%d%n");
    });
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(testkit::read_file(log), "PANIC:\n\n100%s done\n%d%n\n");
    EXPECT_NE(o.out.find("* 100%s done\n"), std::string::npos);
}

TEST(Panic, LogFailureDuringPanicIsPanicPanic) {
    auto o = testkit::in_child([] {
        ilog_start("/nonexistent-folder/boot.log", "/nonexistent-folder/boot.bak");
        osko_panic("m", nullptr);
    });
    EXPECT_EQ(o.status, 1);
    // "Panic Panic" and its newline are 12 characters. Only the end is compared, because other
    // output may come before it.
    EXPECT_EQ(o.out.substr(o.out.size() - 12), "Panic Panic\n");
}

TEST(Panic, SuperpanicRaisesTrapAfterTheFrame) {
    auto o = testkit::in_child([] {
        setenv("SUPERPANIC", "1", 1);
        osko_panic("m", nullptr);
    });
    // The process is ended by the signal, which is reported as 128 plus its number, the way a
    // shell does it.
    EXPECT_EQ(o.status, 128 + SIGTRAP);
    EXPECT_NE(o.out.find("(!)\n"), std::string::npos);
}

TEST(Panic, ComplainWaitsForOneByteAndGoesOn) {
    // The newline passed as second argument is the child's input, the byte that osko_complain
    // waits for. Unlike a panic the call returns, so "after" is printed and the status is 0.
    auto o = testkit::in_child(
        [] {
            osko_complain("Low on memory");
            std::fputs("after\n", stdout);
        },
        "\n");
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(o.out, "Low on memory\nPress enter to continue.\nafter\n");
}

TEST(Panic, Version) { EXPECT_STREQ(osko_get_version(), "V1.04 (built Nov  6 2001 at 23:01:09)"); }

}  // namespace
