// The graph laid out and drawn as SVG by Graphviz, through its library.
#pragma once

#include "zal_graph/script_graph.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace zal::graph {

enum class Layout : std::uint8_t {
    layered,  // Graphviz's dot: ranks from the entry down, for scripts of up to a few hundred pages
    spring,   // sfdp: force-directed, for the larger ones
};

// The most edges (links drawn) that the layered layout takes in a second or
// two, whatever the script's shape; past it a graph gets the spring layout,
// which takes some ten seconds at spring_edges; past that, none is made.
inline constexpr std::size_t layered_edges = 300;
inline constexpr std::size_t spring_edges = 8000;

// The layout for the graph, none past spring_edges.
std::optional<Layout> layout_for(const ScriptGraph &graph);

// Graphviz's name of a layout ("dot", "sfdp").
std::string_view engine_of(Layout layout);

// What went wrong, in Graphviz's words.
struct LayoutFailure {
    std::string message;
};

// dot laid out and drawn as one SVG document; every id and class of the DOT
// text stays on its node's or edge's <g> element.
std::variant<std::string, LayoutFailure> svg_picture(std::string_view dot, Layout layout);

}  // namespace zal::graph
