// zal resize: the same files as the dialogue with the same answers, a dry
// run that writes nothing, the --force rules and the exit statuses.
#include "resize_run.h"

#include <functional>

namespace {

using namespace resize_run;

// Runs zal resize as a child process in a temporary folder and judges it by its exit status, its
// output and the files it leaves. A test lays down an input set with write_set, calls the command
// through zal_resize, then compares read_set or listing with a state taken beforehand or with a
// set worked out by the helpers. Status 0 stands for success, 2 for a refused command line and 1
// for a run that fails on its files. The names here are in the order in which listing has to
// return them.
const std::vector<std::string> old_set = {"old.map", "old.mz1", "old.mz2", "old.mz3"};

// The arguments come by value, so the program path and the subcommand can be put in front without
// touching the caller's list. Tests therefore pass only what follows "zal resize".
Finished zal_resize(const testkit::TempDir &dir, std::vector<std::string> args) {
    args.insert(args.begin(), {ZAL_PATH, "resize"});
    return run_in(dir, args);
}

// The dialogue serves as the reference: both programs resize one 5x4 map and their output sets
// must be equal, so no expected bytes are kept here.
TEST(ZalResize, GivesTheFilesOfTheDialogue) {
    // The offset is the old cell that becomes column 0, row 0 of the new map. The cases cut inside
    // the map, grow it on every side (with -2,-3 old column 0 lands in column 2 and old row 0 in
    // row 3), keep the corner, and twice miss the map: x 5 is just past the last column, 4, and
    // 40,40 is far outside.
    const struct {
        int32_t w, h, x, y;
    } cases[] = {{3, 2, 1, 1}, {9, 7, -2, -3}, {4, 3, 0, 0}, {2, 9, 5, -1}, {6, 6, 40, 40}};
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " at " << c.x << "," << c.y);
        testkit::TempDir dir;
        write_set(dir.file("old"), files_of(MapSet(5, 4)));
        // An ASSERT, because without the dialogue's files there is nothing to compare the
        // command's files with.
        ASSERT_EQ(run_in(dir, {RESIZE_PATH, "old"}, answers(c.w, c.h, c.x, c.y, "asked")).status, 0);
        const std::string size = std::to_string(c.w) + "x" + std::to_string(c.h);
        const std::string offset = std::to_string(c.x) + "," + std::to_string(c.y);
        // The input is given with its .map ending here, while the message checked below names it
        // 'old' without one.
        const Finished o = zal_resize(dir, {"old.map", "--size", size, "--offset", offset, "--output", "given"});
        EXPECT_EQ(o.status, 0) << o.err;
        // Only the first line of the output is pinned down; what follows it may vary.
        EXPECT_TRUE(o.out.starts_with("Resized 'old' to 'given' (" + size + ").\n")) << o.out;
        EXPECT_EQ(o.err, "");  // no progress lines when standard error is not a terminal
        EXPECT_TRUE(read_set(dir.file("given")) == read_set(dir.file("asked")));
    }
}

// The bundled sample's cut: what would be kept and which objects leave.
TEST(ZalResize, DryRunShowsThePlanAndWritesNothing) {
    testkit::TempDir dir;
    // The sample is copied into the temporary folder, so the run below, which names its own input
    // as output, works on a copy.
    for (const char *ext : {".map", ".mz1", ".mz2", ".mz3"})
        testkit::write_file(dir.file(std::string("village") + ext),
                            testkit::read_file(std::string(SAMPLE_DIR) + "/village" + ext));
    const auto before = listing(dir);
    // Output equal to input together with --force is the combination that would overwrite the set
    // in a real run, so it shows that --dry-run takes precedence.
    const Finished o = zal_resize(
        dir, {"village", "--size", "16x12", "--offset", "4,2", "--output", "village", "--dry-run", "--force"});
    EXPECT_EQ(o.status, 0) << o.err;
    // Columns 4 to 19 are offset 4 plus 16 columns. Each object moves by minus the offset: 20,12
    // becomes 16,10, which is outside because the new columns end at 15. A result below zero is
    // shown as 65535, both for column 2 - 4 and for row 1 - 2. Only the four objects that leave
    // are listed; the fifth just counts in the total.
    EXPECT_EQ(o.out, "Old map: 'village', 24x16\n"
                     "New map: 'village', 16x12, from old column 4, row 2\n"
                     "Kept of the old map: columns 4 to 19, rows 2 to 13\n"
                     "Objects: 5, 4 of them outside the new map:\n"
                     "  object 1001: column 2, row 3 -> column 65535, row 1\n"
                     "  object 1003: column 20, row 12 -> column 16, row 10\n"
                     "  object 1004: column 5, row 1 -> column 1, row 65535\n"
                     "  object 1005: column 23, row 15 -> column 19, row 13\n"
                     "Dry run: nothing was written.\n");
    EXPECT_EQ(listing(dir), before);
    // The old map is 24 columns wide, so a cut that starts at column 100 shares no cell with it
    // and the plan has no range to print.
    const auto far = zal_resize(dir, {"village", "--size", "4x4", "--offset", "100,0", "--output", "x", "--dry-run"});
    EXPECT_NE(far.out.find("Kept of the old map: nothing (every cell of the new map is 0)\n"), std::string::npos);
}

