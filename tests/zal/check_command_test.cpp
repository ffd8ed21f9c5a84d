// zal check's command line: exit statuses, the inputs it takes (files,
// folders searched by a glob, standard input, FIFOs), colour and help.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <thread>

#include "zal_run.h"

namespace {

using nlohmann::json;
using testkit::write_file;

// A link to "exit" needs no page of that name, and page a draws no warning although no link
// reaches it, so this script gives no finding at all, which keeps it at status 0 even under
// --werror.
constexpr const char *clean = "[page=\"a\"]\n[goto=\"exit\"]\n[endpage]\n";
// The one error stands at 2:8: the link is on the second line and the seven characters of [goto="
// put its target at column 8. Many tests look for that place, so a line added in front would break
// them.
constexpr const char *broken = "[page=\"a\"]\n[goto=\"nowhere\"]\n[endpage]\n";
// No error; one warning (page b is reached by no link).
constexpr const char *warned = "[page=\"a\"]\n[goto=\"exit\"]\n[endpage]\n[page=\"b\"]\n[goto=\"a\"]\n[endpage]\n";

// The files of a JSON report, as shown, with their status.
std::vector<std::pair<std::string, std::string>> files_of(const std::string &report) {
    // The order is the report's own, which callers compare as well. Names are read from "text", so
    // paths in these tests have to be valid UTF-8; another path is reported under "bytes", and
    // reading a missing key of a const json is undefined.
    std::vector<std::pair<std::string, std::string>> files;
    const json parsed = json::parse(report);
    for (const json &file : parsed["files"]) files.emplace_back(file["file"]["text"], file["status"]);
    return files;
}

// Status 0 means every input was checked and no error found, 1 that errors were found, and 2 that
// an input was not checked or the command line was refused. Each row is run in all three formats,
// since the status must not depend on the format.
TEST(CheckCommand, ExitStatuses) {
    testkit::TempDir dir;
    write_file(dir.file("clean.txt"), clean);
    write_file(dir.file("broken.txt"), broken);
    write_file(dir.file("warned.txt"), warned);
    // A file without a single tag is still an input that was checked, so it gives 0 and not 2.
    write_file(dir.file("empty.txt"), "no tags here\n");
    std::filesystem::create_directory(dir.file("nothing"));
    // The script itself is good, but its name does not match the default glob *.txt, so the folder
    // counts as one without a matching file.
    write_file(dir.file("nothing/notes.md"), clean);
    // Rows that differ in one option belong together: warned.txt passes alone, fails under
    // --werror, passes again once its warning is turned off, and fails when a later -W turns the
    // warning back on.
    const struct {
        std::vector<std::string> args;
        int status;
    } cases[] = {
        {{"clean.txt"}, 0},
        {{"empty.txt"}, 0},
        {{"warned.txt"}, 0},
        {{"broken.txt"}, 1},
        {{"clean.txt", "broken.txt"}, 1},
        {{"--werror", "warned.txt"}, 1},
        {{"--werror", "-W", "no-page-unreachable", "warned.txt"}, 0},
        {{"-Wno-page-unreachable", "-Wpage-unreachable", "--werror", "warned.txt"}, 1},
        {{"missing.txt"}, 2},
        {{"*.txt"}, 2},                      // a pattern the shell did not expand
        {{"nothing"}, 2},                    // a folder without a matching file
        {{"broken.txt", "missing.txt"}, 2},  // an input not checked outweighs errors
        {{}, 2},
        {{"--format=xml", "clean.txt"}, 2},
        {{"-W", "no-such-warning", "clean.txt"}, 2},
        {{"-W", "no-link-unknown", "clean.txt"}, 2},  // errors cannot be turned off
        {{"-j", "0", "clean.txt"}, 2},
        {{"-j", "0x2", "clean.txt"}, 2},  // decimal, as every option's numbers
        {{"--no-such-option", "clean.txt"}, 2},
    };
    for (const auto &c : cases) {
        std::string shown;
        // Only for the failure message, to tell which row and format went wrong.
        for (const auto &a : c.args) shown += a + " ";
        for (const char *format : {"text", "json", "sarif"}) {
            std::vector<std::string> args = c.args;
            // Placed in front, the format does not come between an option such as -W and its
            // value. The row without arguments still has no input this way, and the row with
            // --format=xml is still refused because its bad value follows the good one.
            args.insert(args.begin(), std::string("--format=") + format);
            EXPECT_EQ(zal_test::check(dir, args).status, c.status) << shown << format;
        }
    }
}

// Three unusable inputs, each of another kind, come before the one that can be read, so a run that
// gave up at the first of them would miss the error in broken.txt.
TEST(CheckCommand, UnusableInputsAreReportedAndTheOthersStillChecked) {
    testkit::TempDir dir;
    write_file(dir.file("broken.txt"), broken);
    std::filesystem::create_directory(dir.file("nothing"));
    const auto o = zal_test::check(dir, {"missing.txt", "*.txt", "nothing", "broken.txt"});
    EXPECT_EQ(o.status, 2);
    // The text report goes to standard error, so standard output stays empty even when there are
    // findings.
    EXPECT_EQ(o.out, "");
    // The reason after the colon is the C library's text for ENOENT.
    EXPECT_NE(o.err.find("missing.txt: error: cannot open: No such file or directory\n"), std::string::npos) << o.err;
    EXPECT_NE(o.err.find("*.txt: error: no file matches this pattern\n"), std::string::npos) << o.err;
    EXPECT_NE(o.err.find("nothing: error: no file in this folder matches '*.txt'\n"), std::string::npos) << o.err;
    EXPECT_NE(o.err.find("broken.txt:2:8: error: "), std::string::npos) << o.err;
    // The two counts do not overlap: "1 file" is the file that was checked, and the three others
    // appear only as inputs not checked.
    EXPECT_TRUE(o.err.ends_with("zal check: 1 error, 0 warnings in 1 file; 3 inputs not checked\n")) << o.err;
    // In JSON the unusable inputs are entries of the same list, in command line order, with a
    // status in place of the message on standard error.
    EXPECT_EQ(files_of(zal_test::check(dir, {"--format=json", "missing.txt", "*.txt", "nothing", "broken.txt"}).out),
              (std::vector<std::pair<std::string, std::string>>{{"missing.txt", "unreadable"},
                                                                {"*.txt", "unmatched"},
                                                                {"nothing", "unmatched"},
                                                                {"broken.txt", "checked"}}));
}

// Folders are searched recursively in name order for the glob, for regular
// files only; files named on the command line are checked whatever their
// names.
TEST(CheckCommand, FoldersAreSearchedForTheGlob) {
    testkit::TempDir dir;
    std::filesystem::create_directories(dir.file("scripts/town/inn"));
    write_file(dir.file("scripts/b.txt"), clean);
    write_file(dir.file("scripts/a.txt"), clean);
    write_file(dir.file("scripts/notes.md"), clean);
    write_file(dir.file("scripts/town/inn/keeper.txt"), clean);
    write_file(dir.file("scripts/town/c.txt"), clean);
    // This one lies outside the searched folder and does not match the glob; it is there to be
    // named on the command line.
    write_file(dir.file("readme.md"), clean);
    // Nothing writes to it: a walk that opened it would wait forever.
    ASSERT_EQ(mkfifo(dir.file("scripts/pipe.txt").c_str(), 0600), 0);
    // Only the names are kept, in report order; the statuses are dropped.
    const auto names = [&](std::vector<std::string> args) {
        args.insert(args.begin(), "--format=json");
        std::vector<std::string> shown;
        for (const auto &[name, status] : files_of(zal_test::check(dir, args).out)) shown.push_back(name);
        return shown;
    };
    // Name order holds within each folder, so in town c.txt comes before the folder inn. Inputs
    // keep their command line order: readme.md stays last although it would sort before scripts.
    // The FIFO pipe.txt is missing even though its name matches.
    EXPECT_EQ(names({"scripts", "readme.md"}),
              (std::vector<std::string>{"scripts/a.txt", "scripts/b.txt", "scripts/town/c.txt",
                                        "scripts/town/inn/keeper.txt", "readme.md"}));
    // The slash after the folder must not be doubled in the names shown.
    EXPECT_EQ(names({"--glob", "*.md", "scripts/"}), (std::vector<std::string>{"scripts/notes.md"}));
    // A glob with a slash is matched against the path below the folder, and its star stops at a
    // slash: town/c.txt matches, town/inn/keeper.txt does not.
    EXPECT_EQ(names({"--glob", "town/*.txt", "scripts"}), (std::vector<std::string>{"scripts/town/c.txt"}));
}

// Links in a folder are followed, to folders and to files, each folder once
// so that a loop ends; a matching link that leads nowhere is an input that
// cannot be read. --no-follow passes over links to folders and dangling ones.
TEST(CheckCommand, FoldersAreWalkedThroughLinks) {
    testkit::TempDir dir;
    namespace fs = std::filesystem;
    // Two separate trees: scripts is the one searched, and shared can be reached from it only
    // through a link.
    fs::create_directories(dir.file("scripts/town"));
    fs::create_directories(dir.file("shared/inn"));
    write_file(dir.file("scripts/a.txt"), clean);
    write_file(dir.file("scripts/town/c.txt"), clean);
    write_file(dir.file("shared/inn/keeper.txt"), broken);
    write_file(dir.file("outside.txt"), broken);
    // A relative target is resolved from the folder that holds the link, so ../shared seen from
    // scripts is the shared folder next to it.
    fs::create_directory_symlink("../shared", dir.file("scripts/linked"));
    fs::create_directory_symlink("..", dir.file("scripts/town/up"));       // a loop back to scripts
    fs::create_directory_symlink("../inn", dir.file("shared/inn/again"));  // a loop onto itself
    fs::create_symlink("../outside.txt", dir.file("scripts/b.txt"));
    // The status comes along with the files, since several cases below differ in it.
    const auto run = [&](std::vector<std::string> args) {
        args.insert(args.begin(), "--format=json");
        const auto o = zal_test::check(dir, args);
        return std::pair{o.status, files_of(o.out)};
    };
    using Files = std::vector<std::pair<std::string, std::string>>;
    // Each script is listed once, under the path on which the walk met it; the links up and again
    // add nothing. Status 1 shows that linked files were really read, because only outside.txt and
    // keeper.txt hold an error.
    EXPECT_EQ(run({"scripts"}), (std::pair{1, Files{{"scripts/a.txt", "checked"},
                                                    {"scripts/b.txt", "checked"},
                                                    {"scripts/linked/inn/keeper.txt", "checked"},
                                                    {"scripts/town/c.txt", "checked"}}}));
    // Only links to folders are passed over. The link b.txt leads to a file and is still read, and
    // its error keeps the status at 1.
    EXPECT_EQ(run({"--no-follow", "scripts"}), (std::pair{1, Files{{"scripts/a.txt", "checked"},
                                                                   {"scripts/b.txt", "checked"},
                                                                   {"scripts/town/c.txt", "checked"}}}));

    // The dangling links are made only now, since the runs above expect status 1 and an unreadable
    // input would turn it into 2.
    fs::create_symlink("gone.txt", dir.file("scripts/town/dangling.txt"));
    fs::create_symlink("notes.md", dir.file("scripts/town/dangling.md"));  // not a script: passed over
    // A link to itself can never be resolved, so opening it fails just as for a target that is
    // missing.
    fs::create_symlink("loop.txt", dir.file("scripts/loop.txt"));
    // The glob given here is the default one, so the walk is the same as without the option.
    const auto followed = run({"--glob", "*.txt", "scripts"});
    EXPECT_EQ(followed.first, 2);
    EXPECT_EQ(followed.second, (Files{{"scripts/a.txt", "checked"},
                                      {"scripts/b.txt", "checked"},
                                      {"scripts/linked/inn/keeper.txt", "checked"},
                                      {"scripts/loop.txt", "unreadable"},
                                      {"scripts/town/c.txt", "checked"},
                                      {"scripts/town/dangling.txt", "unreadable"}}));
    // A dangling link found by the walk gets the same message as a missing file named on the
    // command line.
    EXPECT_NE(zal_test::check(dir, {"scripts"})
                  .err.find("scripts/town/dangling.txt: error: cannot open: No such file or directory\n"),
              std::string::npos);
    // With the dangling links passed over no input is unreadable, so the status falls from 2 back
    // to 1, for the error behind b.txt.
    EXPECT_EQ(run({"--no-follow", "scripts"}).first, 1);
}

TEST(CheckCommand, StandardInputAndFifosAreReadToTheirEnd) {
    testkit::TempDir dir;
    // The script comes through standard input, asked for by "-", and the report uses the name
    // given by --stdin-name for it.
    const auto from_stdin = zal_test::run({{"check", "--stdin-name", "inn.txt", "-"}, dir.path().string(), broken, {}});
    EXPECT_EQ(from_stdin.status, 1);
    // Seventeen characters cover the name, line and column and the start of the severity; the
    // message itself is tested elsewhere.
    EXPECT_EQ(from_stdin.err.substr(0, 17), "inn.txt:2:8: erro") << from_stdin.err;

    const std::string fifo = dir.file("script.fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // A script longer than a pipe holds, with its one error at the end.
    std::string script;
    for (int i = 0; i < 5000; ++i) script += clean;
    script += broken;
    // Opening a FIFO for writing waits for a reader, and a full pipe waits for it to be emptied,
    // so the writing needs a thread of its own; done on this one, it would never get as far as
    // starting the check.
    std::thread writer([&] { write_file(fifo, script); });
    const auto o = zal_test::check(dir, {"script.fifo"});
    // The thread uses fifo and script by reference and must be finished before they are destroyed;
    // destroying a thread not yet joined would also end the program.
    writer.join();
    EXPECT_EQ(o.status, 1);
    // Page a is declared over and over, which brings many warnings, so the error is searched for
    // and only the start of the report is shown on failure.
    EXPECT_NE(o.err.find("script.fifo:15002:8: error: "), std::string::npos) << o.err.substr(0, 500);
}

// What zal check writes on standard error when that is a terminal of type
// term (none: TERM unset).
std::string on_a_terminal(const testkit::TempDir &dir, const std::vector<std::string> &args, const char *no_colour,
                          const char *term = "xterm-256color") {
    // O_NOCTTY, here and in the child, keeps the new terminal from becoming the controlling
    // terminal of the process that opens it.
    const int terminal = posix_openpt(O_RDWR | O_NOCTTY);
    // The other side can be opened only after grantpt and unlockpt have succeeded.
    if (terminal < 0 || grantpt(terminal) != 0 || unlockpt(terminal) != 0) return "no terminal";
    // ptsname returns a buffer that a later call may overwrite, hence the copy.
    const std::string side = ptsname(terminal);
    std::vector<std::string> all{"check"};
    all.insert(all.end(), args.begin(), args.end());
    testkit::in_child([&] {
        const int fd = open(side.c_str(), O_RDWR | O_NOCTTY);
        // _exit leaves at once, without running the exit handlers or flushing the buffers the
        // child has copied from the test program.
        if (fd < 0 || chdir(dir.path().c_str()) != 0) _exit(126);
        // Only standard error becomes the terminal, as that is where the text report goes.
        dup2(fd, 2);
        // A null pointer removes the variable, so the environment the tests run in does not
        // matter; an empty string sets it to nothing, which is a case of its own.
        if (no_colour)
            setenv("NO_COLOR", no_colour, 1);
        else
            unsetenv("NO_COLOR");
        if (term)
            setenv("TERM", term, 1);
        else
            unsetenv("TERM");
        // The pointers lead into strings of all, which stay alive until execv replaces the
        // process. The list has to end with a null pointer.
        std::vector<char *> argv{const_cast<char *>(ZAL_BIN)};
        for (const auto &a : all) argv.push_back(const_cast<char *>(a.c_str()));
        argv.push_back(nullptr);
        execv(ZAL_BIN, argv.data());
        // Reached only if execv failed, since it does not return otherwise.
        _exit(127);
    });
    // From here on a read that finds nothing returns at once instead of waiting for more output.
    fcntl(terminal, F_SETFL, O_NONBLOCK);
    std::string shown = testkit::drain(terminal);
    close(terminal);
    return shown;
}

TEST(CheckCommand, ColourOnlyOnATerminalWithoutNoColourOrWhenAsked) {
    testkit::TempDir dir;
    write_file(dir.file("broken.txt"), broken);
    // The escape sequences for bold red and for reset, around the word and its colon.
    const std::string red = "\033[1;31merror:\033[0m";
    EXPECT_NE(on_a_terminal(dir, {"broken.txt"}, nullptr).find(red), std::string::npos);
    // NO_COLOR set to nothing counts as not set, while any colour is gone with the value 1 in the
    // next case.
    EXPECT_NE(on_a_terminal(dir, {"broken.txt"}, "").find(red), std::string::npos);
    EXPECT_EQ(on_a_terminal(dir, {"broken.txt"}, "1").find('\033'), std::string::npos);
    EXPECT_EQ(on_a_terminal(dir, {"--color=never", "broken.txt"}, nullptr).find('\033'), std::string::npos);
    // A terminal that cannot show colour (Emacs's compilation buffer is
    // TERM=dumb), or of no known type, gets none unless asked.
    for (const char *term : {"dumb", "", static_cast<const char *>(nullptr)}) {
        // Neither a std::string nor a stream may be given a null pointer, so the unset case needs
        // a word of its own.
        const std::string shown = term ? term : "unset";
        EXPECT_EQ(on_a_terminal(dir, {"broken.txt"}, nullptr, term).find('\033'), std::string::npos) << shown;
        EXPECT_NE(on_a_terminal(dir, {"--color=always", "broken.txt"}, nullptr, term).find(red), std::string::npos)
            << shown;
    }
    // Here standard error is captured and is no terminal, so colour is off by default and only
    // --color=always brings it back.
    EXPECT_EQ(zal_test::check(dir, {"broken.txt"}).err.find('\033'), std::string::npos);
    EXPECT_NE(zal_test::check(dir, {"--color=always", "broken.txt"}).err.find(red), std::string::npos);
}

// A report that cannot be written whole (a full disk, a closed standard
// error) fails the run, whatever it would have said: no finding, or
// warnings alone.
TEST(CheckCommand, AReportCutShortIsAFailure) {
    testkit::TempDir dir;
    write_file(dir.file("clean.txt"), clean);
    write_file(dir.file("warned.txt"), warned);
    // JSON and SARIF reports go to standard output and text to standard error, so each row spoils
    // the stream its format writes to.
    const struct {
        const char *format;
        const char *script;
        int stream;   // the report's
        bool closed;  // else /dev/full
    } cases[] = {
        {"--format=json", "clean.txt", 1, false}, {"--format=sarif", "clean.txt", 1, false},
        {"--format=text", "clean.txt", 2, false}, {"--format=text", "warned.txt", 2, false},
        {"--format=text", "warned.txt", 2, true}, {"--format=sarif", "warned.txt", 1, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.format << " " << c.script << (c.closed ? ", closed" : ", full"));
        const auto o = testkit::in_child(
            [&] {
                // Every write to /dev/full fails for lack of space. It is opened before the stream
                // is closed, so it cannot be given the number that becomes free.
                const int full = open("/dev/full", O_WRONLY);
                if (full < 0 || chdir(dir.path().c_str()) != 0) _exit(126);
                if (c.closed)
                    close(c.stream);
                else
                    dup2(full, c.stream);
                execl(ZAL_BIN, ZAL_BIN, "check", c.format, c.script, static_cast<char *>(nullptr));
                _exit(127);
            },
            "", true);
        // Both scripts give 0 when the report can be written, so the 2 comes from the failed write
        // alone.
        EXPECT_EQ(o.status, 2);
        // The message goes to standard error, unless that is what failed.
        if (c.stream == 1) {
            const char *reason = c.closed ? "Bad file descriptor" : "No space left on device";
            // The whole of standard error is compared, so the failure is reported once and nothing
            // else is said.
            EXPECT_EQ(o.err, std::string("zal check: error: cannot write the report: ") + reason + "\n");
        }
    }
}

// An input too large for memory stops the run there: the inputs before it
// are reported, those after it are not checked.
TEST(CheckCommand, RunningOutOfMemoryStopsTheRun) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "an address-space limit does not suit the address sanitizer";
#endif
    testkit::TempDir dir;
    write_file(dir.file("a.txt"), broken);
    // This is 96 MiB, against the 80 MiB of address space allowed below, so the file cannot be
    // held in memory. The test program writes it itself, outside the limit.
    write_file(dir.file("long.txt"), std::string(size_t{96} << 20, 'a'));
    write_file(dir.file("c.txt"), broken);
    // With several jobs c.txt may be taken up before long.txt fails; it must stay out of the
    // report all the same.
    for (const char *jobs : {"1", "4"}) {
        const auto o = testkit::in_child(
            [&] {
                // The limit is set in the child, so the test program keeps its memory, and it
                // stays in force across execl.
                const rlimit limit{size_t{80} << 20, size_t{80} << 20};
                if (chdir(dir.path().c_str()) != 0 || setrlimit(RLIMIT_AS, &limit) != 0) _exit(126);
                execl(ZAL_BIN, ZAL_BIN, "check", "-j", jobs, "a.txt", "long.txt", "c.txt",
                      static_cast<char *>(nullptr));
                _exit(127);
            },
            "", true);
        EXPECT_EQ(o.status, 2) << jobs;
        EXPECT_NE(o.err.find("a.txt:2:8: error: "), std::string::npos) << o.err;
        EXPECT_NE(o.err.find("long.txt: error: out of memory, checking stopped\n"), std::string::npos) << o.err;
        EXPECT_EQ(o.err.find("c.txt"), std::string::npos) << o.err;
    }
}

// The bundled CI snippet fails on errors and leaves the SARIF log behind.
TEST(CheckCommand, CiSnippetFailsOnErrorsAndWritesTheLog) {
    testkit::TempDir dir;
    std::filesystem::create_directory(dir.file("scripts"));
    write_file(dir.file("scripts/clean.txt"), clean);
    const std::string snippet = std::string(SOURCE_DIR) + "/examples/ci/check-scripts.sh";
    // Each call runs the script anew in the same folder, so the second run finds the log left by
    // the first.
    const auto run_snippet = [&] {
        return testkit::in_child(
            [&] {
                if (chdir(dir.path().c_str()) != 0) _exit(126);
                // Tells the snippet which program to run.
                setenv("ZAL", ZAL_BIN, 1);
                // The script is executed directly, so it needs its execute permission and its
                // interpreter line.
                execl(snippet.c_str(), snippet.c_str(), static_cast<char *>(nullptr));
                _exit(127);
            },
            "", true);
    };
    EXPECT_EQ(run_snippet().status, 0);
    // A run without findings writes a log too, with an empty list of results.
    EXPECT_EQ(json::parse(testkit::read_file(dir.file("zal-check.sarif")))["runs"][0]["results"].size(), 0u);
    write_file(dir.file("scripts/broken.txt"), broken);
    const auto failed = run_snippet();
    EXPECT_EQ(failed.status, 1);
    EXPECT_NE(failed.err.find("scripts/broken.txt:2:8: error: "), std::string::npos) << failed.err;
    // One result, from the second run: the log was written although that run failed.
    EXPECT_EQ(json::parse(testkit::read_file(dir.file("zal-check.sarif")))["runs"][0]["results"].size(), 1u);
}

// The bundled problem matcher finds every finding of a text report at the
// place, with the severity, message and rule the SARIF log gives it, and
// takes no note or summary for one.
TEST(CheckCommand, ProblemMatcherReadsEveryFinding) {
    const json matcher =
        json::parse(testkit::read_file(std::string(SOURCE_DIR) + "/examples/ci/zal-check-matcher.json"));
    // A reference into matcher, which has to outlive it.
    const json &pattern = matcher["problemMatcher"][0]["pattern"][0];
    const std::regex line_form(pattern["regexp"].get<std::string>());
    testkit::TempDir dir;
    std::filesystem::create_directory(dir.file("old town"));
    std::filesystem::copy_file(std::string(SOURCE_DIR) + "/samples/scripts/innkeeper.txt", dir.file("innkeeper.txt"));
    // The names and the text are chosen to mislead a pattern: the file name holds a space, a colon
    // and a hash sign, though colons also separate the fields of a line, and the target [x] puts
    // brackets in a message, though brackets also enclose the rule.
    write_file(dir.file("old town/café: #1.txt"),
               "[page=\"café\"]\n« [goto=\"cafe\"] »\n[goto=\"ca\"]\n[endpage]\n[page=\"CAFÉ\"]\n"
               "[goto=\"[x]\"]\n[endpage]\n[page=\"café_two\"]\n[goto=\"exit\"]\n[endpage]\n");
    // Both runs take the inputs in this order, because lines and results are paired by position.
    const std::vector<std::string> inputs{"innkeeper.txt", "old town"};
    std::vector<std::string> args{"--format=sarif"};
    args.insert(args.end(), inputs.begin(), inputs.end());
    const json results = json::parse(zal_test::check(dir, args).out)["runs"][0]["results"];
    const std::string report = zal_test::check(dir, inputs).err;
    std::istringstream lines(report);
    std::size_t matched = 0;
    for (std::string line; std::getline(lines, line);) {
        std::smatch m;
        // The pattern has to match the whole line. A note taken for a finding would use up a
        // result and upset the pairs after it.
        if (!std::regex_match(line, m, line_form)) {
            EXPECT_TRUE(line.find(": note: ") != std::string::npos || line.starts_with("zal check: ")) << line;
            continue;
        }
        ASSERT_LT(matched, results.size()) << line;
        const json &result = results[matched++];
        const json &place = result["locations"][0]["physicalLocation"];
        // The matcher gives the number of a capture group for each field, so the groups are looked
        // up by field name and may be renumbered.
        const auto group = [&](const char *name) { return m[pattern[name].get<std::size_t>()].str(); };
        const std::string uri = place["artifactLocation"]["uri"];
        // The log percent-encodes the path while the text shows it as it is, so for the second
        // file only the part before the é is compared, with the space as %20.
        EXPECT_TRUE(group("file") == "innkeeper.txt" ? uri == "innkeeper.txt" : uri.starts_with("old%20town/caf"))
            << line;
        EXPECT_EQ(group("line"), std::to_string(place["region"]["startLine"].get<int>())) << line;
        EXPECT_EQ(group("column"), std::to_string(place["region"]["startColumn"].get<int>())) << line;
        EXPECT_EQ(group("severity"), result["level"]) << line;
        EXPECT_EQ(group("message"), result["message"]["text"]) << line;
        EXPECT_EQ(group("code"), result["ruleId"]) << line;
    }
    // Checked from the other side: no result is left without a line.
    EXPECT_EQ(matched, results.size()) << report;
}

TEST(CheckCommand, HelpNamesTheOptionsAndTheWarnings) {
    for (const std::vector<std::string> &args : {std::vector<std::string>{"help", "check"}, {"check", "--help"}}) {
        // Both ways of asking must print the help on standard output and succeed, without a folder
        // or any input.
        const auto o = zal_test::run({args, "", "", {}});
        EXPECT_EQ(o.status, 0);
        for (const char *word :
             {"--werror", "--format", "--glob", "--no-follow", "-j", "page-unreachable", "Exit status", "1 GiB"})
            EXPECT_NE(o.out.find(word), std::string::npos) << word;
    }
}

}  // namespace
