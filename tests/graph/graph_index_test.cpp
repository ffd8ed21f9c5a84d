// The graph equals the checker's index: for each small script, the nodes
// and edges that Graphviz reads back from the DOT text, and that the SVG
// picture carries, are those the checker's matching and findings give.
#include <zal_graph/svg_picture.h>

#include "drawn_graph.h"

namespace {

using graph_test::Drawn;

// A script and what must be read back for it. Pages are numbered from 0 in the order of their
// declarations, unclosed ones and missing targets each in a series of their own.
struct Case {
    const char *what;
    std::string script;
    std::map<std::string, std::string> nodes;  // id: classes
    std::map<std::string, std::string> edges;  // id: FROM->TO classes
    // By the id of the missing node. Each missing node needs an entry, even an empty one, because
    // the test looks it up with at(), which throws for an unknown id.
    std::map<std::string, std::vector<std::string>> suggestions = {};
    bool entry = true;  // page-0 is the entry
};

// Edge numbers follow the links down the script, and one link may take several: in the first case
// "ro" leads both robe and room, giving edge-0 to page-2 and edge-1 to page-1, so "EX" gets
// edge-2. Broken links to the same target share one node, as the two to "yrad" share missing-0.
// The exit node is there even when no link leads to it.
const Case cases[] = {
    {"leading parts reach every page they lead; exit and its prefixes end",
     "[page=\"start\"]\n[goto=\"ro\"]\n[linkto=\"EX\"]\n[endpage]\n"
     "[page=\"room\"]\n[goto=\"START\"]\n[endpage]\n"
     "[page=\"robe\"]\n[nextpage=\"e\"]\n[endpage]\n",
     {{"page-0", "page entry"}, {"page-1", "page"}, {"page-2", "page"}, {"exit", "exit"}},
     {{"edge-0", "page-0->page-2 link"},
      {"edge-1", "page-0->page-1 link"},
      {"edge-2", "page-0->exit link"},
      {"edge-3", "page-1->page-0 link"},
      {"edge-4", "page-2->exit link"}}},
    {"random_page reaches every page it leads; marks as the findings say",
     "[page=\"hub\"]\nrandom_page=\"tale\"\n[endpage]\n"
     "[page=\"tale_a\"]\n[endpage]\n"
     "[page=\"tale_b\"]\n[goto=\"hub\"]\n[endpage]\n"
     "[page=\"lonely\"]\n[goto=\"exit\"]\n[endpage]\n",
     {{"page-0", "page entry"},
      {"page-1", "page no-links"},
      {"page-2", "page"},
      {"page-3", "page unreachable"},
      {"exit", "exit"}},
     {{"edge-0", "page-0->page-1 random"},
      {"edge-1", "page-0->page-2 random"},
      {"edge-2", "page-2->page-0 link"},
      {"edge-3", "page-3->exit link"}}},
    {"a name declared again: a link reaches both declarations, the second is marked",
     "[page=\"inn\"]\n[goto=\"Cellar\"]\n[endpage]\n"
     "[page=\"cellar\"]\n[goto=\"inn\"]\n[endpage]\n"
     "[page=\"CELLAR\"]\n[goto=\"exit\"]\n[endpage]\n",
     {{"page-0", "page entry"}, {"page-1", "page"}, {"page-2", "page duplicate"}, {"exit", "exit"}},
     {{"edge-0", "page-0->page-1 link"},
      {"edge-1", "page-0->page-2 link"},
      {"edge-2", "page-1->page-0 link"},
      {"edge-3", "page-2->exit link"}}},
    {"an unclosed declaration is a node whose links count, as the checker counts them (yard is reached); "
     "an unclosed link draws nothing; broken links lead to their missing nodes",
     "[page=\"gate]\n[goto=\"yard\"]\n[endpage]\n"
     "[page=\"yard\"]\n[goto=\"yrad\"]\n[goto=\"tower]\n[endpage]\n"
     "[page=\"tower\"]\n[goto=\"yrad\"]\n[append=\"nowhere\"]\n[endpage]\n",
     {{"page-0", "page"},
      {"page-1", "page unreachable"},
      {"exit", "exit"},
      {"unclosed-0", "unclosed"},
      {"missing-0", "missing"},
      {"missing-1", "missing"}},
     {{"edge-0", "unclosed-0->page-0 link"},
      {"edge-1", "page-0->missing-0 broken"},
      {"edge-2", "page-1->missing-0 broken"},
      {"edge-3", "page-1->missing-1 broken"}},
     {{"missing-0", {"yard"}}, {"missing-1", {}}},
     false},
    {"an [endpage] that ends no page marks none",
     "[page=\"a\"]\n[goto=\"b\"]\n[endpage]\n[endpage]\n[page=\"b\"]\n[endpage]",
     {{"page-0", "page entry"}, {"page-1", "page no-links"}, {"exit", "exit"}},
     {{"edge-0", "page-0->page-1 link"}}},
    {"no page", "Just a line of text.\n", {{"exit", "exit"}}, {}, {}, false},
};

// Takes each script through the whole chain: check, graph, DOT text, then SVG made from that same
// DOT. Nodes and edges are compared after both readings, so a loss in either step shows.
TEST(ScriptGraph, NodesAndEdgesAreTheCheckersIndex) {
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const auto document = graph_test::checked(c.script);
        const zal::graph::ScriptGraph graph = zal::graph::build_graph("script.txt", *document);
        const std::string dot = zal::graph::dot_text(graph);
        const Drawn drawn = graph_test::from_dot(dot);
        EXPECT_EQ(drawn.nodes, c.nodes) << dot;
        EXPECT_EQ(drawn.edges, c.edges) << dot;
        EXPECT_EQ(graph.entry.has_value(), c.entry);
        // Suggestions are compared on the graph itself, as the shape read back from DOT does not
        // hold them.
        for (const zal::graph::Node &node : graph.nodes)
            if (node.kind == zal::graph::NodeKind::missing) {
                EXPECT_EQ(node.suggestions, c.suggestions.at(node.id));
            }
        // Colours by the severity of the findings that mark a page.
        for (const auto &[id, classes] : c.nodes) {
            // The exit, missing and unclosed nodes are left out; the colours below are expected of
            // indexed pages only.
            if (!id.starts_with("page-")) continue;
            const bool error = classes.find("no-links") != std::string::npos;
            const bool warning =
                classes.find("unreachable") != std::string::npos || classes.find("duplicate") != std::string::npos;
            // An error outweighs a warning: a page both no-links and unreachable would have the
            // error's colour.
            EXPECT_EQ(drawn.fills.at(id), error ? "#f6b3b3" : warning ? "#fde3a0" : "white") << id;
        }
        const auto svg = zal::graph::svg_picture(dot, zal::graph::Layout::layered);
        // The failure's message is fetched only when the assertion fails; with a picture in the
        // variant, std::get for the failure would throw.
        ASSERT_TRUE(std::holds_alternative<std::string>(svg)) << std::get<zal::graph::LayoutFailure>(svg).message;
        // Comparing two Drawn values looks at nodes and edges only, so the labels and fills that
        // from_svg leaves empty do not matter.
        EXPECT_EQ(graph_test::from_svg(std::get<std::string>(svg)), drawn);
    }
}

