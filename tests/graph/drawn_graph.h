// A script's graph as the tests see it: checked by the checker core, then
// read back from the DOT text by Graphviz's own parser and from the SVG
// picture by an XML parser, into one shape to compare.
#pragma once

#include <check_core.h>
#include <graphviz/cgraph.h>
#include <pugixml.hpp>
#include <zal_graph/dot_text.h>
#include <zal_graph/script_graph.h>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

namespace graph_test {

// Nodes and edges by id: a node's classes; an edge's "FROM->TO classes".
struct Drawn {
    std::map<std::string, std::string> nodes;
    std::map<std::string, std::string> edges;
    std::map<std::string, std::string> labels;  // of the nodes, as DOT gives them back
    std::map<std::string, std::string> fills;
    bool operator==(const Drawn &other) const { return nodes == other.nodes && edges == other.edges; }
};

inline std::unique_ptr<pagelint::ScriptDocument> checked(const std::string &text) {
    auto document = std::make_unique<pagelint::ScriptDocument>("script.txt", pagelint::RuleSet::standard());
    document->check(text);
    return document;
}

inline std::string attribute(void *object, const char *name) {
    const char *value = agget(object, const_cast<char *>(name));
    return value ? value : "";
}

// The DOT text as Graphviz reads it.
inline Drawn from_dot(const std::string &dot) {
    Drawn drawn;
    const std::unique_ptr<Agraph_t, int (*)(Agraph_t *)> graph(agmemread(dot.c_str()), agclose);
    EXPECT_TRUE(graph) << dot;
    if (!graph) return drawn;
    for (Agnode_t *node = agfstnode(graph.get()); node; node = agnxtnode(graph.get(), node)) {
        const std::string id = attribute(node, "id");
        drawn.nodes[id] = attribute(node, "class");
        drawn.labels[id] = attribute(node, "label");
        drawn.fills[id] = attribute(node, "fillcolor");
        for (Agedge_t *edge = agfstout(graph.get(), node); edge; edge = agnxtout(graph.get(), edge))
            drawn.edges[attribute(edge, "id")] =
                std::string(agnameof(agtail(edge))) + "->" + agnameof(aghead(edge)) + " " + attribute(edge, "class");
    }
    return drawn;
}

// The SVG picture as an XML parser reads it: each node's and edge's <g>
// carries its id, Graphviz's "node" or "edge" and the DOT's classes, and
// an edge's title names its ends.
inline Drawn from_svg(const std::string &svg) {
    Drawn drawn;
    pugi::xml_document document;
    const pugi::xml_parse_result parsed = document.load_buffer(svg.data(), svg.size());
    EXPECT_TRUE(parsed) << parsed.description();
    for (const pugi::xpath_node &found : document.select_nodes("//*[local-name()='g'][@class]")) {
        const pugi::xml_node g = found.node();
        const std::string classes = g.attribute("class").value();
        const std::string id = g.attribute("id").value();
        if (classes.starts_with("node ")) drawn.nodes[id] = classes.substr(5);
        if (classes.starts_with("edge "))
            drawn.edges[id] = std::string(g.child("title").text().get()) + " " + classes.substr(5);
    }
    return drawn;
}

}  // namespace graph_test
