// `zal script graph` end to end: its findings and exit status are zal
// check's, its outputs are chosen by --format or the file's extension and
// replace what was there, and a large script is laid out by sfdp.
#include <zal_graph/svg_picture.h>

#include "zal_run.h"

namespace {

// Names in the arguments such as s.txt are given relative to dir, so the messages the tests
// compare hold no temporary path.
testkit::Outcome zal(const testkit::TempDir &dir, std::vector<std::string> args) {
    return zal_test::run({std::move(args), dir.path().string(), "", {}});
}

// Four pages, each linking to the next and the last to exit: a, b, c and d are page-0 to page-3.
// The tests below count on these ids.
const std::string chain = "[page=\"a\"]\n[goto=\"b\"]\n[endpage]\n[page=\"b\"]\n[goto=\"c\"]\n[endpage]\n"
                          "[page=\"c\"]\n[goto=\"d\"]\n[endpage]\n[page=\"d\"]\n[goto=\"exit\"]\n[endpage]\n";

// Runs both commands on the same file and compares them with each other as well as with the table,
// so a finding worded differently by one of them fails even when the status agrees.
TEST(ScriptGraphCommand, FindingsAndStatusAreZalChecks) {
    const struct {
        const char *what;
        std::string script;  // none: the file is missing
        int status;
    } cases[] = {
        {"clean", chain, 0},
        {"warnings only", chain + "[page=\"\xC3\xA9t\xC3\xA9\"]\n[goto=\"exit\"]\n[endpage]\n", 0},
        {"errors", "[page=\"a\"]\n   [goto=\"nowhere\"]\n[page=\"b\"]\n[endpage]\n", 1},
        {"no pages", "nothing here\n", 0},
        {"missing", "", 2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        testkit::TempDir dir;
        // An empty script writes no file, which is how the last case makes both commands end with
        // status 2.
        if (!c.script.empty()) testkit::write_file(dir.file("s.txt"), c.script);
        const auto check = zal(dir, {"check", "s.txt"});
        const auto graph = zal(dir, {"script", "graph", "s.txt"});
        EXPECT_EQ(graph.status, c.status);
        EXPECT_EQ(check.status, c.status);
        EXPECT_EQ(graph.err, check.err);
        // Errors in the script do not hold the graph back: status 1 still prints it, and so does a
        // script without pages. Only status 2 leaves standard output without a digraph.
        EXPECT_EQ(graph.out.starts_with("digraph"), c.status != 2) << graph.out;
    }
}

// The picture.txt case shows that --format decides where the extension names no format; with
// neither option the output is DOT.
TEST(ScriptGraphCommand, FormatsByOptionOrExtensionReplacingTheFile) {
    testkit::TempDir dir;
    testkit::write_file(dir.file("s.txt"), chain);
    const struct {
        std::vector<std::string> args;
        // Null when the graph is to go to standard output.
        const char *file;
        const char *starts;
    } cases[] = {
        {{"-o", "g.dot"}, "g.dot", "digraph"},
        {{"-o", "g.gv"}, "g.gv", "digraph"},
        {{"-o", "g.svg"}, "g.svg", "<?xml"},
        {{"-o", "g.html"}, "g.html", "<!DOCTYPE html>"},
        {{"--format", "svg", "-o", "picture.txt"}, "picture.txt", "<?xml"},
        {{"--format", "html"}, nullptr, "<!DOCTYPE html>"},
        {{}, nullptr, "digraph"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.starts);
        // The old content must be gone: if the command appended to the file or left it alone, the
        // text would not begin as the case asks.
        if (c.file) testkit::write_file(dir.file(c.file), "old");
        std::vector<std::string> args{"script", "graph", "s.txt"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const auto o = zal(dir, args);
        EXPECT_EQ(o.status, 0) << o.err;
        const std::string written = c.file ? testkit::read_file(dir.file(c.file)) : o.out;
        EXPECT_TRUE(written.starts_with(c.starts)) << written.substr(0, 80);
        // Graphviz's SVG writes the '-' of an id as an entity.
        EXPECT_TRUE(written.find("id=\"page-3\"") != std::string::npos ||
                    written.find("id=\"page&#45;3\"") != std::string::npos);
        if (c.file) {
            EXPECT_EQ(o.out, "");
        }
    }
    // No temporary is left beside the outputs.
    for (const auto &entry : std::filesystem::directory_iterator(dir.path()))
        EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos) << entry.path();
}

// Each case pairs the extra arguments with a piece of the message; the whole of standard error is
// not compared.
TEST(ScriptGraphCommand, UsageErrorsAndUnknownPagesExitTwo) {
    testkit::TempDir dir;
    testkit::write_file(dir.file("s.txt"), chain);
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"-o", "g.png"}, "cannot tell a format by the name 'g.png'"},
        {{"--format", "png"}, "png"},
        {{"--from", "nosuch"}, "no page 'nosuch' in s.txt"},
        {{"--depth", "1"}, "--depth requires --from"},
        {{"--from", "a", "--depth", "-1"}, "not in range"},
        {{"--format", "dot", "-o", "s.txt"}, "the graph would replace s.txt"},
        {{"-o", "no/such/folder/g.dot"}, "cannot create no/such/folder/g.dot"},
    };
    for (const auto &[more, message] : cases) {
        SCOPED_TRACE(message);
        std::vector<std::string> args{"script", "graph", "s.txt"};
        args.insert(args.end(), more.begin(), more.end());
        const auto o = zal(dir, args);
        EXPECT_EQ(o.status, 2);
        EXPECT_NE(o.err.find(message), std::string::npos) << o.err;
    }
    // One case names the script itself as the output, so the refusal must come before anything is
    // written to it.
    EXPECT_EQ(testkit::read_file(dir.file("s.txt")), chain);
}

