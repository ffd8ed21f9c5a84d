// The switch of a map set and what can interrupt it: the order of syncs and
// moves, kills at each move and the recovery after them, journals that are
// not the tool's, interrupts, two runs on one base name, an objects file of
// more than 4 GiB and an input cut short during a run.
#include "traced_steps.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <regex>
#include <sstream>
#include <thread>

namespace {

using namespace resize_run;

// The names traced: each output's data is synced before it is moved, the
// journal is synced and moved before the first output, and the folder is
// synced after the last move and before the journal goes.
TEST(Switch, DataSyncedBeforeEachMoveAndTheFolderAfterThem) {
    SKIP_WITHOUT_STRACE();
    testkit::TempDir dir;
    const InPlace s;
    write_set(dir.file("old"), s.old);
    const Finished o = run_in(dir,
                              {"env", sanitizer_options("detect_leaks=0"), "strace", "-y", "-o", "trace", "-e",
                               "trace=fsync,fdatasync,rename,renameat,renameat2,unlink", RESIZE_PATH, "old"},
                              s.input);
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_TRUE(read_set(dir.file("old")) == s.want);
    const std::string trace = testkit::read_file(dir.file("trace"));
    const std::regex sync(R"re(f(?:data)?sync\(\d+<([^>]*)>\)\s+= 0)re");
    const std::regex move(R"re(rename\w*\(.*"([^"]*)", "([^"]*)"\)\s+= 0)re");
    std::vector<std::string> events;
    std::istringstream lines(trace);
    for (std::string line; std::getline(lines, line);) {
        std::smatch m;
        if (std::regex_search(line, m, sync)) {
            const std::string path = m[1];
            events.push_back(path == dir.path().string() ? "sync folder" : "sync " + path.substr(path.rfind('/') + 1));
        } else if (std::regex_search(line, m, move)) {
            const std::string from = m[1];
            events.push_back("move " + from.substr(from.rfind('/') + 1) + " " + std::string(m[2]));
        } else if (std::regex_search(line, std::regex(R"re(unlink\("old\.mzj"\)\s+= 0)re"))) {
            events.push_back("remove journal");
        }
    }
    // Strip the temporaries' names down to which output they carry.
    std::map<std::string, std::string> carries;
    for (const std::string &e : events)
        if (e.starts_with("move ")) carries[e.substr(5, e.find(' ', 5) - 5)] = e.substr(e.find(' ', 5) + 1);
    std::vector<std::string> named;
    for (const std::string &e : events) {
        std::string n = e;
        for (const auto &[temp, target] : carries) {
            const size_t at = n.find(temp);
            if (at != std::string::npos) n.replace(at, temp.size(), "<" + target + ">");
        }
        named.push_back(n);
    }
    const std::vector<std::string> want = {"sync <old.map>",
                                           "sync <old.mz2>",
                                           "sync <old.mz1>",
                                           "sync <old.mz3>",
                                           "sync <old.mzj>",
                                           "move <old.mzj> old.mzj",
                                           "sync folder",
                                           "move <old.map> old.map",
                                           "move <old.mz2> old.mz2",
                                           "move <old.mz1> old.mz1",
                                           "move <old.mz3> old.mz3",
                                           "sync folder",
                                           "remove journal"};
    EXPECT_EQ(named, want) << trace;
}

// A kill injected at each rename of the switch (the journal's own move
// first): before the journal, the set is old and temporaries are left; after
// it, the set may be mixed until a recovery, made by the next resize of that
// base name or by `zal recover`, finishes the moves.
TEST(Switch, KilledAtEachMoveThenRecovered) {
    SKIP_WITHOUT_STRACE();
    const InPlace s;
    for (int kill_at = 1; kill_at <= 5; ++kill_at)
        for (const bool by_resize : {true, false}) {
            SCOPED_TRACE(testing::Message() << "killed at rename " << kill_at << (by_resize ? ", resize" : ", zal"));
            testkit::TempDir dir;
            write_set(dir.file("old"), s.old);
            const std::string inject = "inject=rename:signal=KILL:when=" + std::to_string(kill_at);
            const Finished killed = run_in(dir,
                                           {"env", sanitizer_options("detect_leaks=0"), "strace", "-o", "/dev/null",
                                            "-e", "trace=rename", "-e", inject, RESIZE_PATH, "old"},
                                           s.input);
            EXPECT_EQ(killed.status, 128 + SIGKILL);
            const auto left = listing(dir);
            EXPECT_EQ(std::ranges::count(left, "old.mzj"), kill_at > 1 ? 1 : 0);
            EXPECT_EQ(std::ranges::count_if(left, [](const std::string &n) { return n.starts_with(".resize-"); }),
                      kill_at > 1 ? 6 - kill_at : 5);

            const bool finishes = kill_at > 1;
            const std::string line =
                finishes ? "Finished the interrupted switch of the map set 'old': " + std::to_string(6 - kill_at) +
                               (kill_at == 5 ? " file" : " files") + " moved into place, 0 temporaries removed.\n"
                         : "Removed 5 files left by an interrupted run on the map set 'old'; it is as it was before "
                           "that run.\n";
            if (by_resize) {
                // The next run recovers first, then works on the recovered set.
                const Finished next = run_in(dir, {RESIZE_PATH, "old"}, answers(60, 62, 0, 0, "copy"));
                EXPECT_EQ(next.status, 0);
                EXPECT_TRUE(next.err.starts_with(line)) << next.err;
                EXPECT_TRUE(next.out.ends_with(all_done));
            } else {
                const Finished r = run_in(dir, {ZAL_PATH, "recover", "old"});
                EXPECT_EQ(r.status, 0);
                EXPECT_EQ(r.out, line);
                EXPECT_EQ(run_in(dir, {ZAL_PATH, "recover", "old"}).out, "Nothing to recover for the map set 'old'.\n");
            }
            EXPECT_TRUE(read_set(dir.file("old")) == (finishes ? s.want : s.old));
            for (const std::string &name : listing(dir))
                EXPECT_TRUE(name.starts_with("old.") || name.starts_with("copy.")) << name;
        }
}

// A journal the tool did not write is left alone with a clear message, and
// so is the set: the resize stops before anything, and so does the recovery.
TEST(Switch, AJournalThatIsNotOneIsRefused) {
    const std::string lead = ".resize-0123456789abcdef-", id = " 2049:12:8384:1734567890.000000001 -\n";
    const std::string not_one = "not a journal of this version of resize";
    const struct {
        const char *what;
        std::string journal, message;
    } cases[] = {
        {"another header", "zal resize journal 3\n.map " + lead + "abcdef" + id, not_one},
        {"the first version's", "zal resize journal 1\n.map " + lead + "abcdef\n", not_one},
        {"a path", "zal resize journal 2\n.map ../../etc/passwd" + id, not_one},
        {"no identity", "zal resize journal 2\n.map " + lead + "abcdef\n", not_one},
        {"an identity spelt otherwise", "zal resize journal 2\n.map " + lead + "abcdef 2049:012:8384:1.000000001 -\n",
         not_one},
        {"nanoseconds cut short", "zal resize journal 2\n.map " + lead + "abcdef 2049:12:8384:1.1 -\n", not_one},
        {"a temporary of another file", "zal resize journal 2\n.map " + lead + "abcdef" + id,
         "names a file that is not a temporary of 'old.map'"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        testkit::TempDir dir;
        const InPlace s;
        write_set(dir.file("old"), s.old);
        testkit::write_file(dir.file("old.mzj"), c.journal);
        testkit::write_file(dir.file(lead + "abcdef"), "not for old.map");
        const auto before = listing(dir);
        const Finished o = run_in(dir, {RESIZE_PATH, "old"}, s.input);
        EXPECT_EQ(o.status, 1);
        EXPECT_EQ(o.out, banner);
        EXPECT_TRUE(o.err.starts_with("Cannot recover the map set 'old': 'old.mzj' ")) << o.err;
        EXPECT_NE(o.err.find(c.message), std::string::npos) << o.err;
        // zal says it in one line naming the journal.
        const Finished r = run_in(dir, {ZAL_PATH, "recover", "old"});
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, "zal: error: old.mzj: " + c.message +
                             "; 'zal recover --discard old' removes the journal and the set's temporaries and leaves "
                             "the files as they are\n");
        EXPECT_EQ(listing(dir), before);
        EXPECT_TRUE(read_set(dir.file("old")) == s.old);
    }
}

// SIGINT, SIGTERM and SIGHUP sent as an in-place run enters chosen steps,
// from the open of the old map to its end: up to the syncs of the outputs
// the run ends with 128 + the signal and one line on standard error; once
// the journal is written it finishes. No temporary is left and the set is
// wholly old or wholly new, without any recovery.
TEST(Switch, InterruptsLeaveNoTemporaryAndNoPartialSet) {
    SKIP_WITHOUT_STRACE();
    constexpr int32_t side = 1024;
    const Files old = large_set(side);
    const std::string input = answers(side, side + 64, 16, -32, "old");
    const std::vector<std::string> argv = {RESIZE_PATH, "old"};
    testkit::TempDir dir;
    write_set(dir.file("old"), old);
    int status = -1;
    const std::vector<Step> steps =
        steps_of(dir, argv, input, "openat,writev,copy_file_range,fsync,rename,exit_group", &status);
    ASSERT_EQ(status, 0);
    const Files want = read_set(dir.file("old"));

    // Where each chosen step is in the run, and whether the run must finish.
    const auto first = [&](const std::string &call, const std::string &seen) {
        const auto at = std::ranges::find_if(
            steps, [&](const Step &s) { return s.call == call && s.line.find(seen) != std::string::npos; });
        return at - steps.begin();
    };
    const auto last = [&](const std::string &call, ptrdiff_t before) {
        ptrdiff_t found = before;
        for (ptrdiff_t i = 0; i < before; ++i)
            if (steps[i].call == call) found = i;
        return found;
    };
    const ptrdiff_t data_synced = first("fsync", "");
    const struct {
        const char *what;
        ptrdiff_t step;
        bool finishes;
    } chosen[] = {
        {"the old map opened", first("openat", "\"old.map\""), false},
        {"the first temporary made", first("openat", ".resize-"), false},
        {"the tile grid written", first("writev", ""), false},
        {"the objects copied", first("copy_file_range", ""), false},
        {"the lightmaps written", last("writev", data_synced), false},
        {"the outputs synced", data_synced, false},
        {"the journal moved", first("rename", "\"old.mzj\""), true},
        {"the last output moved", last("rename", static_cast<ptrdiff_t>(steps.size())), true},
        {"the end", first("exit_group", ""), true},
    };
    const struct {
        int signal;
        const char *name, *line;
    } signals[] = {{SIGINT, "INT", "Interrupted (SIGINT): the map was not resized.\n"},
                   {SIGTERM, "TERM", "Terminated (SIGTERM): the map was not resized.\n"},
                   {SIGHUP, "HUP", "Hung up (SIGHUP): the map was not resized.\n"}};
    const std::string outside = "7 of 7 objects lie outside the new map; 'zal map info old' lists them.\n";
    for (const auto &c : chosen) {
        ASSERT_LT(c.step, static_cast<ptrdiff_t>(steps.size())) << c.what << " is not in the trace";
        const Step &step = steps[c.step];
        for (const auto &sig : signals) {
            SCOPED_TRACE(testing::Message() << sig.name << " at " << c.what << ": " << step.line);
            write_set(dir.file("old"), old);
            const Finished o = signalled_at(dir, argv, input, step, sig.name);
            if (c.finishes) {
                EXPECT_EQ(o.status, 0);
                EXPECT_TRUE(o.out.ends_with(all_done));
                EXPECT_EQ(o.err.find("the map was not resized"), std::string::npos) << o.err;
                EXPECT_TRUE(read_set(dir.file("old")) == want);
            } else {
                EXPECT_EQ(o.status, 128 + sig.signal);
                // After the objects pass, the line on the objects that leave the map comes first.
                EXPECT_EQ(o.err, (c.step > first("copy_file_range", "") ? outside : "") + sig.line);
                EXPECT_TRUE(read_set(dir.file("old")) == old);
            }
            EXPECT_EQ(listing(dir), old_set);
        }
    }
}

// Two runs from different old maps writing the same base name at once: the
// second waits for the first, and the set is wholly the one of either.
TEST(Switch, TwoRunsOnOneBaseNameLeaveOneCompleteSet) {
    const Files a = large_set(700), b = large_set(600);
    const std::string into_a = answers(650, 700, 10, 0, "out"), into_b = answers(600, 620, 0, -20, "out");
    testkit::TempDir dir;
    write_set(dir.file("a"), a);
    write_set(dir.file("b"), b);
    ASSERT_EQ(run_in(dir, {RESIZE_PATH, "a"}, into_a).status, 0);
    const Files from_a = read_set(dir.file("out"));
    ASSERT_EQ(run_in(dir, {RESIZE_PATH, "b"}, into_b).status, 0);
    const Files from_b = read_set(dir.file("out"));
    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE(round);
        for (const char *ext : {".map", ".mz1", ".mz2", ".mz3"})
            std::filesystem::remove(dir.file(std::string("out") + ext));
        const Started first = start({RESIZE_PATH, "a"}, into_a, dir.path().string());
        const Started second = start({RESIZE_PATH, "b"}, into_b, dir.path().string());
        const Finished one = finish(first), two = finish(second);
        EXPECT_EQ(one.status, 0);
        EXPECT_EQ(two.status, 0);
        const Files out = read_set(dir.file("out"));
        EXPECT_TRUE(out == from_a || out == from_b);
        for (const std::string &name : listing(dir)) EXPECT_FALSE(name.starts_with(".resize-")) << name;
    }
}