TEST(ZalResize, ReplacingASetNeedsForce) {
    testkit::TempDir dir;
    const MapSet map(5, 4);
    write_set(dir.file("old"), files_of(map));
    write_set(dir.file("other"), files_of(MapSet(2, 2)));
    // The input set and an unrelated set are refused with different messages, though the same
    // option lifts both refusals.
    const struct {
        const char *output;
        std::string refusal;
    } cases[] = {
        {"old", "zal: error: 'old' is the input map set; resizing in place needs --force\n"},
        {"other", "zal: error: 'other' would replace an existing map set; give --force to replace it\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.output);
        // Taken before the refused run, so the comparison after it covers the contents of the set
        // and not only its file names.
        const auto before = read_set(dir.file(c.output));
        const Finished refused = zal_resize(dir, {"old", "--size", "3x3", "--output", c.output});
        EXPECT_EQ(refused.status, 2);
        EXPECT_EQ(refused.err, c.refusal);
        EXPECT_TRUE(read_set(dir.file(c.output)) == before);
        // The same command with only --force added, which shows that nothing else stood in its
        // way.
        const Finished forced = zal_resize(dir, {"old", "--size", "3x3", "--output", c.output, "--force"});
        EXPECT_EQ(forced.status, 0) << forced.err;
        // No --offset was given, so the result has to equal a cut from 0,0.
        EXPECT_TRUE(read_set(dir.file(c.output)) == expected(map, 3, 3, 0, 0));
        // The first case has just resized 'old' in place to 3x3. Without this the second case
        // would start from that smaller map and not from the 5x4 one that its expected set is
        // computed from.
        write_set(dir.file("old"), files_of(map));
    }
}

// --output names a map set: a folder or no name at all is a usage error, and
// a final ".map" in any letter case is dropped as from the old map's name.
TEST(ZalResize, OutputNamesAMapSet) {
    testkit::TempDir dir;
    const MapSet map(5, 4);
    write_set(dir.file("old"), files_of(map));
    // The folder has to exist, so that "out/" and "out/.." name real folders and are still
    // refused.
    std::filesystem::create_directory(dir.file("out"));
    const auto before = listing(dir);
    // ".map" and "out/.MAP" belong here because nothing is left of the name once the ending is
    // dropped.
    for (const std::string folder : {"out/", "", ".", "..", "out/..", "out/.MAP", ".map"}) {
        SCOPED_TRACE("'" + folder + "'");
        const Finished o = zal_resize(dir, {"old", "--size", "3x3", "--output", folder});
        EXPECT_EQ(o.status, 2);
        // The message quotes the argument as it was typed, before any ending is taken off, so
        // ".map" appears as '.map' and the empty name as ''.
        EXPECT_EQ(o.err, "zal: error: --output wants the new map set's base name, such as maps/village-wide; got '" +
                             folder + "'\n");
        EXPECT_EQ(listing(dir), before);
        // A name such as "out/.MAP" could have put files inside the folder, so the folder is
        // looked into as well.
        EXPECT_TRUE(std::filesystem::is_empty(dir.file("out")));
    }
    for (const std::string named : {"new.map", "again.MAP", "out/new.Map"}) {
        SCOPED_TRACE(named);
        // Four characters are the length of ".map" in any letter case: "out/new.Map" gives
        // "out/new".
        const std::string base = named.substr(0, named.size() - 4);
        const Finished o = zal_resize(dir, {"old", "--size", "3x3", "--output", named});
        EXPECT_EQ(o.status, 0) << o.err;
        EXPECT_TRUE(o.out.starts_with("Resized 'old' to '" + base + "' (3x3).\n")) << o.out;
        EXPECT_TRUE(read_set(dir.file(base)) == expected(map, 3, 3, 0, 0));
        // The ending must be replaced and not doubled: "new.map" may not produce "new.map.map".
        EXPECT_FALSE(testkit::exists(dir.file(named + ".map")));
    }
}

TEST(ZalResize, UsageErrorsAndFailedRuns) {
    testkit::TempDir dir;
    write_set(dir.file("old"), files_of(MapSet(5, 4)));
    // The long name has 252 letters; with the four characters of an ending such as .map that makes
    // 256, one more than the 255 bytes Linux file systems commonly allow for a name.
    const struct {
        std::vector<std::string> args;
        int status;
        std::string err;  // its start
    } cases[] = {
        {{"old", "--size", "3by3", "--output", "n"}, 2, "zal: error: --size wants WIDTHxHEIGHT"},
        {{"old", "--size", "3x3", "--offset", "1", "--output", "n"}, 2, "zal: error: --offset wants X,Y"},
        {{"old", "--size", "0x3", "--output", "n"}, 2, "zal: error: a map must be at least 1x1"},
        {{"old", "--size", "3x3", "--output", std::string(252, 'n')}, 2, "zal: error: the output base name"},
        {{"old", "--size", "3x3"}, 2, "--output is required"},
    };
    for (const auto &c : cases) {
        // The trace reads the first and third arguments, so every row needs at least three; the
        // third is the size.
        SCOPED_TRACE(c.args[0] + " " + c.args[2]);
        const Finished o = zal_resize(dir, c.args);
        EXPECT_EQ(o.status, c.status);
        // The text is searched for anywhere in the output, which lets the last row give only the
        // words about the missing option.
        EXPECT_NE(o.err.find(c.err), std::string::npos) << o.err;
        // All rows share one folder, so a file left by one of them would also fail the rows after
        // it.
        EXPECT_EQ(listing(dir), old_set);
    }
    const Finished help = zal_resize(dir, {"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("Example: zal resize "), std::string::npos);
}

// A run that fails says so in one line on standard error, naming the file
// and what went wrong (no framed report, no carriage returns), and writes
// nothing: the old files are as they were, and no temporary is left.
TEST(ZalResize, AFailedRunSaysOneLineNamingTheFile) {
    const Files good = files_of(MapSet(5, 4));
    const std::string map_version = "map version 0x12345678, where this tool reads version 0xf15e0005";
    // "0x4" is a size here, width 0 by height 4, as the spoiled header below gives it, and not a
    // hexadecimal number.
    const std::string unusable =
        "its header gives the size 0x4; a map is at least 1x1 and holds at most 1073741727 cells";
    // Each row damages a copy of a good set in one way and gives the exact complaint. The two
    // header rows leave a .map of signature and header alone, so the header must be judged before
    // any cells are read. The 60 zero bytes of the .mz1 are long enough for the word at byte 40 to
    // be read and found wrong, so the complaint is not about a short file.
    const struct {
        const char *what;
        std::function<void(Files &)> spoil;
        const char *input, *output;
        std::string line;
    } cases[] = {
        {"no such set", [](Files &) {}, "nosuch", "new", "nosuch.map: cannot open it: No such file or directory"},
        {"a .mz2 given as .map", [](Files &f) { f.map = f.mz2; }, "old", "new",
         "old.map: not a map file of its kind: its first 40 bytes are not its signature"},
        {"another version", [](Files &f) { f.map = map_signature + header_record(0x12345678u, 5, 4); }, "old", "new",
         "old.map: " + map_version},
        {"an unusable size", [](Files &f) { f.map = map_signature + header_record(0xF15E0005u, 0, 4); }, "old", "new",
         "old.map: " + unusable},
        {"no rooftops", [](Files &f) { f.mz2.clear(); }, "old", "new",
         "old.mz2: cannot open it: No such file or directory"},
        {"no WAD container", [](Files &f) { f.mz1 = std::string(60, '\0'); }, "old", "new",
         "old.mz1: no WAD container at byte 40: the word there is 0x0, not 0x44415750"},
        {"no folder for the output", [](Files &) {}, "old", "nofolder/new",
         "nofolder/new.map: cannot create it: No such file or directory"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // A new folder for each row keeps one row's damage out of the next.
        testkit::TempDir dir;
        Files old = good;
        c.spoil(old);
        write_set(dir.file("old"), old);
        // An emptied .mz2 stands for a missing one, so its file is removed and the run meets "No
        // such file" instead of an empty file. The comparison with old at the end then relies on
        // read_set giving an empty text for the missing file.
        if (old.mz2.empty()) std::filesystem::remove(dir.file("old.mz2"));
        const auto before = listing(dir);
        // A dry run still has to read and check the input, so it must fail with the same line as a
        // real run.
        for (const bool dry_run : {false, true}) {
            // The conversion to std::string makes this compare the text; two const char pointers
            // would compare addresses.
            if (dry_run && std::string(c.output) != "new") continue;  // a dry run creates nothing
            std::vector<std::string> args = {c.input, "--size", "3x3", "--output", c.output};
            if (dry_run) args.push_back("--dry-run");
            const Finished o = zal_resize(dir, args);
            EXPECT_EQ(o.status, 1);
            EXPECT_EQ(o.out, "");
            // Equality, not a search, so a second line or a progress message would fail the test.
            EXPECT_EQ(o.err, "zal: error: " + c.line + "\n");
            EXPECT_EQ(listing(dir), before);
            // The listing shows only that no file came or went; this shows that the contents of
            // the input are unchanged too.
            EXPECT_TRUE(read_set(dir.file("old")) == old);
        }
    }
}

}  // namespace
