// Outputs that replace their inputs: all four old files are read and checked
// before the first output is written, so a failure leaves them as they were;
// a new map that shares only some of the old files is refused.
#include "resize_run.h"

namespace {

using namespace resize_run;

TEST(Overlap, SameBaseNameReplacesTheMapWithItsResizedCopy) {
    testkit::TempDir dir;
    const MapSet old(5, 4);
    write_set(dir.file("old"), files_of(old));
    const auto o = resize(dir, "old", answers(3, 5, 1, -1, "old"));
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(o.out, straight_run(5, 4, 3, 5));
    EXPECT_TRUE(read_set(dir.file("old")) == expected(old, 3, 5, 1, -1));
    EXPECT_EQ(listing(dir), (std::vector<std::string>{"old.map", "old.mz1", "old.mz2", "old.mz3"}));
}

TEST(Overlap, AFailingInputLeavesTheOldFilesUntouched) {
    const std::string start = banner + loaded(4, 3) + size_prompts + confirm(3, 3) + x_prompt + y_prompt + name_prompt;
    const struct {
        const char *what;
        std::string output;  // base name, or a link named new.mz2
        bool link;
        const char *spoil;
        std::string printed;
    } cases[] = {
        {"no lightmaps", "old", false, ".mz3", panic_frame("iopen: Could not open file", "old.mz3")},
        {"wrong magic", "old", false, ".mz1",
         "sig = 0\n" + panic_frame("Incorrect WAD substructure in file", "old.mz1")},
        {"an output linked to an input", "new", true, ".mz3", panic_frame("iopen: Could not open file", "old.mz3")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        testkit::TempDir dir;
        Files old = files_of(MapSet(4, 3));
        if (std::string(c.spoil) == ".mz1") old.mz1 = std::string(60, '\0');
        write_set(dir.file("old"), old);
        if (std::string(c.spoil) == ".mz3") std::filesystem::remove(dir.file("old.mz3"));
        if (c.link) std::filesystem::create_symlink("old.mz2", dir.file("new.mz2"));
        const auto before = listing(dir);
        const auto o = resize(dir, "old", answers(3, 3, 1, 0, c.output));
        EXPECT_EQ(o.status, 1);
        EXPECT_EQ(o.out, start + c.printed);
        EXPECT_EQ(listing(dir), before);
        EXPECT_EQ(testkit::read_file(dir.file("old.map")), old.map);
        EXPECT_EQ(testkit::read_file(dir.file("old.mz1")), old.mz1);
        EXPECT_EQ(testkit::read_file(dir.file("old.mz2")), old.mz2);
    }
}

TEST(Overlap, AnOutputThatIsALinkIsWrittenThroughEvenToANewFile) {
    testkit::TempDir dir;
    const MapSet old(5, 4);
    write_set(dir.file("old"), files_of(old));
    std::filesystem::create_directory(dir.file("store"));
    std::filesystem::create_symlink("store/kept.map", dir.file("new.map"));  // no such file yet
    const auto o = resize(dir, "old", answers(3, 5, 1, -1, "new"));
    EXPECT_EQ(o.status, 0);
    EXPECT_TRUE(std::filesystem::is_symlink(dir.file("new.map")));
    EXPECT_EQ(testkit::read_file(dir.file("store/kept.map")), expected(old, 3, 5, 1, -1).map);
}

}  // namespace

// A new map that shares one old file, through a link of either kind, is
// refused before anything is written, by zal resize even with --force; a new
// set whose every file is the old one of its kind is a run in place.
TEST(Overlap, ANewMapSharingAnOldFileIsRefused) {
    const struct {
        const char *what, *output, *input;
        bool hard;
    } cases[] = {
        {"a link to the tile grid", "new.map", "old.map", false},
        {"a hard link to the rooftops", "new.mz2", "old.mz2", true},
        {"the lightmaps a link to the rooftops", "new.mz3", "old.mz2", false},
    };
    const std::string start = banner + loaded(5, 4) + size_prompts + confirm(3, 3) + x_prompt + y_prompt + name_prompt;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        testkit::TempDir dir;
        const Files old = files_of(MapSet(5, 4));
        write_set(dir.file("old"), old);
        if (c.hard)
            std::filesystem::create_hard_link(dir.file(c.input), dir.file(c.output));
        else
            std::filesystem::create_symlink(c.input, dir.file(c.output));
        const auto before = listing(dir);
        const auto o = resize(dir, "old", answers(3, 3, 1, 0, "new"));
        EXPECT_EQ(o.status, 1);
        EXPECT_EQ(o.out, start + shares_file(c.output, c.input));
        const Finished z = run_in(dir, {ZAL_PATH, "resize", "old", "--size", "3x3", "--output", "new", "--force"});
        EXPECT_EQ(z.status, 2);
        EXPECT_EQ(z.err, "zal: error: '" + std::string(c.output) + "' is the old map's file '" + c.input +
                             "'; the new map set may share no file with the old one, not even with --force\n");
        EXPECT_EQ(listing(dir), before);
        EXPECT_TRUE(read_set(dir.file("old")) == old);
    }

    testkit::TempDir dir;
    const MapSet map(5, 4);
    write_set(dir.file("old"), files_of(map));
    for (const std::string ext : {".map", ".mz1", ".mz2", ".mz3"})
        std::filesystem::create_symlink("old" + ext, dir.file("new" + ext));
    const auto o = resize(dir, "old", answers(3, 3, 1, 0, "new"));
    EXPECT_EQ(o.status, 0);
    EXPECT_TRUE(read_set(dir.file("old")) == expected(map, 3, 3, 1, 0));
}
