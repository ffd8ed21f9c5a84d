// Fault injection for resize: old files missing, outputs that can't be
// created, writes that fail part-way (a file-size limit, a full disk) and
// kills during a large in-place run. After each, nothing new is left under a
// final name, and the old files are as they were or, after a kill and its
// recovery, wholly new.
#include "traced_steps.h"

#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <random>
#include <thread>

namespace {

using namespace resize_run;

// The four files in the order of the passes that write them.
constexpr const char *passes[] = {".map", ".mz2", ".mz1", ".mz3"};

const std::string &part(const Files &f, int pass) {
    const std::string *parts[] = {&f.map, &f.mz2, &f.mz1, &f.mz3};
    return *parts[pass];
}

std::string unable_to_write(const std::string &name, const char *reason) {
    return "Could not write the file '" + name + "': " + reason + "\n";
}

// A 64x64 map with an objects file larger than its tile grid file, so that a
// file-size limit can stop the objects pass, and files of two pages or more,
// so that a full disk can stop each pass part-way.
struct Scene {
    MapSet map = [] {
        MapSet m(64, 64);
        std::vector<std::string> records;
        for (uint32_t i = 0; i < 40; ++i) records.push_back(object_record(static_cast<int32_t>(i), 3, i + 1));
        m.objects.lumps_at.clear();
        m.objects.file = wad({{"MAPINFO", "a map"}, {"OBJECTS ", objects_lump(40, records)}}, &m.objects.lumps_at);
        return m;
    }();
    Files old = files_of(map);
    Files want = expected(map, 64, 64, 3, -2);
    std::string output;  // base name the run writes to

    std::string answers() const { return resize_run::answers(64, 64, 3, -2, output); }
};

// A run that failed with `message`: every old file and everything else the
// folder held is as it was, and nothing new is left, whatever the output's name.
void expect_failed(const testkit::Outcome &o, const std::string &message, const testkit::TempDir &dir,
                   const std::vector<std::string> &before, const Scene &s) {
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.out.find(all_done), std::string::npos);
    EXPECT_TRUE(o.out.ends_with(message)) << o.out;
    for (int pass = 0; pass < 4; ++pass) {
        const std::string in = dir.file(std::string("old") + passes[pass]);
        if (testkit::exists(in)) {
            EXPECT_TRUE(testkit::read_file(in) == part(s.old, pass)) << in << " changed";
        }
    }
    EXPECT_EQ(listing(dir), before);
}

