// A journal is replayed only onto the files it was written for: a switch
// killed by a real kill, then the set touched by other hands (restored from
// a backup, edited, its temporaries deleted or replaced), journals that are
// not regular files (a FIFO, a folder, a link); what `zal recover`, both
// resizers, `zal map info` and a dry run make of each, and `zal recover
// --discard`.
#include "resize_run.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <ctime>
#include <functional>
#include <regex>
#include <sstream>

namespace {

using namespace resize_run;

// The in-place cut of a set "old" last saved an hour ago (so that any later
// edit shows).
struct Cut : InPlace {
    void write_old(const testkit::TempDir &dir) const {
        write_set(dir.file("old"), old);
        const timespec hour_ago{std::time(nullptr) - 3600, 0}, times[2] = {hour_ago, hour_ago};
        for (const std::string &name : old_set) utimensat(AT_FDCWD, dir.file(name).c_str(), times, 0);
    }
};

// Kills the run at that rename of its switch; the journal's own move is the
// first, then .map, .mz2, .mz1 and .mz3.
void kill_at_rename(const testkit::TempDir &dir, const Cut &cut, int rename) {
    const Finished killed =
        run_in(dir,
               {"env", sanitizer_options("detect_leaks=0"), "strace", "-o", "/dev/null", "-e", "trace=rename", "-e",
                "inject=rename:signal=KILL:when=" + std::to_string(rename), RESIZE_PATH, "old"},
               cut.input);
    ASSERT_EQ(killed.status, 128 + SIGKILL) << killed.err;
}

// The temporary the journal names for a file of the set.
std::string temporary_of(const testkit::TempDir &dir, const std::string &extension) {
    std::istringstream journal(testkit::read_file(dir.file("old.mzj")));
    for (std::string file, temporary, rest; journal >> file >> temporary && std::getline(journal, rest);)
        if (file == extension) return dir.file(temporary);
    return {};
}

// The lines of a text that begin with that lead, without it, temporaries'
// names written ".resize-…".
std::vector<std::string> lines_after(const std::string &lead, const std::string &text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (line.starts_with(lead))
            lines.push_back(std::regex_replace(line.substr(lead.size()), std::regex(R"(\.resize-[0-9a-f]{16}-\w{6})"),
                                               ".resize-…"));
    return lines;
}

// The lines resize's recovery gives of the files that differ.
std::vector<std::string> difference_lines(const std::string &err) { return lines_after("  ", err); }

const std::string discard_hint =
    "'zal recover --discard old' removes the journal and the set's temporaries and leaves the files as they are";

struct State {
    const char *what;
    int kill_at;  // 0: no run
    std::function<void(const testkit::TempDir &, const Cut &)> then;
    std::string recover_would;             // what `zal map info` says `zal recover` would do
    std::vector<std::string> differences;  // none: the journal is replayed
    bool whole_after_discard;
};

const std::string changes_nothing = "change nothing and fail, as these files are not as that run left them:";

const State states[] = {
    {"killed after two of four moves, then the set restored from a backup",
     4,
     [](const testkit::TempDir &dir, const Cut &cut) { write_set(dir.file("old"), cut.old); },
     changes_nothing,
     {"old.map: that run's new file, now 8384 bytes where it had 7632",
      "old.mz2: that run's new file, now 4136 bytes where it had 3760", "old.mz1: the old file, modified since",
      "old.mz3: the old file, modified since"},
     true},
    {"killed before the first move, then the map edited",
     2,
     [](const testkit::TempDir &dir, const Cut &cut) {
         std::string map = cut.old.map;
         map[map.size() - 2] ^= 1;
         testkit::write_file(dir.file("old.map"), map);
     },
     changes_nothing,
     {"old.map: the old file, modified since"},
     true},
    {"killed after two of four moves, then the temporaries deleted",
     4,
     [](const testkit::TempDir &dir, const Cut &) {
         for (const std::string &name : listing(dir))
             if (name.starts_with(".resize-")) std::filesystem::remove(dir.file(name));
     },
     changes_nothing,
     {"old.mz1: the old file, but that run's new one, '.resize-…', is gone",
      "old.mz3: the old file, but that run's new one, '.resize-…', is gone"},
     false},
    {"killed after two of four moves, then a temporary made a FIFO",
     4,
     [](const testkit::TempDir &dir, const Cut &) {
         const std::string temporary = temporary_of(dir, ".mz1");
         std::filesystem::remove(temporary);
         mkfifo(temporary.c_str(), 0600);
     },
     changes_nothing,
     {"old.mz1: its new file '.resize-…' is not a regular file"},
     false},
    {"killed after two of four moves, then a temporary made a folder",
     4,
     [](const testkit::TempDir &dir, const Cut &) {
         const std::string temporary = temporary_of(dir, ".mz3");
         std::filesystem::remove(temporary);
         std::filesystem::create_directory(temporary);
     },
     changes_nothing,
     {"old.mz3: its new file '.resize-…' is not a regular file"},
     false},
    {"a journal that is a FIFO",
     0,
     [](const testkit::TempDir &dir, const Cut &) { mkfifo(dir.file("old.mzj").c_str(), 0600); },
     "refuse it, as 'old.mzj' is not a regular file; remove it once the map set is checked.",
     {},
     true},
    {"a journal that is a folder",
     0,
     [](const testkit::TempDir &dir, const Cut &) { std::filesystem::create_directory(dir.file("old.mzj")); },
     "refuse it, as 'old.mzj' is not a regular file; remove it once the map set is checked.",
     {},
     true},
    {"a journal that is a link",
     0,
     [](const testkit::TempDir &dir, const Cut &) {
         testkit::write_file(dir.file("elsewhere"), "zal resize journal 2\n");
         std::filesystem::create_symlink("elsewhere", dir.file("old.mzj"));
     },
     "refuse it, as 'old.mzj' is not a regular file; remove it once the map set is checked.",
     {},
     true},
    {"killed after two of four moves, untouched",
     4,
     [](const testkit::TempDir &, const Cut &) {},
     "move 2 files into place, and the set would be wholly new.",
     {},
     true},
};

// Each state is shown by `zal map info` (status 1) and a dry run (status 1)
// with what `zal recover` would do. A journal that is not replayed changes
// nothing: `resize` fails with one line per file that differs, naming `zal
// recover --discard`; `zal recover` and an unrelated `zal resize` say the
// same as zal's errors, a line for each file and one for the journal,
// which then removes the journal and every temporary and leaves the files.
// A journal that is not a regular file is neither read (no run waits on a
// FIFO) nor removed.
TEST(Journal, ReplayedOnlyOntoTheFilesItWasWrittenFor) {
    SKIP_WITHOUT_STRACE();
    const Cut cut;
    for (const State &state : states) {
        SCOPED_TRACE(state.what);
        testkit::TempDir dir;
        cut.write_old(dir);
        if (state.kill_at > 0) kill_at_rename(dir, cut, state.kill_at);
        state.then(dir, cut);
        const auto names = listing(dir);
        const Files files = read_set(dir.file("old"));
        const auto zal = [&](std::vector<std::string> args) {
            args.insert(args.begin(), {"timeout", "20", ZAL_PATH});
            return run_in(dir, args);
        };

        const std::string pending =
            "The journal 'old.mzj' of an interrupted resize is pending: 'zal recover old' would " + state.recover_would;
        const Finished info = zal({"map", "info", "old"});
        EXPECT_EQ(info.status, 1);
        const size_t shown = info.out.find("\n" + pending), checks = info.out.find("\nChecks:\n");
        EXPECT_TRUE(shown != std::string::npos && shown < checks) << info.out;
        EXPECT_EQ(difference_lines(info.out.substr(std::min(shown, info.out.size()), checks - shown)),
                  state.differences);
        const Finished json = zal({"map", "info", "old", "--json"});
        EXPECT_EQ(json.status, 1);
        EXPECT_NE(
            json.out.find("\"passed\": false,\n  \"journal\": {\n    \"file\": \"old.mzj\",\n    \"replayable\": " +
                          std::string(state.recover_would.starts_with("move") ? "true" : "false")),
            std::string::npos)
            << json.out;
        const Finished dry = zal({"resize", "old", "--size", "8x8", "--output", "other", "--dry-run"});
        EXPECT_EQ(dry.status, 1);
        EXPECT_TRUE(dry.out.starts_with(pending)) << dry.out;

        const bool replayed = state.recover_would.starts_with("move");
        const Finished recovered = zal({"recover", "old"});
        if (replayed) {
            EXPECT_EQ(recovered.status, 0) << recovered.err;
            EXPECT_TRUE(read_set(dir.file("old")) == cut.want);
            EXPECT_EQ(listing(dir), old_set);
            continue;
        }
        EXPECT_EQ(recovered.status, 1);
        std::vector<std::string> errors = state.differences;
        errors.push_back(state.differences.empty()
                             ? "old.mzj: not a regular file; remove it once the map set is checked"
                             : "old.mzj: not replayed, as the files above are not as the run that left it left them; " +
                                   discard_hint);
        EXPECT_EQ(lines_after("zal: error: ", recovered.err), errors) << recovered.err;
        EXPECT_EQ(lines_after("", recovered.err).size(), errors.size()) << recovered.err;
        const Finished dialogue = run_in(dir, {"timeout", "20", RESIZE_PATH, "old"}, cut.input);
        EXPECT_EQ(dialogue.status, 1);
        EXPECT_EQ(dialogue.out, banner);
        EXPECT_TRUE(dialogue.err.starts_with("Cannot recover the map set 'old': ")) << dialogue.err;
        EXPECT_EQ(dialogue.err.find(discard_hint) == std::string::npos, state.differences.empty()) << dialogue.err;
        EXPECT_EQ(difference_lines(dialogue.err), state.differences) << dialogue.err;
        const Finished unrelated = zal({"resize", "old", "--size", "8x8", "--output", "other"});
        EXPECT_EQ(unrelated.status, 1);
        EXPECT_EQ(unrelated.err, recovered.err);
        EXPECT_EQ(listing(dir), names);
        EXPECT_TRUE(read_set(dir.file("old")) == files);

        const Finished discarded = zal({"recover", "--discard", "old"});
        if (state.differences.empty()) {  // not a journal to remove
            EXPECT_EQ(discarded.status, 1);
            EXPECT_EQ(discarded.err, "zal: error: old.mzj: not a regular file; nothing was removed\n");
            EXPECT_EQ(listing(dir), names);
            continue;
        }
        EXPECT_EQ(discarded.status, 0) << discarded.err;
        EXPECT_TRUE(discarded.out.starts_with("Discarded the journal 'old.mzj' and removed ")) << discarded.out;
        EXPECT_EQ(discarded.err.find("fails a check") == std::string::npos, state.whole_after_discard) << discarded.err;
        EXPECT_EQ(listing(dir), old_set);
        EXPECT_TRUE(read_set(dir.file("old")) == files);
        EXPECT_EQ(zal({"map", "info", "old"}).status, state.whole_after_discard ? 0 : 1);
    }
}

// A journal whose moves all match but leave a set that is not whole (here
// one that lost its .mz2 line) is finished and then fails the checks of
// `zal map info`: the recovery does not say it succeeded, in zal's line or
// in resize's words.
TEST(Journal, ARecoveryChecksTheWholeSet) {
    SKIP_WITHOUT_STRACE();
    const Cut cut;
    const std::string failed_check = "length, 4136 bytes, 3760 bytes expected (40 + width x height)";
    const std::vector<std::pair<std::vector<std::string>, std::string>> recoveries = {
        {{ZAL_PATH, "recover", "old"},
         "zal: error: old.mz2: fails a check of 'zal map info old' after the journal's moves: " + failed_check + "\n"},
        {{RESIZE_PATH, "old"},
         "Cannot recover the map set 'old': after the moves it fails a check of 'zal map info old' (old.mz2: " +
             failed_check + ").\n"},
    };
    for (const auto &[command, err] : recoveries) {
        SCOPED_TRACE(command[0]);
        testkit::TempDir dir;
        cut.write_old(dir);
        kill_at_rename(dir, cut, 2);
        std::string journal = testkit::read_file(dir.file("old.mzj"));
        const size_t line = journal.find(".mz2 ");
        journal.erase(line, journal.find('\n', line) + 1 - line);
        testkit::write_file(dir.file("old.mzj"), journal);

        const Finished r = run_in(dir, command, cut.input);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, err);
        const Files now = read_set(dir.file("old"));
        EXPECT_EQ(now.map, cut.want.map);
        EXPECT_EQ(now.mz2, cut.old.mz2);
    }
}

}  // namespace
