// zal's own command line: a mistyped subcommand gets the nearest name,
// --help and --version work after every subcommand, and zal lsp started by
// hand at a terminal says what it is for.
#include <fcntl.h>

#include "zal_run.h"

namespace {

// Every subcommand, as typed after zal.
const std::vector<std::vector<std::string>> subcommands = {
    {"check"},  {"map"}, {"map", "info"}, {"map", "preview"},  {"recover"},
    {"resize"}, {"lsp"}, {"script"},      {"script", "graph"}, {"help"}};

TEST(ZalCommandLine, HelpAndVersionAfterEverySubcommand) {
    for (const auto &sub : subcommands) {
        std::string usage = "Usage: zal";
        for (const auto &word : sub) usage += " " + word;
        std::vector<std::string> args = sub;
        args.push_back("--help");
        const auto help = zal_test::run({args, "", "", {}});
        EXPECT_EQ(help.status, 0) << usage;
        EXPECT_NE(help.out.find(usage), std::string::npos) << help.out;
        args.back() = "--version";
        const auto version = zal_test::run({args, "", "", {}});
        EXPECT_EQ(version.status, 0) << usage;
        EXPECT_EQ(version.out, "zal " ZAL_VERSION_TEXT "\n") << usage;
        EXPECT_EQ(version.err, "") << usage;
    }
}

TEST(ZalCommandLine, AMistypedSubcommandGetsTheNearestName) {
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"chek"}, "unknown command 'chek'; did you mean 'check'?"},
        {{"chekc", "a.txt"}, "unknown command 'chekc'; did you mean 'check'?"},
        {{"lps"}, "unknown command 'lps'; did you mean 'lsp'?"},
        {{"map", "inf", "village"}, "unknown command 'map inf'; did you mean 'map info'?"},
        {{"script", "grahp", "a.txt"}, "unknown command 'script grahp'; did you mean 'script graph'?"},
        {{"help", "rezise"}, "unknown command 'rezise'; did you mean 'resize'?"},
        {{"frobnicate"}, "unknown command 'frobnicate'"},
        {{"help", "frobnicate"}, "unknown command 'frobnicate'"},
    };
    for (const auto &[args, message] : cases) {
        const auto o = zal_test::run({args, "", "", {}});
        EXPECT_EQ(o.status, 2) << message;
        EXPECT_EQ(o.err, "zal: error: " + message + "\n");
        EXPECT_EQ(o.out, "");
    }
    // Without a word in a subcommand's place, CLI11's own message stays.
    EXPECT_NE(zal_test::run({{"map"}, "", "", {}}).err.find("A subcommand is required"), std::string::npos);
}

// zal lsp with standard input on a terminal whose first input is its end
// (Ctrl-D): what it says on standard error.
testkit::Outcome lsp_at_a_terminal() {
    const int terminal = posix_openpt(O_RDWR | O_NOCTTY);
    if (terminal < 0 || grantpt(terminal) != 0 || unlockpt(terminal) != 0) return {};
    const int side = open(ptsname(terminal), O_RDWR | O_NOCTTY);
    const char end_of_input = '\x04';
    (void)!write(terminal, &end_of_input, 1);
    const testkit::Outcome o = testkit::in_child(
        [&] {
            dup2(side, 0);
            execl(ZAL_BIN, ZAL_BIN, "lsp", static_cast<char *>(nullptr));
            _exit(127);
        },
        "", true);
    close(side);
    close(terminal);
    return o;
}

TEST(ZalCommandLine, LspSaysWhatItIsForOnlyAtATerminal) {
    const auto at_terminal = lsp_at_a_terminal();
    EXPECT_EQ(at_terminal.status, 1);  // its input ended without exit
    EXPECT_EQ(at_terminal.err,
              "zal lsp speaks the Language Server Protocol on standard input and output; start it from an editor "
              "\u2014 see docs/editors.md\n");
    EXPECT_EQ(at_terminal.out, "");
    const auto from_a_pipe = zal_test::run({{"lsp"}, "", "", {}});
    EXPECT_EQ(from_a_pipe.status, 1);
    EXPECT_EQ(from_a_pipe.err, "");
}

}  // namespace