// A tmpfs of the given size mounted over a folder, in a mount namespace of
// this test process's own so that nothing of it shows outside; unmounted at
// the end. It needs root with CAP_SYS_ADMIN.
class SmallDisk {
public:
    SmallDisk(const std::filesystem::path &at, size_t bytes, unsigned long flags = 0) : at_(at) {
        static const bool own_mounts =
            unshare(CLONE_NEWNS) == 0 && mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
        const std::string options = "size=" + std::to_string(bytes);
        mounted_ = own_mounts && mount("resize-faults", at.c_str(), "tmpfs", flags, options.c_str()) == 0;
    }
    ~SmallDisk() {
        if (mounted_) umount2(at_.c_str(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk &) = delete;
    SmallDisk &operator=(const SmallDisk &) = delete;
    bool mounted() const { return mounted_; }

private:
    std::filesystem::path at_;
    bool mounted_ = false;
};

#define SKIP_WITHOUT(disk)                                                                                             \
    if (!(disk).mounted()) GTEST_SKIP() << "a tmpfs in a private mount namespace needs root with CAP_SYS_ADMIN"

// Bytes rounded up to whole pages, the unit in which a tmpfs fills.
size_t page_rounded(size_t bytes) {
    const auto page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    return (bytes + page - 1) / page * page;
}

// Both with a new base name and with the old one, which the outputs replace.
class Faults : public testing::TestWithParam<bool> {
protected:
    bool in_place() const { return GetParam(); }
    Scene scene() const {
        Scene s;
        s.output = in_place() ? "old" : "new";
        return s;
    }
};

INSTANTIATE_TEST_SUITE_P(Resize, Faults, testing::Bool(),
                         [](const auto &info) { return info.param ? "in_place" : "new_name"; });

TEST_P(Faults, EachOldFileMissing) {
    for (int pass = 0; pass < 4; ++pass) {
        SCOPED_TRACE(passes[pass]);
        testkit::TempDir dir;
        const Scene s = scene();
        write_set(dir.file("old"), s.old);
        const std::string missing = std::string("old") + passes[pass];
        std::filesystem::remove(dir.file(missing));
        const auto before = listing(dir);
        const auto o = resize(dir, "old", s.answers());
        expect_failed(o, panic_frame("iopen: Could not open file", missing), dir, before, s);
    }
}

// Outputs that a plain file can't be created as: a folder where a file should
// be (with the new name). With another output a link to an old file as well,
// the new set shares that file with the old one and is refused before
// anything is written.
TEST_P(Faults, EachOutputUncreatable) {
    for (int pass = 0; pass < 4; ++pass) {
        SCOPED_TRACE(passes[pass]);
        testkit::TempDir dir;
        Scene s = scene();
        s.output = "new";
        write_set(dir.file("old"), s.old);
        std::filesystem::create_directory(dir.file(s.output + passes[pass]));
        const char *linked = passes[pass == 0 ? 3 : 0];
        if (in_place()) std::filesystem::create_symlink(std::string("old") + linked, dir.file(s.output + linked));
        const auto before = listing(dir);
        const auto o = resize(dir, "old", s.answers());
        expect_failed(o,
                      in_place() ? shares_file(s.output + linked, std::string("old") + linked)
                                 : panic_frame("iopen_write: cannot create file:", s.output + passes[pass]),
                      dir, before, s);
    }
}

// A path through a plain file, and a read-only folder (which stops root too).
TEST(Faults, OutputsInAFolderThatCantHoldThem) {
    testkit::TempDir dir;
    testkit::write_file(dir.file("plain"), "a file, not a folder");
    std::filesystem::create_directory(dir.file("ro"));
    SmallDisk read_only(dir.file("ro"), 1 << 20, MS_RDONLY);
    for (const std::string folder : {"plain", "ro"}) {
        if (folder == "ro") SKIP_WITHOUT(read_only);
        SCOPED_TRACE(folder);
        Scene s;
        s.output = folder + "/new";
        write_set(dir.file("old"), s.old);
        const auto before = listing(dir);
        const auto o = resize(dir, "old", s.answers());
        expect_failed(o, panic_frame("iopen_write: cannot create file:", s.output + ".map"), dir, before, s);
    }
}

// A file-size limit makes the write that crosses it fail with EFBIG part-way
// through: the resizer ignores SIGXFSZ, whose default action would end it. The limit is per file, and the rooftop
// and lightmap files are always smaller than the tile grid file written
// before them, so only the tile grid and the objects can be stopped this way.
TEST_P(Faults, WriteStoppedByAFileSizeLimit) {
    const Scene s = scene();
    ASSERT_GT(s.want.mz1.size(), s.want.map.size());
    const struct {
        int pass;
        rlim_t limit;
    } cases[] = {{0, s.want.map.size() / 2}, {2, (s.want.map.size() + s.want.mz1.size()) / 2}};
    for (const auto &c : cases) {
        SCOPED_TRACE(passes[c.pass]);
        testkit::TempDir dir;
        write_set(dir.file("old"), s.old);
        const auto before = listing(dir);
        const auto limited = [&](std::vector<const char *> argv, const std::string &input) {
            argv.push_back(nullptr);
            return testkit::in_child(
                [&] {
                    const struct rlimit limit = {c.limit, c.limit};
                    if (chdir(dir.path().c_str()) != 0 || setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(126);
                    signal(SIGXFSZ, SIG_DFL);  // the resizers ignore it themselves
                    execv(argv[0], const_cast<char *const *>(argv.data()));
                    _exit(127);
                },
                input, true);
        };
        const auto o = limited({RESIZE_PATH, "old"}, s.answers());
        expect_failed(o, unable_to_write(s.output + passes[c.pass], "File too large"), dir, before, s);
        // zal resize stops at the same write, and says so in one line.
        const auto z = limited(
            {ZAL_PATH, "resize", "old", "--size", "64x64", "--offset", "3,-2", "--output", s.output.c_str(), "--force"},
            "");
        EXPECT_EQ(z.status, 1);
        EXPECT_EQ(z.out, "");
        EXPECT_EQ(z.err, "zal: error: " + s.output + passes[c.pass] + ": cannot write it: File too large\n");
        EXPECT_EQ(listing(dir), before);
    }
}

// A disk that holds the old map and the outputs before the one that fails,
// and one page less than that output: it fills part-way through its write.
TEST_P(Faults, WriteStoppedByAFullDisk) {
    const Scene s = scene();
    for (int pass = 0; pass < 4; ++pass) {
        SCOPED_TRACE(passes[pass]);
        size_t room = page_rounded(part(s.want, pass).size()) - page_rounded(1);
        for (int p = 0; p < 4; ++p)
            room += page_rounded(part(s.old, p).size()) + (p < pass ? page_rounded(part(s.want, p).size()) : 0);
        testkit::TempDir dir;
        SmallDisk disk(dir.path(), room);
        SKIP_WITHOUT(disk);
        write_set(dir.file("old"), s.old);
        const auto before = listing(dir);
        const auto o = resize(dir, "old", s.answers());
        expect_failed(o, unable_to_write(s.output + passes[pass], "No space left on device"), dir, before, s);
    }
}

// The old and new sets of a large in-place run, and the answers of its dialogue.
struct LargeInPlace {
    static constexpr int32_t side = 2048;
    Files old = large_set(side);
    std::string input = answers(side + 128, side, -64, 32, "old");
    std::vector<std::string> argv = {RESIZE_PATH, "old"};
};

// A set left by a killed run, then `zal recover`: the set is then wholly old
// or wholly new, and nothing else is left. A run killed after it printed
// "All done!" left the whole new set, with nothing to recover. Says which
// set it was.
enum class Left { old_set, new_set, mixed };

Left expect_recovered(const testkit::TempDir &dir, const Finished &killed, const Files &old, const Files &want) {
    const std::vector<std::string> set_names = {"old.map", "old.mz1", "old.mz2", "old.mz3"};
    if (killed.out.find(all_done) != std::string::npos) {
        EXPECT_TRUE(killed.out.ends_with(all_done));
        EXPECT_EQ(listing(dir), set_names);
        EXPECT_TRUE(read_set(dir.file("old")) == want) << "the set is not the new one after \"All done!\"";
    }
    const Finished r = run_in(dir, {ZAL_PATH, "recover", "old"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(listing(dir), set_names);
    int renewed = 0;
    for (int pass = 0; pass < 4; ++pass) {
        const std::string now = testkit::read_file(dir.file(std::string("old") + passes[pass]));
        EXPECT_TRUE(now == part(old, pass) || now == part(want, pass)) << passes[pass];
        renewed += now != part(old, pass);
    }
    EXPECT_TRUE(renewed == 0 || renewed == 4) << renewed << " files renewed";
    return renewed == 0 ? Left::old_set : renewed == 4 ? Left::new_set : Left::mixed;
}

// A kill as the run enters each call that writes, syncs, moves, removes or
// ends, as traced in a run that was not killed, then `zal recover`: killed
// before the journal's move, the set is the old one; from then on the
// recovery finishes the moves and it is the new one. Killed at its end, the
// run has printed "All done!" and the new set is in place.
TEST(Faults, KilledAtEachStepOfALargeInPlaceRunAndRecovered) {
    SKIP_WITHOUT_STRACE();
    const LargeInPlace s;
    testkit::TempDir dir;
    write_set(dir.file("old"), s.old);
    int status = -1;
    const std::vector<Step> steps =
        steps_of(dir, s.argv, s.input,
                 "write,writev,pwrite64,copy_file_range,ftruncate,fsync,fdatasync,rename,renameat,renameat2,unlink,"
                 "unlinkat,exit_group",
                 &status);
    ASSERT_EQ(status, 0);
    const Files want = read_set(dir.file("old"));
    ASSERT_EQ(want.map.size(), 192u + 2u * (LargeInPlace::side + 128) * LargeInPlace::side);
    const auto journal = std::ranges::find_if(steps, [](const Step &step) {
        return step.call.starts_with("rename") && step.line.find("\"old.mzj\")") != std::string::npos;
    });
    ASSERT_NE(journal, steps.end()) << "no move of the journal in the trace";
    ASSERT_EQ(steps.back().call, "exit_group");
    write_set(dir.file("old"), s.old);

    for (auto step = steps.begin(); step != steps.end(); ++step) {
        SCOPED_TRACE(step->line);
        const Finished killed = signalled_at(dir, s.argv, s.input, *step, "KILL");
        EXPECT_EQ(killed.status, 128 + SIGKILL);
        EXPECT_EQ(killed.out.find(all_done) != std::string::npos, step->call == "exit_group") << killed.out;
        const Left left = expect_recovered(dir, killed, s.old, want);
        EXPECT_EQ(left, step > journal ? Left::new_set : Left::old_set);
        if (left != Left::old_set) write_set(dir.file("old"), s.old);  // for the next kill
    }
}

// The campaign (label "campaign", outside the default run): kills at seeded
// random moments of the run, drawn from the middle of three unkilled runs'
// times, each followed by `zal recover`. RESIZE_KILLS sets how many (240
// unless given); the figures are printed in one line.
TEST(KillCampaign, KilledAtRandomMomentsOfALargeInPlaceRunAndRecovered) {
    const LargeInPlace s;
    const char *kills_given = std::getenv("RESIZE_KILLS");
    const int kills = kills_given ? std::atoi(kills_given) : 240;
    testkit::TempDir dir;

    using namespace std::chrono;
    std::vector<microseconds> times;
    for (int run = 0; run < 3; ++run) {
        write_set(dir.file("old"), s.old);
        const auto started = steady_clock::now();
        ASSERT_EQ(run_in(dir, s.argv, s.input).status, 0);
        times.push_back(duration_cast<microseconds>(steady_clock::now() - started));
    }
    std::ranges::sort(times);
    const microseconds run_time = times[1];
    const Files want = read_set(dir.file("old"));

    std::mt19937 rng(1998);
    std::uniform_int_distribution<long> moment(0, run_time.count());
    int old_sets = 0, new_sets = 0, mixed = 0, finished = 0, after_all_done = 0, journals = 0, temporaries = 0;
    write_set(dir.file("old"), s.old);
    for (int kill = 0; kill < kills; ++kill) {
        SCOPED_TRACE(testing::Message() << "kill " << kill);
        const Started run = start(s.argv, s.input, dir.path().string());
        std::this_thread::sleep_for(microseconds(moment(rng)));
        ::kill(run.pid, SIGKILL);
        const Finished o = finish(run);
        if (o.status == 0) {
            ++finished;
            EXPECT_TRUE(o.out.ends_with(all_done));
        } else {
            EXPECT_EQ(o.status, 128 + SIGKILL);
            after_all_done += o.out.find(all_done) != std::string::npos;
        }
        for (const std::string &name : listing(dir)) {
            journals += name == "old.mzj";
            temporaries += name.starts_with(".resize-");
        }
        const Left left = expect_recovered(dir, o, s.old, want);
        (left == Left::old_set ? old_sets : left == Left::new_set ? new_sets : mixed)++;
        if (left != Left::old_set) write_set(dir.file("old"), s.old);  // for the next kill
    }
    std::printf("run of %ld us; %d kills: %d old sets, %d new sets, %d mixed after recovery, %d finished, %d killed "
                "after \"All done!\"; journals found %d, temporary files found %d, left after recovery 0\n",
                static_cast<long>(run_time.count()), kills, old_sets, new_sets, mixed, finished, after_all_done,
                journals, temporaries);
}

}  // namespace
