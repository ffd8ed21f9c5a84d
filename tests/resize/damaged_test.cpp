// Old files that hold less than their layout asks for: resize goes on as it
// always has and warns of each on standard error; zal resize refuses the set
// before writing anything unless --allow-damaged, which gives resize's files.
#include "resize_run.h"

namespace {

using namespace resize_run;

struct Damage {
    const char *what;
    void (*spoil)(Files &, const Objects &);
    std::string file, found;
    bool bummer;  // the objects pass finds no lump
};

const std::string short_layer = " bytes, 52 expected (40 + width x height)";

// A 4x3 map: 216 bytes of .map, 52 of each byte layer.
const Damage damages[] = {
    {"a .map cut inside its header", [](Files &f, const Objects &) { f.map.resize(100); }, "old.map",
     "the file ends inside the header record: 100 bytes, 192 expected (40 + 152)", false},
    {"a .map shorter than its size", [](Files &f, const Objects &) { f.map.resize(213); }, "old.map",
     "213 bytes, 216 expected (192 + 2 x width x height)", false},
    {"a .mz2 a cell short", [](Files &f, const Objects &) { f.mz2.pop_back(); }, "old.mz2", "51" + short_layer, false},
    {"a .mz3 of its signature alone", [](Files &f, const Objects &) { f.mz3.resize(40); }, "old.mz3",
     "40" + short_layer, false},
    {"a lump directory cut short", [](Files &f, const Objects &) { f.mz1.resize(f.mz1.size() - 8); }, "old.mz1",
     "the lump directory lies outside the file", true},
    {"more records than the lump holds", [](Files &f, const Objects &o) { set32(f.mz1, o.lumps_at[1], 8); }, "old.mz1",
     "the \"OBJECTS \" lump runs past the end of the file", false},
    {"a lump past the end of the file",
     [](Files &f, const Objects &) { set32(f.mz1, f.mz1.size() - 16, static_cast<uint32_t>(f.mz1.size())); }, "old.mz1",
     "the \"OBJECTS \" lump runs past the end of the file", false},
};

Finished zal_resize(const testkit::TempDir &dir, std::vector<std::string> args) {
    args.insert(args.begin(), {ZAL_PATH, "resize", "old", "--size", "5x2", "--offset", "1,0"});
    return run_in(dir, args);
}

// The 4x3 set "old" with that damage done to it.
void write_damaged(const testkit::TempDir &dir, const Damage &d) {
    const MapSet map(4, 3);
    Files old = files_of(map);
    d.spoil(old, map.objects);
    write_set(dir.file("old"), old);
}

TEST(Damaged, ResizeWarnsAndGoesOn) {
    for (const Damage &d : damages) {
        SCOPED_TRACE(d.what);
        testkit::TempDir dir;
        write_damaged(dir, d);
        const Finished o = run_in(dir, {RESIZE_PATH, "old"}, answers(5, 2, 1, 0));
        EXPECT_EQ(o.status, 0);
        EXPECT_EQ(o.out, straight_run(4, 3, 5, 2, d.bummer ? "Bummer.\n" : ""));
        // Then the line on the objects that leave the map.
        const std::string warning =
            "Warning: the old file '" + d.file + "' is damaged: " + d.found + "; it is resized as it is.\n";
        EXPECT_TRUE(o.err.starts_with(warning) && o.err.find("damaged", warning.size()) == std::string::npos) << o.err;
    }
}

TEST(Damaged, ZalResizeRefusesUnlessAllowed) {
    for (const Damage &d : damages) {
        SCOPED_TRACE(d.what);
        testkit::TempDir dir;
        write_damaged(dir, d);
        const auto before = listing(dir);
        for (const bool dry_run : {false, true}) {
            const Finished refused = zal_resize(dir, dry_run ? std::vector<std::string>{"--output", "new", "--dry-run"}
                                                             : std::vector<std::string>{"--output", "new"});
            EXPECT_EQ(refused.status, 1);
            EXPECT_EQ(refused.out, "");
            EXPECT_EQ(refused.err, "zal: error: '" + d.file + "' is damaged: " + d.found +
                                       "; --allow-damaged resizes it as it is\n");
            EXPECT_EQ(listing(dir), before);
        }
        const Finished allowed = zal_resize(dir, {"--output", "given", "--allow-damaged"});
        EXPECT_EQ(allowed.status, 0) << allowed.err;
        EXPECT_EQ(allowed.err, "zal: warning: '" + d.file + "' is damaged: " + d.found + "\n");
        ASSERT_EQ(run_in(dir, {RESIZE_PATH, "old"}, answers(5, 2, 1, 0, "asked")).status, 0);
        EXPECT_TRUE(read_set(dir.file("given")) == read_set(dir.file("asked")));
    }
}

// Every damaged file has its line, in the order of the passes.
TEST(Damaged, EachDamagedFileIsNamed) {
    testkit::TempDir dir;
    Files old = files_of(MapSet(4, 3));
    old.map.pop_back();
    old.mz3.pop_back();
    write_set(dir.file("old"), old);
    const Finished o = zal_resize(dir, {"--output", "new"});
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.err, "zal: error: 'old.map' is damaged: 215 bytes, 216 expected (192 + 2 x width x height); "
                     "--allow-damaged resizes it as it is\n"
                     "zal: error: 'old.mz3' is damaged: 51" +
                         short_layer + "; --allow-damaged resizes it as it is\n");
}

}  // namespace
