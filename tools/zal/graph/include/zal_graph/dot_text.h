// The graph of a script in Graphviz's DOT language, for people's own tools
// and for the SVG picture, which is laid out from this very text.
#pragma once

#include "zal_graph/script_graph.h"

#include <string>

namespace zal::graph {

// Every node and edge with its id (id=), its marks (class=), its label and
// its colours, and a legend as the graph's label. Names are outside input:
// each is written so that DOT reads it back as the same text, shown as
// written (control bytes as \n, \xNN; bytes that are no UTF-8 as U+FFFD).
std::string dot_text(const ScriptGraph &graph);

}  // namespace zal::graph
