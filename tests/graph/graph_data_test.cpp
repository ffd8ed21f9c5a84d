// The data of the browser page: each page's text as written and its
// findings, the missing targets and the edges, by the picture's ids.
#include <nlohmann/json.hpp>
#include <zal_graph/page_data.h>

#include "drawn_graph.h"

namespace {

using json = nlohmann::json;

json data_of(const std::string &script) {
    const auto document = graph_test::checked(script);
    const zal::graph::ScriptGraph graph = zal::graph::build_graph("script.txt", *document);
    return json::parse(zal::graph::graph_page_data(graph, document->text()));
}

TEST(ScriptGraphData, PagesTheirTextFindingsAndEdges) {
    const std::string script = "Before any page.\n"
                               "[page=\"hall\"]\r\n"
                               "\xC3\xA9t\xC3\xA9 [goto=\"yrad\"]\n"
                               "[endpage]\n"
                               "[page=\"yard]\n"
                               "[page=\"yard\"]\n"
                               "bad \xff byte [goto=\"exit\"]\n"
                               "[endpage]";
    const json data = data_of(script);
    EXPECT_EQ(data["file"], "script.txt");
    EXPECT_EQ(data["entry"], "page-0");
    ASSERT_EQ(data["pages"].size(), 3u);
    const json &hall = data["pages"][0];
    EXPECT_EQ(hall["id"], "page-0");
    EXPECT_EQ(hall["name"], "hall");
    EXPECT_EQ(hall["line"], 2);
    EXPECT_EQ(hall["end_line"], 4);
    // Its lines as written, up to the next declaration (one without its quote too).
    EXPECT_EQ(hall["text"], "[page=\"hall\"]\r\n\xC3\xA9t\xC3\xA9 [goto=\"yrad\"]\n[endpage]\n");
    EXPECT_EQ(hall["marks"], json::array({"page", "entry"}));
    // The column counts characters, as zal check's report does.
    EXPECT_EQ(hall["findings"], json::parse(R"([{"line": 3, "column": 12, "severity": "error", "rule": "link-unknown",
                               "message": "page 'yrad' not found; did you mean 'yard'?"}])"));
    const json &yard = data["pages"][1];
    EXPECT_EQ(yard["text"], "[page=\"yard\"]\nbad \xEF\xBF\xBD byte [goto=\"exit\"]\n[endpage]");
    EXPECT_EQ(yard["marks"], json::array({"page", "unreachable"}));
    EXPECT_EQ(yard["findings"][0]["severity"], "warning");
    // A declaration without its closing quote: the page the checker opens, after the pages of the index.
    const json &unclosed = data["pages"][2];
    EXPECT_EQ(unclosed["id"], "unclosed-0");
    EXPECT_EQ(unclosed["name"], "yard]");
    EXPECT_EQ(unclosed["text"], "[page=\"yard]\n");
    EXPECT_EQ(unclosed["marks"], json::array({"unclosed"}));
    EXPECT_EQ(unclosed["findings"][0]["rule"], "page-unclosed");
    EXPECT_EQ(data["missing"], json::parse(R"([{"id": "missing-0", "target": "yrad", "suggestions": ["yard"]}])"));
    EXPECT_EQ(data["edges"],
              json::parse(R"([{"id": "edge-0", "from": "page-0", "to": "missing-0", "line": 3, "kind": "broken"},
                              {"id": "edge-1", "from": "page-1", "to": "exit", "line": 7, "kind": "link"}])"));
}

TEST(ScriptGraphData, NoEntryWhenTheFirstDeclarationHasNoClosingQuote) {
    const json data = data_of("[page=\"gate]\n[page=\"yard\"]\nrandom_page=\"y\"\n[endpage]\n");
    EXPECT_EQ(data["entry"], nullptr);
    EXPECT_EQ(data["pages"][0]["end_line"], 4);
    EXPECT_EQ(data["edges"][0]["kind"], "random");
    EXPECT_EQ(data_of("[page=\"a\"]\n[goto=\"exit\"]\n")["pages"][0]["end_line"], nullptr);
}

}  // namespace
