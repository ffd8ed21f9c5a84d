// Runs that end early: the command line, bad or missing old files, and a
// write that fails; what each prints and what it leaves behind.
#include "resize_run.h"

#include <signal.h>
#include <sys/resource.h>

namespace {

using namespace resize_run;

// The cases complete this with the file name, a closing quote and a line end.
const std::string unknown = "Unknown file format in map file '";

// Calls testkit::run directly because the resize helper used elsewhere passes a map name.
TEST(Failures, NoArgumentPrintsTheUsageLine) {
    testkit::TempDir dir;
    const auto o = testkit::run(RESIZE_PATH, {}, "", dir.path().string());
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.out, banner + "resize <mapfile>\n");
}

// The signature fills bytes 0 to 39 and the version follows at byte 40. Each case spoils one of
// these, and the expected output ends right after the message, so a prompt printed before the
// check would fail the comparison even though answers are supplied.
TEST(Failures, MapFileWithAWrongSignatureOrVersionStopsBeforeAnyPrompt) {
    const Files good = files_of(MapSet(3, 2));
    std::string last_byte = good.map, short_file = good.map.substr(0, 39), little_endian = good.map;
    last_byte[39] = '!';
    // The version 0xf15e0005 with its bytes reversed. Read in the file's big-endian order it is
    // 0x05005ef1, printed without the leading zero. The explicit length 4 is needed because the
    // second byte is zero and would end a plain C string.
    little_endian.replace(40, 4, std::string("\x05\x00\x5e\xf1", 4));
    const struct {
        const char *what;
        std::string map, out;
    } cases[] = {
        {"a rooftop file", good.mz2, unknown + "old.map'\n"},
        {"byte 39 differs", last_byte, unknown + "old.map'\n"},
        {"shorter than the signature", short_file, unknown + "old.map'\n"},
        {"little-endian version", little_endian, "Current map version is 0xf15e0005, but this is 0x5005ef1\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        testkit::TempDir dir;
        testkit::write_file(dir.file("old.map"), c.map);
        const auto o = resize(dir, "old", answers(3, 2, 0, 0));
        EXPECT_EQ(o.status, 1);
        EXPECT_EQ(o.out, banner + c.out);
        // The old .map is the one file the test wrote, so this also shows that no output was
        // begun.
        EXPECT_EQ(listing(dir), std::vector<std::string>{"old.map"});
    }
}

// The message depends on the product of the sides. 0 x 5 and -2 x 5 give 0 and -10, which M_get()
// reports as a quantity. -2 x -5 gives a plausible 10, and 65536 x 65536 is 2^32, which wraps to 0
// in 32 bits; both must be reported by their sides instead.
TEST(Failures, UnusableSizeInTheOldHeader) {
    const struct {
        int32_t w, h;
        std::string out;
    } cases[] = {
        {0, 5, panic_frame("M_get() - Silly quantity requested: ", "0 bytes")},
        {-2, 5, panic_frame("M_get() - Silly quantity requested: ", "-10 bytes")},
        {-2, -5, "Map file 'old.map' gives the unusable size -2x-5\n"},
        {65536, 65536, "Map file 'old.map' gives the unusable size 65536x65536\n"},
    };
    for (const auto &c : cases) {
        testkit::TempDir dir;
        // No cells follow the header, so the size has to be turned down from the header alone.
        testkit::write_file(dir.file("old.map"), map_signature + header_record(0xF15E0005u, c.w, c.h));
        const auto o = resize(dir, "old", "");
        EXPECT_EQ(o.status, 1);
        EXPECT_EQ(o.out, banner + c.out);
    }
}

// The old files of passes 2 to 4 fail in turn, while the run writes a new
// name or replaces another map set in another folder: all four are checked
// before the first write, so nothing new is left and the other set stays whole.
TEST(Failures, LaterOldFilesMissingOrWrongLeaveNoOutput) {
    const MapSet old(4, 3);
    const Files other = files_of(MapSet(5, 5));
    // Ends at the name prompt, without "Processing Map": the old files are checked after the last
    // answer and before the first pass.
    const std::string start = banner + loaded(4, 3) + size_prompts + confirm(3, 3) + x_prompt + y_prompt + name_prompt;
    const struct {
        const char *what, *spoil;
        bool missing;
        std::string out;
    } cases[] = {
        {"no rooftops", ".mz2", true, start + panic_frame("iopen: Could not open file", "old.mz2")},
        {"no objects", ".mz1", true, start + panic_frame("iopen: Could not open file", "old.mz1")},
        {"wrong lightmap signature", ".mz3", false, start + unknown + "old.mz3'\n"},
    };
    for (const auto &c : cases)
        for (const std::string out : {"new", "dst/other"}) {
            SCOPED_TRACE(testing::Message() << c.what << " to " << out);
            testkit::TempDir dir;
            write_set(dir.file("old"), files_of(old));
            std::filesystem::create_directory(dir.file("dst"));
            write_set(dir.file("dst/other"), other);
            // A file is either removed or, for the .mz3, replaced by a bare rooftop signature,
            // which is valid for a .mz2 but wrong here.
            if (c.missing)
                std::filesystem::remove(dir.file(std::string("old") + c.spoil));
            else
                testkit::write_file(dir.file(std::string("old") + c.spoil), rooftop_signature);
            // Taken after the spoiling, so that the removed file isn't counted as a change made by
            // the run.
            const auto before = listing(dir);
            const auto o = resize(dir, "old", answers(3, 3, 1, 0, out));
            EXPECT_EQ(o.status, 1);
            EXPECT_EQ(o.out, c.out);
            EXPECT_EQ(listing(dir), before);
            EXPECT_TRUE(read_set(dir.file("dst/other")) == other);
            // read_set compares the four files of the set; counting the folder's entries also
            // catches a temporary file left beside them.
            EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.file("dst")), {}), 4);
        }
}