// Every page a link reaches by the checker's matching gets an edge, and no
// other: on a script with many leading parts, the edges of each link are
// exactly pages_of of the index.
TEST(ScriptGraph, EachLinkReachesThePagesOfTheIndex) {
    std::string script;
    // The names lead one another and two differ only in case, so "a" and "B" each match several
    // pages. Each of the seven pages also has one "ex" link, hence the 7 edges to exit expected at
    // the end.
    const char *names[] = {"a", "ab", "abc", "AB", "b", "ba", "exit_hall"};
    for (const char *name : names)
        script += std::string("[page=\"") + name + "\"]\n[goto=\"a\"]\n[goto=\"B\"]\n[goto=\"ex\"]\n[endpage]\n";
    const auto document = graph_test::checked(script);
    const pagelint::ScriptIndex &index = document->index();
    const zal::graph::ScriptGraph graph = zal::graph::build_graph("script.txt", *document);
    // Keyed by the line of the link, which tells links apart because the script puts each on its
    // own line. Equal keys keep the order of insertion and the comparison respects it, so the
    // edges of a link must also come in the order of pages_of.
    std::multimap<std::int64_t, std::size_t> expected, got;
    for (const pagelint::IndexedLink &link : index.links)
        for (const std::size_t page : index.pages_of(link)) expected.emplace(link.line, page);
    // The node number is compared directly with the index's page number, which needs the graph to
    // keep the pages first and in index order. Edges to exit have no page number and are skipped.
    for (const zal::graph::Edge &edge : graph.edges)
        if (graph.nodes[edge.to].kind == zal::graph::NodeKind::page) got.emplace(edge.line, edge.to);
    EXPECT_EQ(got, expected);
    // "ex" leads "exit" first, as the checker accepts it: no page of exit_hall.
    EXPECT_EQ(std::count_if(graph.edges.begin(), graph.edges.end(),
                            [&](const zal::graph::Edge &e) { return graph.nodes[e.to].id == "exit"; }),
              7);
}

