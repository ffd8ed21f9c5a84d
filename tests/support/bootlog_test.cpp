// The bootlog: rotation, destinations, the switches and its two panics.
#include <duvazav.h>
#include <testkit.h>

#include <string>

namespace {

// Starts, writes and stops the bootlog in child processes, then reads the files they left.
// ilog_start moves an existing log to the backup name and opens a new one; until ilog_stop,
// ilog_text writes to the screen and the log, ilog_quiet to the log alone. The order matters:
// ilog_text before a start and a second start both panic, unless logging is switched off. The
// switches are set inside a child, so they don't carry over to other tests.
class Bootlog : public ::testing::Test {
protected:
    testkit::TempDir dir;
    std::string log = dir.file("boot.log"), bak = dir.file("boot.bak");
};

TEST_F(Bootlog, StartRotatesAndMessagesAppend) {
    testkit::write_file(log, "previous run\n");
    // This older backup has to disappear: the rotation keeps a single previous run.
    testkit::write_file(bak, "older run\n");
    auto o = testkit::in_child([&] {
        ilog_start(log.c_str(), bak.c_str());
        ilog_text("loaded %d maps\n", 3);
        ilog_quiet("quiet %s\n", "line");
        ilog_stop();
        // After the stop a quiet message is dropped without a panic, as the exit status 0 shows.
        ilog_quiet("not logged\n");
    });
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(o.out, "loaded 3 maps\n");
    EXPECT_EQ(testkit::read_file(log), "loaded 3 maps\nquiet line\n");
    EXPECT_EQ(testkit::read_file(bak), "previous run\n");
}

TEST_F(Bootlog, LogoffSilencesEverything) {
    auto o = testkit::in_child([&] {
        ilog_logoff = 1;
        ilog_text("nothing\n");  // no panic either, though not started
        ilog_start(log.c_str(), bak.c_str());
        ilog_text("nothing\n");
    });
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(o.out, "");
    // With the switch on, even the start creates no file.
    EXPECT_FALSE(testkit::exists(log));
}

TEST_F(Bootlog, MisusePanics) {
    auto o = testkit::in_child([] { ilog_text("x"); });
    EXPECT_EQ(o.status, 1);
    EXPECT_NE(o.out.find("* ilog_text() - Missing call to ilog_start\n"), std::string::npos);

    o = testkit::in_child([&] {
        ilog_start(log.c_str(), bak.c_str());
        ilog_start(log.c_str(), bak.c_str());
    });
    EXPECT_EQ(o.status, 1);
    EXPECT_NE(o.out.find("* Bootlog already started\n"), std::string::npos);
    // The first start succeeded, so the panic is logged as well. It has no detail text, which
    // leaves the empty line at the end.
    EXPECT_EQ(testkit::read_file(log), "PANIC:\n\nBootlog already started\n\n");
}

TEST_F(Bootlog, PrinterCopyWhenLptdebugIsSet) {
    auto o = testkit::in_child([&] {
        // The printer copy goes to a file named prn in the current directory, so the child has to
        // move here before it starts the log.
        if (chdir(dir.path().c_str()) != 0) _exit(2);
        setenv("LPTDEBUG", "", 1);
        ilog_start("boot.log", "boot.bak");
        ilog_quiet("to the printer\n");
        ilog_stop();
    });
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(testkit::read_file(dir.file("prn")), "to the printer\n");
}

}  // namespace