// The extension is dropped in either case, .map or .MAP. Another extension stays part of the base
// name, so "town.mz2" makes the resizer look for "town.mz2.map", which doesn't exist although the
// set "town" does.
TEST(Failures, BaseNameDropsOnlyAFinalMapExtension) {
    const struct {
        const char *argument;
        std::string printed;  // what follows the banner
        bool resized;
    } cases[] = {
        {"town.MAP", base_line("town"), true},
        {"town.map", base_line("town"), true},
        {"town", "", true},
        {"town.mz2", base_line("town.mz2") + panic_frame("iopen: Could not open file", "town.mz2.map"), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.argument);
        testkit::TempDir dir;
        const MapSet old(3, 2);
        write_set(dir.file("town"), files_of(old));
        const auto o = resize(dir, c.argument, answers(3, 2, 0, 0));
        if (!c.resized) {
            EXPECT_EQ(o.status, 1);
            EXPECT_EQ(o.out, banner + c.printed);
            continue;
        }
        EXPECT_EQ(o.status, 0);
        // straight_run begins with the banner, which is cut off here so that the base name line
        // can stand between the banner and the rest.
        EXPECT_EQ(o.out, banner + c.printed + straight_run(3, 2, 3, 2).substr(banner.size()));
        EXPECT_TRUE(read_set(dir.file("new")) == expected(old, 3, 2, 0, 0));
    }
}

// The limit applies to the base name without its extension, for the argument as well as for the
// name typed at the prompt. With ".map" added, 251 characters make 255.
TEST(Failures, OverlongBaseNamesAreRefusedBeforeAnythingIsWritten) {
    const std::string refused = "The base name is longer than 251 characters.\n";
    testkit::TempDir dir;
    const MapSet old(3, 2);
    write_set(dir.file("old"), files_of(old));

    // The argument is 256 characters long, but what counts is the 252 left once ".map" is dropped.
    // The refusal comes straight after the banner, so no input is needed.
    auto o = resize(dir, std::string(252, 'a') + ".map", "");
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.out, banner + refused);

    // The typed name can be checked only once it is given, so this refusal follows the whole
    // dialogue.
    o = resize(dir, "old", answers(3, 2, 0, 0, std::string(252, 'b')));
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.out,
              banner + loaded(3, 2) + size_prompts + confirm(3, 2) + x_prompt + y_prompt + name_prompt + refused);
    EXPECT_EQ(listing(dir).size(), 4u);

    // 251 characters and the extension fill a file name exactly.
    const std::string longest(251, 'c');
    o = resize(dir, "old", answers(3, 2, 0, 0, longest));
    EXPECT_EQ(o.status, 0);
    EXPECT_TRUE(read_set(dir.file(longest)) == expected(old, 3, 2, 0, 0));
}

// Two ways for the first output to fail: "missing/new" lies in a folder that doesn't exist, and
// "folder" leads to "folder.map", which is itself a folder.
TEST(Failures, AnOutputThatCantBeCreatedPanicsNamingIt) {
    for (const std::string out : {"missing/new", "folder"}) {
        SCOPED_TRACE(out);
        testkit::TempDir dir;
        write_set(dir.file("old"), files_of(MapSet(3, 2)));
        // Made for both names, so the count below is the same for each: four old files and this
        // folder.
        std::filesystem::create_directory(dir.file("folder.map"));
        const auto o = resize(dir, "old", answers(3, 2, 0, 0, out));
        EXPECT_EQ(o.status, 1);
        EXPECT_EQ(o.out, banner + loaded(3, 2) + size_prompts + confirm(3, 2) + x_prompt + y_prompt + name_prompt +
                             "Processing Map\nSaving...\n" +
                             panic_frame("iopen_write: cannot create file:", out + ".map"));
        EXPECT_EQ(listing(dir).size(), 5u);
    }
}

// The old set is written by the test process before the child lowers its own limit, so the old
// .map can be 592 bytes too.
TEST(Failures, AWriteThatFailsIsReportedAndLeavesNoFile) {
    testkit::TempDir dir;
    write_set(dir.file("old"), files_of(MapSet(20, 10)));
    const auto o = testkit::in_child(
        [&] {
            // Files may grow to 300 bytes: the new .map (592 bytes) can't be written.
            const struct rlimit limit = {300, 300};
            // The default action of SIGXFSZ ends a process; the resizer ignores it.
            if (chdir(dir.path().c_str()) != 0 || setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(126);
            // An ignored signal stays ignored across exec. Resetting it makes sure the resizer has
            // to ignore SIGXFSZ itself, whatever the test process inherited.
            signal(SIGXFSZ, SIG_DFL);
            execl(RESIZE_PATH, RESIZE_PATH, "old", static_cast<char *>(nullptr));
            // Reached only if execl fails. 127 here and 126 above differ from the expected status
            // 1, so a broken setup can't pass for the failed write.
            _exit(127);
        },
        answers(20, 10, 0, 0));
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.out, banner + loaded(20, 10) + size_prompts + confirm(20, 10) + x_prompt + y_prompt + name_prompt +
                         "Processing Map\nSaving...\nCould not write the file 'new.map': File too large\n");
    // Names are compared, not just counted: neither a partial new.map nor a temporary file may
    // remain.
    EXPECT_EQ(listing(dir), (std::vector<std::string>{"old.map", "old.mz1", "old.mz2", "old.mz3"}));
}

}  // namespace
