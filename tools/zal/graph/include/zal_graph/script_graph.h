// A conversation script as a graph: its pages, the exit and the targets
// that lead nowhere as nodes, its links as edges, made from the checker's
// own index and findings so that a picture of it and `zal check` agree.
#pragma once

#include <check_core.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zal::graph {

// unclosed: a declaration without its closing quote, whose lines (and
// links) the checker still reads.
enum class NodeKind : std::uint8_t { page, exit, missing, unclosed };
enum class EdgeKind : std::uint8_t { link, random, broken };

// How a node is coloured: by the worst severity of the findings that mark it.
enum class Tone : std::uint8_t { plain, warning, error };

struct Node {
    NodeKind kind = NodeKind::page;
    std::string id;              // "page-N" (N its place in the index), "exit", "missing-K", "unclosed-K"
    std::string name;            // a page's name, a missing target, or what follows an unclosed tag, exact bytes
    std::int64_t line = 0;       // a page's declaration; a missing target's first link
    std::int64_t lines_end = 0;  // a page's (or unclosed declaration's) lines are [line, lines_end)
    std::optional<std::int64_t> end_line;  // a page's "[endpage]"
    std::vector<std::string_view> marks;   // "page", "entry", "duplicate", "unreachable", "no-links", …
    Tone tone = Tone::plain;
    std::vector<std::string> suggestions;  // a missing target's "did you mean" names, nearest first
    std::vector<std::size_t> findings;     // the findings on a page's lines, in ScriptGraph::findings
};

struct Edge {
    std::string id;  // "edge-M", M its place in ScriptGraph::edges
    std::size_t from = 0;
    std::size_t to = 0;     // indexes in ScriptGraph::nodes
    std::int64_t line = 0;  // of the link
    EdgeKind kind = EdgeKind::link;
};

struct ScriptGraph {
    std::string file;         // the name findings carry
    std::vector<Node> nodes;  // the pages in file order, the exit, unclosed declarations, then missing targets
    std::vector<Edge> edges;  // in line order, each link's pages in the index's order
    std::vector<pagelint::Finding> findings;  // every finding of the script (their file left empty)
    std::optional<std::size_t> entry;         // the node of the file's first declaration, when it is a page
};

// The graph of a checked document under the name its findings carry. A
// page's lines run from its declaration to the next declaration; one
// without its closing quote is a node of its own, as its links still count
// for the checker. A link draws an edge from the node whose lines hold it,
// and one before every declaration draws none.
ScriptGraph build_graph(std::string file, const pagelint::ScriptDocument &document);

// The node of the page named `name` as lookups compare whole names (the
// first declaration when it is declared again), or none.
std::optional<std::size_t> page_named(const ScriptGraph &graph, std::string_view name);

// The part of graph within `depth` links of node `from`, forward and
// backward, with the edges between its nodes (numbered again in order);
// nodes keep their ids. Exit and missing nodes end a path.
ScriptGraph neighbourhood(const ScriptGraph &graph, std::size_t from, int depth);

}  // namespace zal::graph
