// Names are outside input: quotes, backslashes (which Graphviz reads as
// its own \N, \G, …), markup, control bytes and bytes that are no UTF-8
// must reach the picture as the text the writer wrote, and nothing of them
// may become DOT or SVG syntax.
#include <zal_graph/svg_picture.h>

#include "drawn_graph.h"

namespace {

TEST(ScriptGraphNames, HostileNamesAreShownAsWritten) {
    // Each name, and the text a picture shows for it.
    const std::pair<std::string, std::string> names[] = {
        {"say \"hi\"", "say \"hi\""},
        {"back\\slash \\N \\G \\", "back\\slash \\N \\G \\"},
        {"<b>bold</b> & co &amp;", "<b>bold</b> & co &amp;"},
        {"tab\there\x01", "tab\\there\\x01"},
        {"bad \xff\xfe utf-8", "bad \xEF\xBF\xBD\xEF\xBF\xBD utf-8"},
        {"} ; -> ] [ \"a\" -- b", "} ; -> ] [ \"a\" -- b"},
    };
    std::string script = "[page=\"start\"]\n";
    for (const auto &[name, shown] : names) script += "[goto=\"" + name + "\"]\n";
    script += "[goto=\"<no> & \\\"such\\N\"]\n[endpage]\n";
    for (const auto &[name, shown] : names) script += "[page=\"" + name + "\"]\n[goto=\"exit\"]\n[endpage]\n";
    const auto document = graph_test::checked(script);
    const std::string file = "dir/<a & b>\"\\N.txt";
    const zal::graph::ScriptGraph graph = zal::graph::build_graph(file, *document);
    ASSERT_EQ(graph.nodes.size(), std::size(names) + 3);  // start, exit, one missing
    const std::string dot = zal::graph::dot_text(graph);
    const graph_test::Drawn drawn = graph_test::from_dot(dot);
    EXPECT_EQ(drawn.nodes.size(), graph.nodes.size()) << dot;
    EXPECT_EQ(drawn.edges.size(), graph.edges.size()) << dot;

    const auto svg = zal::graph::svg_picture(dot, zal::graph::Layout::layered);
    ASSERT_TRUE(std::holds_alternative<std::string>(svg)) << std::get<zal::graph::LayoutFailure>(svg).message;
    pugi::xml_document picture;
    ASSERT_TRUE(picture.load_string(std::get<std::string>(svg).c_str()));
    const auto text_of = [&](const std::string &id) {
        std::string text;
        for (const pugi::xpath_node &t :
             picture.select_nodes(("//*[@id='" + id + "']//*[local-name()='text']").c_str()))
            text += std::string(text.empty() ? "" : "|") + t.node().text().get();
        return text;
    };
    for (std::size_t i = 0; i < std::size(names); ++i)
        EXPECT_EQ(text_of("page-" + std::to_string(i + 1)), names[i].second) << names[i].first;
    EXPECT_EQ(text_of("missing-0"), "missing|<no> & \\\"such\\N");
    // The legend's title is the file's name.
    EXPECT_NE(text_of("graph0").find(file), std::string::npos) << text_of("graph0");
}

}  // namespace