// Links are followed both ways and the page's name is matched without regard to case: from C at
// depth 1 come b, which links to c, and d, which c links to. From a at the default depth, d is
// three links away and stays out.
TEST(ScriptGraphCommand, FromAPageWithinDepthLinks) {
    testkit::TempDir dir;
    testkit::write_file(dir.file("s.txt"), chain);
    const std::pair<std::vector<std::string>, std::vector<std::string>> cases[] = {
        {{"--from", "C", "--depth", "1"}, {"page-1", "page-2", "page-3"}},
        {{"--from", "a"}, {"page-0", "page-1", "page-2"}},  // depth 2 by default
        {{"--from", "d", "--depth", "0"}, {"page-3"}},
    };
    for (const auto &[more, pages] : cases) {
        std::vector<std::string> args{"script", "graph", "s.txt"};
        args.insert(args.end(), more.begin(), more.end());
        const auto o = zal(dir, args);
        EXPECT_EQ(o.status, 0);
        // Goes through all four pages, so that a page drawn beyond the depth fails as well as one
        // left out.
        for (int n = 0; n < 4; ++n) {
            const std::string id = "page-" + std::to_string(n);
            const bool drawn = std::find(pages.begin(), pages.end(), id) != pages.end();
            EXPECT_EQ(o.out.find("[id=\"" + id + "\"") != std::string::npos, drawn) << id << "\n" << o.out;
        }
    }
}

// A script of `links` links from page to page in a ring.
std::string ring(std::size_t links) {
    std::string script;
    // The remainder closes the ring: with 3 links, p0 leads to p1, p1 to p2 and p2 back to p0.
    // Every page is then reached and has a link, which keeps the check at 0 errors and 0 warnings.
    for (std::size_t i = 0; i < links; ++i)
        script +=
            "[page=\"p" + std::to_string(i) + "\"]\n[goto=\"p" + std::to_string((i + 1) % links) + "\"]\n[endpage]\n";
    return script;
}

// Tries each limit where the behaviour changes: exactly layered_edges edges pass without a word,
// one more brings the note about sfdp, and one above spring_edges is refused.
TEST(ScriptGraphCommand, LargeScriptsAreLaidOutBySfdpOrRefused) {
    using zal::graph::layered_edges;
    using zal::graph::spring_edges;
    const struct {
        std::size_t links;
        int status;
        const char *says;  // on standard error after the check's summary
    } cases[] = {
        {layered_edges, 0, ""},
        {layered_edges + 1, 0, "laid out by sfdp"},
        {spring_edges + 1, 2, "give --from PAGE"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.links);
        testkit::TempDir dir;
        testkit::write_file(dir.file("s.txt"), ring(c.links));
        const auto o = zal(dir, {"script", "graph", "s.txt", "-o", "g.svg"});
        EXPECT_EQ(o.status, c.status) << o.err;
        const std::string summary = "zal check: 0 errors, 0 warnings in 1 file\n";
        // The summary is expected even when the layout is refused. The test must stop here if it
        // is absent, since substr throws when the text is shorter than the summary.
        ASSERT_TRUE(o.err.starts_with(summary)) << o.err;
        const std::string said = o.err.substr(summary.size());
        EXPECT_EQ(said.empty(), *c.says == '\0') << said;
        EXPECT_NE(said.find(c.says), std::string::npos) << said;
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), *c.says ? 1 : 0);  // one line
        if (c.status == 0) {
            // Edges are numbered from 0, so the id of links - 1 shows that the last one was drawn
            // too.
            const std::string svg = testkit::read_file(dir.file("g.svg"));
            EXPECT_NE(svg.find("id=\"edge&#45;" + std::to_string(c.links - 1) + "\""), std::string::npos);
        }
    }
}

}  // namespace
