// The data a page in a browser shows beside the graph's picture: each
// page's text and findings, the missing targets and the edges, by the ids
// the picture's nodes and edges carry.
#pragma once

#include "zal_graph/script_graph.h"

#include <string>
#include <string_view>

namespace zal::graph {

// One JSON document: {"file", "entry", "pages": [{"id", "name", "line",
// "end_line", "text", "marks", "findings": [{"line", "column", "severity",
// "rule", "message"}]}], "missing": [{"id", "target", "suggestions"}],
// "edges": [{"id", "from", "to", "line", "kind"}]}. text is the script the
// graph was made of; a page's text is its lines as written; every string is
// valid UTF-8 (bytes that are not become U+FFFD); columns count characters
// from 1, as zal check's report does.
std::string graph_page_data(const ScriptGraph &graph, std::string_view text);

}  // namespace zal::graph
