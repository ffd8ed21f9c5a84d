// Checked allocation: sizes, zero fill, and the panics with their details.
#include <duvazav.h>
#include <testkit.h>

#include <climits>
#include <cstring>
#include <malloc.h>
#include <string>

namespace {

// Checks the blocks that M_get hands out, the requests that M_get and M_free refuse, and the lines
// their logging forms write. A refusal ends the process, so such calls run in a child: panic_of
// expects exit status 1 and returns what the child printed, and shows looks for one line of the
// panic frame in it. Where a started log matters, the test reads the log file after the child has
// ended.
std::string panic_of(void (*fn)()) {
    auto o = testkit::in_child(fn);
    EXPECT_EQ(o.status, 1);
    return o.out;
}

// The leading "* " and the closing newline tie the match to a whole text line, so "0 bytes" is not
// found in "* 10 bytes".
bool shows(const std::string &out, const std::string &text) {
    return out.find("* " + text + "\n") != std::string::npos;
}

TEST(Alloc, BlocksAreZeroFilledWithASpareElement) {
    auto *block = static_cast<unsigned char *>(M_get(3, 4));
    ASSERT_NE(block, nullptr);
    // Three elements of 4 bytes are asked for and one spare is added, so at least (3 + 1) * 4 = 16
    // bytes must be usable. The loop below checks that the spare is zero too.
    EXPECT_GE(malloc_usable_size(block), 16u);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(block[i], 0);
    M_free(block);
}

TEST(Alloc, SillyRequestsPanicWithTheirFigure) {
    struct Case {
        void (*fn)();
        const char *message;
        const char *detail;
    };
    // A bad count is reported as a quantity and a bad element size as an amount. The logging form
    // reports under the name M_get() as well.
    const Case cases[] = {
        {[] { M_get(0, 4); }, "M_get() - Silly quantity requested: ", "0 bytes"},
        {[] { M_get(-1, 4); }, "M_get() - Silly quantity requested: ", "-1 bytes"},
        {[] { M_get(1, 0); }, "M_get() - Silly amount requested: ", "0 bytes"},
        {[] { M_get(1, -4); }, "M_get() - Silly amount requested: ", "-4 bytes"},
        {[] { M_get_log(0, 1, 10, "x.c"); }, "M_get() - Silly quantity requested: ", "0 bytes"},
    };
    for (const auto &c : cases) {
        const std::string out = panic_of(c.fn);
        EXPECT_TRUE(shows(out, c.message) && shows(out, c.detail)) << out;
    }
}

TEST(Alloc, HugeRequestPanicsWithTheTrueFigureNeverAShortBlock) {
    // The figure includes the spare element: (2147483647 + 1) * 2147483647 = 4611686016279904256.
    // The product must be formed in 64 bits, since a 32-bit one would wrap to a small size.
    const std::string out = panic_of([] { M_get(INT_MAX, INT_MAX); });
    EXPECT_TRUE(shows(out, "M_get() - Out of memory requesting: ")) << out;
    EXPECT_TRUE(shows(out, "4611686016279904256 bytes")) << out;
}

TEST(Alloc, FreeingNullPanics) {
    EXPECT_TRUE(shows(panic_of([] { M_free(nullptr); }), "Attempting to free a NULL pointer"));
}

TEST(Alloc, LoggedFormsWriteTheirLines) {
    testkit::TempDir dir;
    const std::string log = dir.file("alloc.log");
    auto o = testkit::in_child([&] {
        ilog_start(log.c_str(), dir.file("alloc.bak").c_str());
        void *p = M_get_log(5, 2, 42, "game.c");
        M_free_log(p, 43, "game.c");
        // This call panics, so it has to come last; it is also why the child ends with status 1.
        M_free_log(nullptr, 44, "game.c");
    });
    EXPECT_EQ(o.status, 1);
    const std::string text = testkit::read_file(log);
    // Ten is 5 * 2, without the spare element. The address in brackets differs from run to run, so
    // the checks match the text around it.
    EXPECT_TRUE(text.rfind("Alloc 10 [", 0) == 0) << text;
    EXPECT_NE(text.find("] at line 42 in game.c\nFree ["), std::string::npos) << text;
    // The Free line stands before the panic, so the log still tells which call passed the null
    // pointer.
    EXPECT_NE(text.find("Free [0] at line 44 in game.c\nPANIC:\n\nAttempting to free a NULL pointer\n"),
              std::string::npos)
        << text;
}

TEST(Alloc, InitDeletesFortifyOutAndChkIsSound) {
    testkit::TempDir dir;
    testkit::write_file(dir.file("fortify.out"), "old");
    auto o = testkit::in_child([&] {
        // M_init looks for the file in the current directory. Changing it in the child leaves the
        // test process where it was, and the statuses 2 and 3 tell a failed chdir from a failed
        // check.
        if (chdir(dir.path().c_str()) != 0) _exit(2);
        M_init();
        M_term();
        _exit(M_chk() == 1 ? 0 : 3);
    });
    EXPECT_EQ(o.status, 0);
    EXPECT_FALSE(testkit::exists(dir.file("fortify.out")));
}

}  // namespace