// Links count in both directions, and an edge is drawn only if both its ends are within the depth:
// from a at depth 1 come b and f, but not the edge from b to c. Nodes keep their ids and classes
// from the whole graph, while edges are numbered afresh: f to a, the sixth link of the script,
// becomes edge-1.
TEST(ScriptGraph, TheNeighbourhoodOfAPage) {
    // a -> b -> c -> d -> f, f -> a, c -> exit
    const auto document = graph_test::checked(
        "[page=\"a\"]\n[goto=\"b\"]\n[endpage]\n[page=\"b\"]\n[goto=\"c\"]\n[endpage]\n"
        "[page=\"c\"]\n[goto=\"d\"]\n[goto=\"exit\"]\n[endpage]\n[page=\"d\"]\n[goto=\"f\"]\n[endpage]\n"
        "[page=\"f\"]\n[goto=\"a\"]\n[endpage]\n");
    const zal::graph::ScriptGraph graph = zal::graph::build_graph("script.txt", *document);
    const struct {
        const char *from;
        int depth;
        std::map<std::string, std::string> nodes;
        std::map<std::string, std::string> edges;
    } cases[] = {
        {"C", 0, {{"page-2", "page"}}, {}},
        {"c",
         1,
         {{"page-1", "page"}, {"page-2", "page"}, {"page-3", "page"}, {"exit", "exit"}},
         {{"edge-0", "page-1->page-2 link"}, {"edge-1", "page-2->page-3 link"}, {"edge-2", "page-2->exit link"}}},
        {"a",
         1,
         {{"page-0", "page entry"}, {"page-1", "page"}, {"page-4", "page"}},
         {{"edge-0", "page-0->page-1 link"}, {"edge-1", "page-4->page-0 link"}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.from) + " " + std::to_string(c.depth));
        // Case is ignored here, so "C" finds page c. The result is empty when no page has the
        // name, and must be tested before it is dereferenced below.
        const auto from = zal::graph::page_named(graph, c.from);
        ASSERT_TRUE(from);
        const zal::graph::ScriptGraph part = zal::graph::neighbourhood(graph, *from, c.depth);
        const Drawn drawn = graph_test::from_dot(zal::graph::dot_text(part));
        EXPECT_EQ(drawn.nodes, c.nodes);
        EXPECT_EQ(drawn.edges, c.edges);
    }
    EXPECT_FALSE(zal::graph::page_named(graph, "g"));
    EXPECT_FALSE(zal::graph::page_named(graph, ""));  // whole names only, not leading parts
}

}  // namespace