// An objects file of 4,294,977,296 bytes (sparse): a stream would see 10,000
// of them. It is refused before anything is written.
TEST(Switch, ObjectsFilesOf2GiBAndMoreAreRefusedWhole) {
    testkit::TempDir dir;
    const InPlace s;
    write_set(dir.file("old"), s.old);
    const off_t huge = (off_t{1} << 32) + 10000;
    ASSERT_EQ(truncate(dir.file("old.mz1").c_str(), huge), 0);
    for (const std::string out : {"new", "old"}) {
        SCOPED_TRACE(out);
        const Finished o = run_in(dir, {RESIZE_PATH, "old"}, answers(60, 62, 3, -2, out));
        EXPECT_EQ(o.status, 1);
        EXPECT_EQ(o.err, "The objects file 'old.mz1' holds 4294977296 bytes; resize takes objects files of at most "
                         "2147483647 bytes: the map was not resized.\n");
        EXPECT_EQ(o.out.find("Processing"), std::string::npos);
        EXPECT_EQ(listing(dir), old_set);
        struct stat st;
        ASSERT_EQ(stat(dir.file("old.mz1").c_str(), &st), 0);
        EXPECT_EQ(st.st_size, huge);
    }
}

// The old tile grid is cut short by another program while the run waits in
// its dialogue: rows copied by the kernel and rows read one by one both stop
// the run with a message, and nothing is written.
TEST(Switch, AnInputCutShortDuringTheRunStopsIt) {
    const Files old = large_set(512);
    const struct {
        const char *what;
        std::string answers;
    } cases[] = {{"whole rows", answers(512, 500, 0, 3, "new")}, {"part rows", answers(300, 500, 100, 3, "old")}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        testkit::TempDir dir;
        write_set(dir.file("old"), old);
        // The answers wait until the map is open.
        int answers_pipe[2], out[2], err[2];
        ASSERT_EQ(pipe(answers_pipe) | pipe(out) | pipe(err), 0);
        const pid_t pid = fork();
        if (pid == 0) {
            dup2(answers_pipe[0], 0);
            dup2(out[1], 1);
            dup2(err[1], 2);
            for (const int fd : {answers_pipe[0], answers_pipe[1], out[0], out[1], err[0], err[1]}) close(fd);
            if (chdir(dir.path().c_str()) != 0) _exit(126);
            execl(RESIZE_PATH, RESIZE_PATH, "old", static_cast<char *>(nullptr));
            _exit(127);
        }
        close(answers_pipe[0]);
        close(out[1]);
        close(err[1]);
        ASSERT_TRUE(wait_until_open(pid, dir.file("old.map")));
        ASSERT_EQ(truncate(dir.file("old.map").c_str(), 192 + 2 * 512 * 100), 0);
        (void)!write(answers_pipe[1], c.answers.data(), c.answers.size());
        close(answers_pipe[1]);
        const Finished o = finish({pid, out[0], err[0]});
        EXPECT_EQ(o.status, 1);
        EXPECT_EQ(o.err, "Could not read the file 'old.map': it was cut short during the run.\n");
        EXPECT_EQ(listing(dir), old_set);
    }
}

// The same once the rows of a cut are written from a mapping of the old
// file: the pages past the new end make the write fail, which ends the run
// with the same message, not with a signal.
TEST(Switch, AnInputCutShortWhileMappedStopsTheRunWithAMessage) {
    testkit::TempDir dir;
    write_set(dir.file("old"), large_set(512));
    const Finished o = run_in(dir,
                              {"env", std::string("LD_PRELOAD=") + CUT_AFTER_MAP, "CUT_AFTER_MAP=/old.map",
                               "CUT_TO=" + std::to_string(192 + 2 * 512 * 100),
                               sanitizer_options("verify_asan_link_order=0"), RESIZE_PATH, "old"},
                              answers(300, 500, 100, 3, "old"));
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.err, "Could not read the file 'old.map': it was cut short during the run.\n");
    EXPECT_EQ(listing(dir), old_set);
    // zal resize says so in one line.
    write_set(dir.file("old"), large_set(512));
    const Finished z = run_in(dir, {"env", std::string("LD_PRELOAD=") + CUT_AFTER_MAP, "CUT_AFTER_MAP=/old.map",
                                    "CUT_TO=" + std::to_string(192 + 2 * 512 * 100),
                                    sanitizer_options("verify_asan_link_order=0"), ZAL_PATH, "resize", "old", "--size",
                                    "300x500", "--offset", "100,3", "--output", "old", "--force"});
    EXPECT_EQ(z.status, 1);
    EXPECT_EQ(z.out, "");
    EXPECT_EQ(z.err, "zal: error: old.map: cut short during the run\n");
    EXPECT_EQ(listing(dir), old_set);
}

}  // namespace
